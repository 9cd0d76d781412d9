#pragma once

#include <QValidator>

class QLineEdit;

namespace quillmar {

// Keeps a single-line box to one line: of text pasted with line breaks only
// the first line goes in, as single-line boxes do on Windows.
class FirstLineValidator : public QValidator {
 public:
  explicit FirstLineValidator(QLineEdit* box);
  State validate(QString& input, int& pos) const override;

 private:
  // The box's text as last validated: by the time validate() runs, the box
  // already holds the new text.
  mutable QString accepted_;
};

}  // namespace quillmar
