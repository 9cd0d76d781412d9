#pragma once

#include <QByteArray>
#include <QImage>

namespace quillmar {

inline constexpr int kBannerWidth = 466;
inline constexpr int kBannerHeight = 73;

// Decodes the banner: a baseline, three-component JPEG of exactly the banner's
// size. Anything else, or any damage libjpeg notices, gives a null image.
QImage decodeBanner(const QByteArray& jpeg);

}  // namespace quillmar
