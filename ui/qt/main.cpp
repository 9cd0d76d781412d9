#include <iostream>
#include <optional>

#include "instance_guard.h"
#include "platform_start.h"
#include "quillmar_application.h"
#include "tform1.h"

int main(int, char** argv) {
  // Before anything else: a second copy ends at once, showing nothing.
  const quillmar::InstanceGuard guard;
  if (guard.state() == quillmar::InstanceGuard::State::HeldElsewhere) return 0;
  const bool locked = guard.state() == quillmar::InstanceGuard::State::Acquired;
  if (!locked) std::cerr << "quillmar: " << guard.error() << '\n';
  if (const auto problem = quillmar::missingDisplay()) {
    if (locked) std::cerr << "quillmar: " << *problem << '\n';
    return 1;
  }
  std::optional<quillmar::PlatformStart> platformStart(std::in_place);
  quillmar::QuillmarApplication app(argv[0]);
  platformStart.reset();
  if (!locked) {
    quillmar::showStartupError(QString::fromStdString(guard.error()));
    return 1;
  }
  quillmar::TForm1 form;
  form.show();
  return quillmar::QuillmarApplication::exec();
}
