#pragma once

class QApplication;

namespace quillmar {

// The caret stops blinking, shown, once the user has pressed no key and
// clicked nowhere for a while, as GTK's does, and blinks again at the next key
// or click, so that a window left alone stops waking up. For GNOME's
// cursor-blink-timeout, 10 seconds unless GNOME says otherwise; where GNOME
// says it does not blink (cursor-blink), it never does.
void stopCaretBlinkWhenIdle(QApplication& app);

}  // namespace quillmar
