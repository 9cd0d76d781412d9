#include "platform_start.h"

#include <cstdlib>
#include <vector>

#include "message_box.h"
#include "window_texts.h"

namespace quillmar {
namespace {

// Owns copies of the context's strings, whose pointers need not outlast the handler's call.
struct HeldMessage {
  QtMsgType type;
  std::string file, function, category;
  int line;
  QString text;
};

// Undoes orEmpty, so that a missing field is null again on replay; the pointer is good only while
// the string lives.
const char* orNull(const std::string& s) { return s.empty() ? nullptr : s.c_str(); }
std::string orEmpty(const char* s) { return s != nullptr ? s : ""; }

QtMessageHandler previousHandler = nullptr;
PlatformFailure failed = nullptr;
std::vector<HeldMessage> held;

bool isSet(const char* variable) {
  const char* value = std::getenv(variable);
  return value != nullptr && *value != '\0';
}

void holdOrEnd(QtMsgType type, const QMessageLogContext& context, const QString& text) {
  if (type != QtFatalMsg) {
    held.push_back({type, orEmpty(context.file), orEmpty(context.function), orEmpty(context.category), context.line, text});
    return;
  }
  // Qt's own reason: what its platform layer said on the way, else the first
  // line of its last word.
  std::string reason;
  for (const auto& m : held) {
    if (!m.category.starts_with("qt.qpa") && !m.text.contains(QLatin1String("wl_display"))) continue;
    if (!reason.empty()) reason += "; ";
    reason += m.text.trimmed().toStdString();
  }
  if (reason.empty()) reason = text.section(QLatin1Char('\n'), 0, 0).trimmed().toStdString();
  const char* display = std::getenv("DISPLAY");
  const char* wayland = std::getenv("WAYLAND_DISPLAY");
  failed(std::string("cannot show the window on display \"") + (display != nullptr ? display : "") +
         "\" (Wayland display \"" + (wayland != nullptr ? wayland : "") + "\"): " + reason);
}

}  // namespace

std::optional<std::string> missingDisplay() {
  // Being set is enough here: a display that is named but unreachable shows up later, as Qt's
  // fatal message. QT_QPA_PLATFORM counts because it may name a platform that needs no display.
  if (isSet("QT_QPA_PLATFORM") || isSet("DISPLAY") || isSet("WAYLAND_DISPLAY")) return std::nullopt;
  return "no display to show the window on: neither DISPLAY nor WAYLAND_DISPLAY is set";
}

PlatformStart::PlatformStart(PlatformFailure failure) {
  failed = failure;
  previousHandler = qInstallMessageHandler(holdOrEnd);
}

PlatformStart::~PlatformStart() {
  // Must come before the replay: holdOrEnd would otherwise append to held while the loop walks it.
  qInstallMessageHandler(previousHandler);
  for (const auto& m : held) {
    const QMessageLogContext context(orNull(m.file), m.line, orNull(m.function), orNull(m.category));
    qt_message_output(m.type, context, m.text);
  }
  held.clear();
}

void showStartupError(const QString& detail) {
  // One text, so that a long path is not wrapped to the width of the first line.
  QMessageBox* box = newMessageBox(QMessageBox::Critical, QString::fromUtf8(kCannotStartMessage) + detail);
  box->setObjectName(QStringLiteral("StartupError"));
  // Keeps markup characters in the detail from being read as rich text.
  box->setTextFormat(Qt::PlainText);
  execMessageBox(*box);
}

}  // namespace quillmar
