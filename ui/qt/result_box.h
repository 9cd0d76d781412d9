#pragma once

#include <QPlainTextEdit>

namespace quillmar {

// The result box. Like an edit box on Windows, it holds at most 32767
// characters of what is pasted or dropped into it, so that a huge paste
// cannot stall the window while it lays the text out. What the lookup puts
// in is not limited.
class ResultBox : public QPlainTextEdit {
  Q_OBJECT

 public:
  using QPlainTextEdit::QPlainTextEdit;
  static constexpr qsizetype kMaxLength = 32767;

 protected:
  void insertFromMimeData(const QMimeData* source) override;
};

}  // namespace quillmar
