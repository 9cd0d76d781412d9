#include "first_line_validator.h"

#include <QLineEdit>
#include <QRegularExpression>

namespace quillmar {

FirstLineValidator::FirstLineValidator(QLineEdit* box) : QValidator(box), accepted_(box->text()) {}

QValidator::State FirstLineValidator::validate(QString& input, int& pos) const {
  static const QRegularExpression lineBreak(QStringLiteral("[\\r\\n\\x{2028}\\x{2029}]"));
  if (!input.contains(lineBreak)) {
    accepted_ = input;
    return Acceptable;
  }
  // The box held no line break, so the new text is the last accepted one with
  // one run inserted: find it between what is unchanged in front and behind.
  const QString& before = accepted_;
  qsizetype front = 0;
  while (front < before.size() && front < input.size() && before[front] == input[front]) ++front;
  qsizetype back = 0;
  while (back < before.size() - front && back < input.size() - front &&
         before[before.size() - 1 - back] == input[input.size() - 1 - back]) {
    ++back;
  }
  QString inserted = input.mid(front, input.size() - front - back);
  if (const qsizetype cut = inserted.indexOf(lineBreak); cut >= 0) inserted.truncate(cut);
  input = input.left(front) + inserted + input.right(back);
  pos = static_cast<int>(front + inserted.size());
  if (input.contains(lineBreak)) return Invalid;
  accepted_ = input;
  return Acceptable;
}

}  // namespace quillmar
