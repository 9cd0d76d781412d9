#pragma once

#include <QMessageBox>

namespace quillmar {

// A message box titled Quillmar with an OK button and an information or
// error icon as sharp as the screen, deleted once closed. Where
// the windows draw their own title bar it comes in such a frame too, so that it
// offers no maximise either.
QMessageBox* newMessageBox(QMessageBox::Icon icon, const QString& text, QWidget* owner = nullptr);

// Shows it, modal to its owner's window, or to the whole program without one.
void openMessageBox(QMessageBox& box);

// Shows it and returns once it is closed.
void execMessageBox(QMessageBox& box);

}  // namespace quillmar
