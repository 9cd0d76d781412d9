#include <iostream>

#include "instance_guard.h"
#include "quillmar_application.h"
#include "tform1.h"

int main(int, char** argv) {
  // Before anything else: a second copy ends at once, showing nothing.
  const quillmar::InstanceGuard guard;
  if (guard.state() == quillmar::InstanceGuard::State::HeldElsewhere) return 0;
  if (guard.state() == quillmar::InstanceGuard::State::Failed) {
    std::cerr << "quillmar: " << guard.error() << '\n';
    return 1;
  }
  quillmar::QuillmarApplication app(argv[0]);
  quillmar::TForm1 form;
  form.show();
  return quillmar::QuillmarApplication::exec();
}
