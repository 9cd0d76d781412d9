#include <gtest/gtest.h>

#include <QByteArray>
#include <QImage>

#include <cstdio>
#include <jpeglib.h>
#include <vector>

#include "banner.h"

namespace {

struct JpegShape {
  int width = quillmar::kBannerWidth;
  int height = quillmar::kBannerHeight;
  int components = 3;
  J_COLOR_SPACE space = JCS_RGB;
  bool progressive = false;
};

// Encodes a flat picture whose first row is red, the rest blue.
QByteArray encode(const JpegShape& shape) {
  jpeg_compress_struct cinfo{};
  jpeg_error_mgr errors{};
  cinfo.err = jpeg_std_error(&errors);
  jpeg_create_compress(&cinfo);
  unsigned char* buffer = nullptr;
  unsigned long size = 0;
  jpeg_mem_dest(&cinfo, &buffer, &size);
  cinfo.image_width = static_cast<JDIMENSION>(shape.width);
  cinfo.image_height = static_cast<JDIMENSION>(shape.height);
  cinfo.input_components = shape.components;
  cinfo.in_color_space = shape.space;
  jpeg_set_defaults(&cinfo);
  jpeg_set_quality(&cinfo, 95, TRUE);
  if (shape.progressive) jpeg_simple_progression(&cinfo);
  jpeg_start_compress(&cinfo, TRUE);
  std::vector<unsigned char> row(static_cast<std::size_t>(shape.width * shape.components));
  while (cinfo.next_scanline < cinfo.image_height) {
    for (std::size_t i = 0; i < row.size(); ++i) {
      const auto channel = i % static_cast<std::size_t>(shape.components);
      const bool red = cinfo.next_scanline < 8;
      row[i] = shape.components == 3 ? static_cast<unsigned char>((red ? channel == 0 : channel == 2) ? 255 : 0) : 128;
    }
    JSAMPROW rows[] = {row.data()};
    jpeg_write_scanlines(&cinfo, rows, 1);
  }
  jpeg_finish_compress(&cinfo);
  jpeg_destroy_compress(&cinfo);
  QByteArray bytes(reinterpret_cast<const char*>(buffer), static_cast<qsizetype>(size));
  std::free(buffer);
  return bytes;
}

struct BannerCase {
  const char* name;
  QByteArray bytes;
  bool decodes;
};

std::vector<BannerCase> cases() {
  const QByteArray good = encode({});
  return {
      {"good", good, true},
      {"truncated", good.left(good.size() / 2), false},
      {"header only", good.left(200), false},
      {"no end marker", good.left(good.size() - 2), false},
      {"garbage", QByteArray(4096, '\x5A'), false},
      {"empty", QByteArray(), false},
      {"corrupt middle", [&] { QByteArray b = good; for (int i = 700; i < 900; ++i) b[i] = '\xFF'; return b; }(), false},
      {"greyscale", encode({.components = 1, .space = JCS_GRAYSCALE}), false},
      {"cmyk", encode({.components = 4, .space = JCS_CMYK}), false},
      {"progressive", encode({.progressive = true}), false},
      {"too wide", encode({.width = 467}), false},
      {"too short", encode({.height = 72}), false},
      {"tiny", encode({.width = 1, .height = 1}), false},
  };
}

TEST(Banner, DecodesOnlyAnIntactBannerAndNeverCrashes) {
  for (const auto& c : cases()) {
    const QImage image = quillmar::decodeBanner(c.bytes);
    EXPECT_EQ(!image.isNull(), c.decodes) << c.name;
    if (!image.isNull()) {
      EXPECT_EQ(image.size(), QSize(quillmar::kBannerWidth, quillmar::kBannerHeight)) << c.name;
      const QColor top = image.pixelColor(10, 2);
      const QColor bottom = image.pixelColor(10, 60);
      EXPECT_GT(top.red(), 200) << c.name;
      EXPECT_LT(top.blue(), 60) << c.name;
      EXPECT_GT(bottom.blue(), 200) << c.name;
      EXPECT_LT(bottom.red(), 60) << c.name;
    }
  }
}

}  // namespace
