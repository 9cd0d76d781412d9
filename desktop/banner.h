#pragma once

#include <optional>
#include <span>
#include <vector>

namespace quillmar {

inline constexpr int kBannerWidth = 466;
inline constexpr int kBannerHeight = 73;

// Decoded pixels: rows top to bottom, three bytes (R, G, B) a pixel, no padding.
struct BannerPixels {
  int width = 0;
  int height = 0;
  std::vector<unsigned char> rgb;
};

// The banner's artwork comes drawn at 1× and at 2× its 466 × 73 pixels; a
// strip wider than the 1× artwork is drawn from the 2× one, so that at 125–200 %
// the picture is scaled down, never up.
int bannerArtworkScale(int stripWidth);

// Decodes the artwork of the given scale: a baseline, three-component JPEG of
// exactly that many times the banner's size. Anything else, or any damage
// libjpeg notices, gives nullopt.
std::optional<BannerPixels> decodeBanner(std::span<const unsigned char> jpeg, int artworkScale = 1);

// The picture resampled to width × height by area averaging, which keeps text
// and edges smooth when it shrinks.
BannerPixels resampled(const BannerPixels& picture, int width, int height);

}  // namespace quillmar
