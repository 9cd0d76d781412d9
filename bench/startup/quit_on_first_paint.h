#pragma once

#include <QCoreApplication>
#include <QEvent>
#include <QObject>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>

// At the watched window's first paint, prints one line and ends the event
// loop: microseconds since QUILLMAR_BENCH_LAUNCH_NS (the launcher's wall
// clock, in nanoseconds), then peak RSS, PSS and private dirty memory in KiB.
class QuitOnFirstPaint : public QObject {
 public:
  using QObject::QObject;

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (event->type() == QEvent::Paint && !reported_) {
      reported_ = true;
      report();
      QMetaObject::invokeMethod(qApp, &QCoreApplication::quit, Qt::QueuedConnection);
    }
    return QObject::eventFilter(watched, event);
  }

 private:
  static long kibOf(const char* file, const std::string& field) {
    std::ifstream in(file);
    for (std::string line; std::getline(in, line);) {
      if (line.rfind(field, 0) == 0) return std::strtol(line.c_str() + field.size(), nullptr, 10);
    }
    return -1;
  }
  static void report() {
    const auto now = std::chrono::duration_cast<std::chrono::nanoseconds>(
        std::chrono::system_clock::now().time_since_epoch()).count();
    const char* launch = std::getenv("QUILLMAR_BENCH_LAUNCH_NS");
    const long long micros = launch != nullptr ? (now - std::atoll(launch)) / 1000 : -1;
    std::printf("%lld %ld %ld %ld\n", micros, kibOf("/proc/self/status", "VmHWM:"),
                kibOf("/proc/self/smaps_rollup", "Pss:"), kibOf("/proc/self/smaps_rollup", "Private_Dirty:"));
    std::fflush(stdout);
  }

  bool reported_ = false;
};
