#pragma once

#include <optional>
#include <span>
#include <vector>

namespace quillmar {

inline constexpr int kBannerWidth = 466;
inline constexpr int kBannerHeight = 73;

// Decoded banner pixels: rows top to bottom, three bytes (R, G, B) a pixel, no padding.
struct BannerPixels {
  std::vector<unsigned char> rgb;
};

// Decodes the banner: a baseline, three-component JPEG of exactly the banner's
// size. Anything else, or any damage libjpeg notices, gives nullopt.
std::optional<BannerPixels> decodeBanner(std::span<const unsigned char> jpeg);

}  // namespace quillmar
