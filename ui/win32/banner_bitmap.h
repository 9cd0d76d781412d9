#pragma once

#include "banner.h"
#include "handles.h"

namespace quillmar::win32 {

// The banner's pixels as a bitmap for a picture control.
Bitmap toBitmap(const BannerPixels& pixels);

}  // namespace quillmar::win32
