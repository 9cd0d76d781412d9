/*
 * Copies tightly packed RGB rows into a pixel section that GDI allocates, swapping red and blue on
 * the way, and returns the bitmap as an owning handle, empty if the section could not be created.
 */
#include "banner_bitmap.h"

namespace quillmar::win32 {

// A top-down 24-bit DIB: rows padded to four bytes, pixels stored B, G, R.
Bitmap toBitmap(const BannerPixels& pixels) {
  BITMAPINFO info{};
  info.bmiHeader = {sizeof(BITMAPINFOHEADER), pixels.width, -pixels.height, 1, 24, BI_RGB, 0, 0, 0, 0, 0};
  void* bits = nullptr;
  Bitmap bitmap(CreateDIBSection(nullptr, &info, DIB_RGB_COLORS, &bits, nullptr, 0));
  if (!bitmap) return bitmap;
  const auto width = static_cast<std::size_t>(pixels.width);
  // Rounds up to a multiple of four: a width of 5 gives 15 bytes and a stride of 16, while the
  // source rows stay 15 apart.
  const std::size_t stride = (width * 3 + 3) & ~std::size_t{3};
  for (std::size_t y = 0; y < static_cast<std::size_t>(pixels.height); ++y) {
    const unsigned char* from = pixels.rgb.data() + y * width * 3;
    unsigned char* to = static_cast<unsigned char*>(bits) + y * stride;
    for (std::size_t x = 0; x < width * 3; x += 3) {
      to[x] = from[x + 2];
      to[x + 1] = from[x + 1];
      to[x + 2] = from[x];
    }
  }
  GdiFlush();
  return bitmap;
}

}  // namespace quillmar::win32
