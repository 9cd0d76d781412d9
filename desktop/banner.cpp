#include "banner.h"

#include <csetjmp>
#include <cstdio>  // jpeglib.h needs FILE
#include <jpeglib.h>

namespace quillmar {
namespace {

struct ErrorManager {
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

bool isBannerShaped(const jpeg_decompress_struct& cinfo) {
  return cinfo.image_width == kBannerWidth && cinfo.image_height == kBannerHeight && cinfo.num_components == 3 &&
         cinfo.jpeg_color_space == JCS_YCbCr && !cinfo.progressive_mode;
}

}  // namespace

std::optional<BannerPixels> decodeBanner(std::span<const unsigned char> jpeg) {
  // Allocated before setjmp, so nothing the escape skips needs freeing.
  BannerPixels pixels{std::vector<unsigned char>(static_cast<std::size_t>(kBannerWidth * kBannerHeight * 3))};
  jpeg_decompress_struct cinfo{};
  ErrorManager errors{};
  cinfo.err = jpeg_std_error(&errors.base);
  errors.base.error_exit = onError;
  errors.base.emit_message = onMessage;
  if (setjmp(errors.escape) != 0) {
    jpeg_destroy_decompress(&cinfo);
    return std::nullopt;
  }
  jpeg_create_decompress(&cinfo);
  jpeg_mem_src(&cinfo, jpeg.data(), static_cast<unsigned long>(jpeg.size()));
  jpeg_read_header(&cinfo, TRUE);
  if (!isBannerShaped(cinfo)) {
    jpeg_destroy_decompress(&cinfo);
    return std::nullopt;
  }
  cinfo.out_color_space = JCS_RGB;
  jpeg_start_decompress(&cinfo);
  while (cinfo.output_scanline < cinfo.output_height) {
    JSAMPROW row = pixels.rgb.data() + static_cast<std::size_t>(cinfo.output_scanline) * kBannerWidth * 3;
    jpeg_read_scanlines(&cinfo, &row, 1);
  }
  jpeg_finish_decompress(&cinfo);
  jpeg_destroy_decompress(&cinfo);
  return pixels;
}

}  // namespace quillmar
