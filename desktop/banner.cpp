/*
 * Turns JPEG artwork into an RGB picture of the requested size. bannerFor picks the artwork scale
 * from the width, decodeBanner checks and decodes it, and resampled averages it down if the sizes
 * differ. Any libjpeg error or warning jumps out of the decoder through the ErrorManager, and the
 * caller gets nullopt. Resampling treats columns and rows separately as Spans and multiplies their
 * weights for each pixel.
 */
#include "banner.h"

#include <algorithm>
#include <csetjmp>
#include <cstdio>  // jpeglib.h needs FILE
#include <vector>

#include <jpeglib.h>

namespace quillmar {
namespace {

struct ErrorManager {
  // Must stay the first member: libjpeg keeps only a pointer to base, and onError casts it back to
  // the whole ErrorManager.
  jpeg_error_mgr base;
  std::jmp_buf escape;
};

// libjpeg's default handler calls exit(); a bad banner must only leave the picture empty.
[[noreturn]] void onError(j_common_ptr cinfo) { std::longjmp(reinterpret_cast<ErrorManager*>(cinfo->err)->escape, 1); }

// Warnings (level -1) mean corrupt or truncated data, which libjpeg would
// otherwise patch over with grey: treat them as errors.
void onMessage(j_common_ptr cinfo, int level) {
  if (level < 0) onError(cinfo);
}

// Runs on the header alone, before any pixel is written: the rows decoded later go into a buffer
// sized for exactly these dimensions and three components.
bool isBannerShaped(const jpeg_decompress_struct& cinfo, int scale) {
  return cinfo.image_width == static_cast<JDIMENSION>(kBannerWidth * scale) &&
         cinfo.image_height == static_cast<JDIMENSION>(kBannerHeight * scale) && cinfo.num_components == 3 &&
         cinfo.jpeg_color_space == JCS_YCbCr && !cinfo.progressive_mode;
}

// Where one output pixel's span [begin, end) of source pixels falls, with the
// share each source pixel covers: an area average along one axis.
struct Span {
  int first = 0;
  std::vector<double> weights;
};

// Gives one Span for each output pixel, its weights summing to 1 up to rounding. From 3 to 2 the
// step is 1.5: the first span starts at 0 with weights 2/3 and 1/3, the second at 1 with 1/3 and
// 2/3.
std::vector<Span> spansFor(int from, int to) {
  std::vector<Span> spans(static_cast<std::size_t>(to));
  const double step = static_cast<double>(from) / to;
  for (int i = 0; i < to; ++i) {
    const double begin = i * step;
    const double end = std::min<double>(from, begin + step);
    Span& span = spans[static_cast<std::size_t>(i)];
    // Keeps the index inside the source even if rounding carries begin up to its far edge.
    span.first = std::min(from - 1, static_cast<int>(begin));
    for (int s = span.first; s < from && s < end; ++s) {
      span.weights.push_back((std::min<double>(s + 1, end) - std::max<double>(s, begin)) / (end - begin));
    }
  }
  return spans;
}

}  // namespace

std::optional<BannerPixels> decodeBanner(std::span<const unsigned char> jpeg, int artworkScale) {
  if (artworkScale != 1 && artworkScale != 2) return std::nullopt;
  const int width = kBannerWidth * artworkScale;
  const int height = kBannerHeight * artworkScale;
  // Allocated before setjmp, so nothing the escape skips needs freeing.
  BannerPixels pixels{width, height, std::vector<unsigned char>(static_cast<std::size_t>(width * height * 3))};
  jpeg_decompress_struct cinfo{};
  ErrorManager errors{};
  // Fills in the default handlers, so the two replacements must come after it; all of this
  // precedes jpeg_create_decompress, which can itself report an error.
  cinfo.err = jpeg_std_error(&errors.base);
  errors.base.error_exit = onError;
  errors.base.emit_message = onMessage;
  // Returns 0 at first and 1 when onError jumps back here, so this branch cleans up for every
  // libjpeg call below.
  if (setjmp(errors.escape) != 0) {
    jpeg_destroy_decompress(&cinfo);
    return std::nullopt;
  }
  jpeg_create_decompress(&cinfo);
  jpeg_mem_src(&cinfo, jpeg.data(), static_cast<unsigned long>(jpeg.size()));
  jpeg_read_header(&cinfo, TRUE);
  if (!isBannerShaped(cinfo, artworkScale)) {
    jpeg_destroy_decompress(&cinfo);
    return std::nullopt;
  }
  // Must come between reading the header, which sets the default output format, and starting
  // decompression, which fixes it.
  cinfo.out_color_space = JCS_RGB;
  jpeg_start_decompress(&cinfo);
  while (cinfo.output_scanline < cinfo.output_height) {
    // libjpeg advances output_scanline as it delivers rows, so the target is recomputed from it
    // each time.
    JSAMPROW row = pixels.rgb.data() + static_cast<std::size_t>(cinfo.output_scanline) * static_cast<std::size_t>(width) * 3;
    jpeg_read_scanlines(&cinfo, &row, 1);
  }
  jpeg_finish_decompress(&cinfo);
  jpeg_destroy_decompress(&cinfo);
  return pixels;
}

BannerPixels resampled(const BannerPixels& picture, int width, int height) {
  // An unusable size gives an empty picture, which bannerFor passes on as a value and not as
  // nullopt.
  if (width <= 0 || height <= 0 || picture.width <= 0 || picture.height <= 0) return {};
  if (width == picture.width && height == picture.height) return picture;
  const auto columns = spansFor(picture.width, width);
  const auto rows = spansFor(picture.height, height);
  BannerPixels out{width, height, std::vector<unsigned char>(static_cast<std::size_t>(width * height * 3))};
  const auto source = [&](int x, int y) { return &picture.rgb[(static_cast<std::size_t>(y) * picture.width + x) * 3]; };
  unsigned char* to = out.rgb.data();
  for (const Span& row : rows) {
    for (const Span& column : columns) {
      double sum[3] = {0, 0, 0};
      for (std::size_t j = 0; j < row.weights.size(); ++j) {
        for (std::size_t i = 0; i < column.weights.size(); ++i) {
          const unsigned char* from = source(column.first + static_cast<int>(i), row.first + static_cast<int>(j));
          const double weight = row.weights[j] * column.weights[i];
          for (int c = 0; c < 3; ++c) sum[c] += from[c] * weight;
        }
      }
      // Adding 0.5 before the cast truncates makes it round to nearest: 127.6 becomes 128.
      for (const double channel : sum) *to++ = static_cast<unsigned char>(std::clamp(channel + 0.5, 0.0, 255.0));
    }
  }
  return out;
}

std::optional<BannerPixels> bannerFor(int width, int height,
                                      const std::function<std::span<const unsigned char>(int scale)>& artwork) {
  // Only the width decides: 466 still uses the 1× artwork, 467 takes the 2× one.
  const int scale = width > kBannerWidth ? 2 : 1;
  auto picture = decodeBanner(artwork(scale), scale);
  // At the artwork's own size the decoded pixels are the banner: no copy.
  if (!picture || (picture->width == width && picture->height == height)) return picture;
  return resampled(*picture, width, height);
}

}  // namespace quillmar
