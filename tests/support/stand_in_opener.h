#pragma once

#include <QByteArray>
#include <QFile>
#include <QStringList>
#include <QTemporaryDir>

// The hand-off to the browser through a stand-in xdg-open on PATH, which
// notes the address, then runs for the given seconds, as xdg-open does while
// it waits for a browser, and exits with the given code. A browser, if given,
// is shell commands it leaves running in its own folder.
struct StandInOpener {
  QTemporaryDir dir;
  QByteArray path = qgetenv("PATH");
  explicit StandInOpener(int exitCode, int seconds = 0, const QByteArray& browser = {}) {
    QFile script(dir.filePath(QStringLiteral("xdg-open")));
    script.open(QIODevice::WriteOnly);
    script.write("#!/bin/sh\ncd \"$(dirname \"$0\")\"\nprintf '%s\\n' \"$1\" >> opened\n" +
                 (browser.isEmpty() ? QByteArray() : "(" + browser + ") &\n") + "sleep " + QByteArray::number(seconds) +
                 "\nexit " + QByteArray::number(exitCode) + "\n");
    script.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    qputenv("PATH", QFile::encodeName(dir.path()) + ":" + path);
  }
  ~StandInOpener() { qputenv("PATH", path); }
  QStringList opened() const {
    QFile log(dir.filePath(QStringLiteral("opened")));
    if (!log.open(QIODevice::ReadOnly)) return {};
    return QString::fromUtf8(log.readAll()).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
  }
};
