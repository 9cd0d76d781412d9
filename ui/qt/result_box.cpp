#include "result_box.h"

#include <QMimeData>
#include <QTextCursor>
#include <QTextDocument>
#include <algorithm>

namespace quillmar {

void ResultBox::insertFromMimeData(const QMimeData* source) {
  const QTextCursor cursor = textCursor();
  const qsizetype kept = document()->characterCount() - 1 - (cursor.selectionEnd() - cursor.selectionStart());
  QString text = source->text();
  qsizetype room = std::max<qsizetype>(kMaxTextLength - kept, 0);
  if (text.size() <= room) return QPlainTextEdit::insertFromMimeData(source);
  // Never half a character.
  if (room > 0 && text.at(room - 1).isHighSurrogate()) --room;
  text.truncate(room);
  QMimeData cut;
  cut.setText(text);
  QPlainTextEdit::insertFromMimeData(&cut);
}

}  // namespace quillmar
