#pragma once

#include <QPlainTextEdit>

#include "form_facts.h"

namespace quillmar {

// The result box. Like an edit box on Windows, and the query box, it holds at
// most kMaxTextLength characters of what is pasted or dropped into it, so that a huge paste
// cannot stall the window while it lays the text out. What the lookup puts
// in is not limited.
class ResultBox : public QPlainTextEdit {
  Q_OBJECT

 public:
  using QPlainTextEdit::QPlainTextEdit;

 protected:
  void insertFromMimeData(const QMimeData* source) override;
};

}  // namespace quillmar
