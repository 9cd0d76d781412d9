#include "window_font.h"

#include <cwchar>

#include "form_facts.h"
#include "layout.h"
#include "windows_text.h"

namespace quillmar::win32 {
namespace {

int CALLBACK noteFound(const LOGFONTW*, const TEXTMETRICW*, DWORD, LPARAM found) {
  *reinterpret_cast<bool*>(found) = true;
  return 0;
}

// Whether the face is installed for the font's character set.
bool isInstalled(const LOGFONTW& font) {
  LOGFONTW search{};
  search.lfCharSet = font.lfCharSet;
  std::wcsncpy(search.lfFaceName, font.lfFaceName, LF_FACESIZE - 1);
  bool found = false;
  const HDC screen = GetDC(nullptr);
  EnumFontFamiliesExW(screen, &search, noteFound, reinterpret_cast<LPARAM>(&found), 0);
  ReleaseDC(nullptr, screen);
  return found;
}

}  // namespace

LOGFONTW windowFontAt(UINT dpi) {
  LOGFONTW font{};
  font.lfHeight = -scaled(kWindowFontPixels, dpi);
  font.lfWeight = FW_NORMAL;
  font.lfCharSet = GB2312_CHARSET;
  std::wcsncpy(font.lfFaceName, toWide(kWindowFontFace).c_str(), LF_FACESIZE - 1);
  return font;
}

// A dialog's font may leave the character set to the face: it is then the
// same font where the face is there for the set asked, but where the face is
// missing, a stand-in of another script may draw it.
bool drawsAs(HFONT font, const LOGFONTW& wanted) {
  LOGFONTW have{};
  if (font == nullptr || GetObjectW(font, sizeof(have), &have) == 0) return false;
  if (have.lfHeight != wanted.lfHeight || have.lfWeight != wanted.lfWeight || have.lfItalic != wanted.lfItalic ||
      std::wcsncmp(have.lfFaceName, wanted.lfFaceName, LF_FACESIZE) != 0) {
    return false;
  }
  return have.lfCharSet == wanted.lfCharSet || (have.lfCharSet == DEFAULT_CHARSET && isInstalled(wanted));
}

}  // namespace quillmar::win32
