#pragma once

#include <QObject>

#include <optional>

struct _GSettings;

namespace quillmar {

// GNOME's interface settings (org.gnome.desktop.interface) on a GNOME desktop
// with GNOME's schemas installed, followed while the program runs; elsewhere
// none of them is set.
class GnomeInterface : public QObject {
  Q_OBJECT

 public:
  // The program's one, made when first asked for.
  static GnomeInterface& settings();
  ~GnomeInterface() override;

  // Large Text: how much larger than its fonts GNOME draws text, in the
  // setting's own range.
  std::optional<double> textScalingFactor() const;
  // Whether the caret blinks, and for how many seconds after the last key or
  // click it goes on blinking.
  std::optional<bool> cursorBlink() const;
  std::optional<int> cursorBlinkTimeout() const;

 Q_SIGNALS:
  void textScalingFactorChanged();

 private:
  GnomeInterface();

  _GSettings* settings_ = nullptr;
};

}  // namespace quillmar
