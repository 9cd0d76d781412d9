/*
 * Builds JPEG pictures in memory with libjpeg and checks what the banner code makes of them. One
 * table of intact, damaged and wrongly shaped files goes through decodeBanner, which must return
 * pixels of the right size and colours or nothing. A second gives small grey pictures to resampled
 * and compares exact values. The last asks bannerFor for strips of several sizes and records which
 * artwork scale it requests.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <jpeglib.h>
#include <vector>

#include "banner.h"

namespace {

// The defaults describe the picture that decodes at scale 1, so a case names only the fields in
// which it differs. The components must agree with the space: 3 for RGB, 1 for greyscale, 4 for
// CMYK.
struct JpegShape {
  int width = quillmar::kBannerWidth;
  int height = quillmar::kBannerHeight;
  int components = 3;
  J_COLOR_SPACE space = JCS_RGB;
  bool progressive = false;
};

using Bytes = std::vector<unsigned char>;

// Encodes a flat picture whose first rows are red, the rest blue.
Bytes encode(const JpegShape& shape) {
  jpeg_compress_struct cinfo{};
  jpeg_error_mgr errors{};
  // The standard handler exits the process on a fatal error, so a failed encoding ends the whole
  // test program and encode has no error path.
  cinfo.err = jpeg_std_error(&errors);
  jpeg_create_compress(&cinfo);
  unsigned char* buffer = nullptr;
  unsigned long size = 0;
  // With a null buffer libjpeg allocates the memory itself and may replace it as the output grows;
  // buffer and size are final only after jpeg_finish_compress.
  jpeg_mem_dest(&cinfo, &buffer, &size);
  cinfo.image_width = static_cast<JDIMENSION>(shape.width);
  cinfo.image_height = static_cast<JDIMENSION>(shape.height);
  cinfo.input_components = shape.components;
  cinfo.in_color_space = shape.space;
  // Reads in_color_space, so that must be set already; it also resets the quality and scan
  // settings, so those calls come after it.
  jpeg_set_defaults(&cinfo);
  jpeg_set_quality(&cinfo, 95, TRUE);
  if (shape.progressive) jpeg_simple_progression(&cinfo);
  jpeg_start_compress(&cinfo, TRUE);
  std::vector<unsigned char> row(static_cast<std::size_t>(shape.width * shape.components));
  while (cinfo.next_scanline < cinfo.image_height) {
    for (std::size_t i = 0; i < row.size(); ++i) {
      const auto channel = i % static_cast<std::size_t>(shape.components);
      const bool red = cinfo.next_scanline < 8;
      // Red sets channel 0 and blue channel 2 of each RGB pixel; pictures with another number of
      // components are a flat 128.
      row[i] = shape.components == 3 ? static_cast<unsigned char>((red ? channel == 0 : channel == 2) ? 255 : 0) : 128;
    }
    JSAMPROW rows[] = {row.data()};
    jpeg_write_scanlines(&cinfo, rows, 1);
  }
  jpeg_finish_compress(&cinfo);
  jpeg_destroy_compress(&cinfo);
  Bytes bytes(buffer, buffer + size);
  // jpeg_destroy_compress leaves the output buffer to the caller, and it came from malloc; bytes
  // holds its own copy by now.
  std::free(buffer);
  return bytes;
}

// The scale is what decodeBanner is told to expect, which may differ on purpose from the size of
// the encoded picture.
struct BannerCase {
  const char* name;
  Bytes bytes;
  bool decodes;
  int scale = 1;
};

// The damaged cases are cut from one good file, which must therefore hold at least 900 bytes for
// the overwrite of 700 to 899. Dropping the last two bytes removes just the end-of-image marker.
// The 1398 by 219 picture is exactly three times 466 by 73, so its size agrees with scale 3 and it
// must still be refused.
std::vector<BannerCase> cases() {
  const Bytes good = encode({});
  const auto left = [&](std::size_t n) { return Bytes(good.begin(), good.begin() + static_cast<std::ptrdiff_t>(n)); };
  return {
      {"good", good, true},
      {"truncated", left(good.size() / 2), false},
      {"header only", left(200), false},
      {"no end marker", left(good.size() - 2), false},
      {"garbage", Bytes(4096, 0x5A), false},
      {"empty", Bytes(), false},
      {"corrupt middle", [&] { Bytes b = good; for (std::size_t i = 700; i < 900; ++i) b[i] = 0xFF; return b; }(), false},
      {"greyscale", encode({.components = 1, .space = JCS_GRAYSCALE}), false},
      {"cmyk", encode({.components = 4, .space = JCS_CMYK}), false},
      {"progressive", encode({.progressive = true}), false},
      {"too wide", encode({.width = 467}), false},
      {"too short", encode({.height = 72}), false},
      {"tiny", encode({.width = 1, .height = 1}), false},
      {"2x artwork", encode({.width = 932, .height = 146}), true, 2},
      {"1x taken for 2x", good, false, 2},
      {"2x taken for 1x", encode({.width = 932, .height = 146}), false, 1},
      {"no 3x artwork", encode({.width = 1398, .height = 219}), false, 3},
  };
}

TEST(Banner, DecodesOnlyAnIntactBannerAndNeverCrashes) {
  for (const auto& c : cases()) {
    const auto pixels = quillmar::decodeBanner(c.bytes, c.scale);
    EXPECT_EQ(pixels.has_value(), c.decodes) << c.name;
    if (pixels) {
      const int width = quillmar::kBannerWidth * c.scale;
      const int height = quillmar::kBannerHeight * c.scale;
      ASSERT_EQ(pixels->width, width) << c.name;
      ASSERT_EQ(pixels->height, height) << c.name;
      // The sizes are asserted, not just expected, because the lambda below indexes rgb without a
      // bounds check.
      ASSERT_EQ(pixels->rgb.size(), static_cast<std::size_t>(width * height * 3)) << c.name;
      // Rows are packed without padding, three bytes a pixel: at scale 1, at(10, 2, 0) reads byte
      // (2 * 466 + 10) * 3 = 2826.
      const auto at = [&](int x, int y, int channel) { return pixels->rgb[static_cast<std::size_t>((y * width + x) * 3 + channel)]; };
      // JPEG is lossy, so the colours are tested against loose limits. Red covers the first 8 rows
      // at either scale, which keeps rows 2 and 60 well inside one colour.
      EXPECT_GT(at(10, 2, 0), 200) << c.name;
      EXPECT_LT(at(10, 2, 2), 60) << c.name;
      EXPECT_GT(at(10, 60, 2), 200) << c.name;
      EXPECT_LT(at(10, 60, 0), 60) << c.name;
      EXPECT_GT(at(width - 1, height - 1, 2), 200) << c.name << ": the last pixel is decoded too";
    }
  }
}

struct ResampleCase {
  const char* name;
  quillmar::BannerPixels from;
  int width, height;
  std::vector<unsigned char> expected;
};

// Grey pictures, one byte a pixel written three times.
quillmar::BannerPixels grey(int width, int height, const std::vector<unsigned char>& values) {
  // The values must number width * height; nothing here checks it.
  quillmar::BannerPixels p{width, height, {}};
  for (const unsigned char v : values) p.rgb.insert(p.rgb.end(), {v, v, v});
  return p;
}

// Takes the first channel of each pixel; a difference in the other two would go unnoticed.
std::vector<unsigned char> greyOf(const quillmar::BannerPixels& p) {
  std::vector<unsigned char> values;
  for (std::size_t i = 0; i < p.rgb.size(); i += 3) values.push_back(p.rgb[i]);
  return values;
}

// Each target pixel is the mean of the source area it covers, with partly covered pixels weighted.
// In "two thirds" a target pixel spans 1.5 source pixels: (0 + 90 / 2) / 1.5 = 30 and (90 / 2 +
// 180) / 1.5 = 150. In "halved" the left 2 by 2 block gives (0 + 100 + 100 + 0) / 4 = 50.
TEST(Banner, ResamplesByAreaAverage) {
  const std::vector<ResampleCase> cases = {
      {"same size", grey(2, 1, {10, 20}), 2, 1, {10, 20}},
      {"halved", grey(4, 2, {0, 100, 200, 200, 100, 0, 0, 0}), 2, 1, {50, 100}},
      {"two thirds", grey(3, 1, {0, 90, 180}), 2, 1, {30, 150}},
      {"one pixel", grey(3, 3, {9, 9, 9, 9, 9, 9, 9, 9, 9}), 1, 1, {9}},
      {"doubled", grey(2, 1, {10, 200}), 4, 1, {10, 10, 200, 200}},
      {"empty target", grey(2, 1, {10, 20}), 0, 1, {}},
      {"empty source", grey(0, 0, {}), 2, 2, {}},
  };
  for (const auto& c : cases) {
    const auto out = quillmar::resampled(c.from, c.width, c.height);
    EXPECT_EQ(greyOf(out), c.expected) << c.name;
    // For an empty result only the lack of pixels is checked, not the width and height reported.
    if (!c.expected.empty()) {
      EXPECT_EQ(out.width * out.height, static_cast<int>(c.expected.size())) << c.name;
    }
  }
}

struct StripCase {
  int width, height;
  int artwork;  // the scale of the artwork it is drawn from
};

TEST(Banner, AStripWiderThanTheBannerIsDrawnFromTheDoubleArtworkShrunk) {
  const Bytes single = encode({});
  const Bytes twice = encode({.width = quillmar::kBannerWidth * 2, .height = quillmar::kBannerHeight * 2});
  // The switch lies right above the single width: 466 still uses scale 1, 467 already uses scale
  // 2.
  const std::vector<StripCase> cases = {{466, 73, 1}, {350, 55, 1}, {467, 73, 2}, {583, 91, 2}, {932, 146, 2}};
  for (const auto& c : cases) {
    std::vector<int> asked;
    const auto strip = quillmar::bannerFor(c.width, c.height, [&](int scale) {
      asked.push_back(scale);
      // Both operands are lvalues of the same type, so the span views single or twice itself and
      // not a temporary copy.
      return std::span<const unsigned char>(scale == 1 ? single : twice);
    });
    // Comparing the whole list also proves that the artwork is requested exactly once, with no try
    // at another scale.
    EXPECT_EQ(asked, std::vector<int>{c.artwork}) << c.width;
    ASSERT_TRUE(strip.has_value()) << c.width;
    EXPECT_EQ(strip->width, c.width);
    EXPECT_EQ(strip->height, c.height);
    EXPECT_EQ(strip->rgb.size(), static_cast<std::size_t>(c.width * c.height * 3)) << c.width;
  }
}

}  // namespace
