#include "desktop_text_scale.h"

#include <utility>

#include "compositor.h"
#include "gnome_interface.h"

namespace quillmar {

double desktopTextScale() {
  if (!onWayland()) return 1;
  return GnomeInterface::settings().textScalingFactor().value_or(1);
}

QFont atDesktopTextScale(QFont font) {
  const double scale = desktopTextScale();
  if (scale == 1) return font;
  if (font.pointSizeF() > 0) {
    font.setPointSizeF(font.pointSizeF() * scale);
  } else {
    font.setPixelSize(qRound(font.pixelSize() * scale));
  }
  return font;
}

void followDesktopTextScale(QObject& context, std::function<void()> changed) {
  QObject::connect(&GnomeInterface::settings(), &GnomeInterface::textScalingFactorChanged, &context, std::move(changed));
}

}  // namespace quillmar
