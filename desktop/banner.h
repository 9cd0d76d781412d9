#pragma once

#include <functional>
#include <optional>
#include <span>
#include <vector>

#include "form_facts.h"

namespace quillmar {

// Decoded pixels: rows top to bottom, three bytes (R, G, B) a pixel, no padding.
struct BannerPixels {
  int width = 0;
  int height = 0;
  std::vector<unsigned char> rgb;
};

// Decodes the artwork of the given scale: a baseline, three-component JPEG of
// exactly that many times the banner's size. Anything else, or any damage
// libjpeg notices, gives nullopt.
std::optional<BannerPixels> decodeBanner(std::span<const unsigned char> jpeg, int artworkScale = 1);

// The picture resampled to width × height by area averaging, which keeps text
// and edges smooth when it shrinks.
BannerPixels resampled(const BannerPixels& picture, int width, int height);

// The banner's artwork comes drawn at 1× and at 2× its strip's pixels; a
// strip wider than the 1× artwork is drawn from the 2× one, so that at 125–200 %
// the picture is scaled down, never up. The strip's banner: that artwork, whose
// JPEG `artwork` gives for its scale, decoded and resampled to width × height.
std::optional<BannerPixels> bannerFor(int width, int height,
                                      const std::function<std::span<const unsigned char>(int scale)>& artwork);

}  // namespace quillmar
