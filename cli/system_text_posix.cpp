#include <langinfo.h>
#include <unistd.h>

#include <cerrno>

#include <clocale>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string_view>

#include "iconv_text.h"
#include "lookup.h"
#include "system_text.h"
#include "utf8.h"

namespace quillmar {

namespace {

// The C and POSIX locales name ASCII, which no entry fits in: there the
// program keeps to UTF-8, as it does in a UTF-8 locale.
bool takesUtf8(const char* locale, const char* codeset) {
  return locale == nullptr || std::strcmp(locale, "C") == 0 || std::strcmp(locale, "POSIX") == 0 ||
         std::strcmp(codeset, "UTF-8") == 0;
}

// The locale the environment names for character types, found as setlocale
// finds it.
std::string_view ctypeLocaleName() {
  for (const char* variable : {"LC_ALL", "LC_CTYPE", "LANG"}) {
    const char* name = std::getenv(variable);
    if (name != nullptr && *name != '\0') return name;
  }
  return "C";
}

// Whether the name's character set is UTF-8 ("zh_CN.UTF-8", "C.utf8"), in
// any of the spellings the C library takes for it.
bool namesUtf8(std::string_view locale) {
  const std::size_t dot = locale.find('.');
  if (dot == std::string_view::npos) return false;
  std::string codeset;
  for (const char c : foldAscii(locale.substr(dot + 1, locale.find('@', dot) - dot - 1))) {
    if ((c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9')) codeset += c;
  }
  return codeset == "UTF8";
}

int writeAll(int fd, std::string_view bytes) {
  while (!bytes.empty()) {
    const ssize_t written = ::write(fd, bytes.data(), bytes.size());
    if (written < 0 && errno == EINTR) continue;
    if (written <= 0) return written < 0 ? errno : EIO;
    bytes.remove_prefix(static_cast<std::size_t>(written));
  }
  return 0;
}

}  // namespace

SystemText::SystemText() {
  // Such a locale takes the text as it is, so it need not be loaded.
  if (namesUtf8(ctypeLocaleName())) return;
  const char* locale = std::setlocale(LC_CTYPE, "");
  const char* codeset = nl_langinfo(CODESET);
  if (takesUtf8(locale, codeset)) return;
  // A character set iconv cannot convert leaves the text as UTF-8.
  if (IconvText(codeset, "UTF-8").opened() && IconvText("UTF-8", codeset).opened()) codeset_ = codeset;
}

std::optional<std::vector<std::string>> SystemText::arguments(int argc, char** argv) const {
  std::optional<IconvText> fromLocale;
  if (!codeset_.empty()) fromLocale.emplace("UTF-8", codeset_.c_str());
  std::vector<std::string> args;
  for (int i = 1; i < argc; ++i) {
    auto arg = fromLocale ? fromLocale->convert(argv[i]) : std::optional<std::string>(argv[i]);
    if (!arg || !isValidUtf8(*arg)) return std::nullopt;
    args.push_back(std::move(*arg));
  }
  return args;
}

std::string SystemText::argumentEncoding() const { return codeset_.empty() ? "UTF-8" : codeset_; }

TextWriter SystemText::writer(int fd, bool keepUtf8) const {
  if (keepUtf8 || codeset_.empty()) return [fd](std::string_view utf8) { return writeAll(fd, utf8); };
  auto toLocale = std::make_shared<IconvText>(codeset_.c_str(), "UTF-8");
  return [fd, toLocale](std::string_view utf8) {
    // What the locale's set lacks shows as '?', as other tools show it.
    return writeAll(fd, toLocale->convert(utf8, '?').value_or(std::string()));
  };
}

}  // namespace quillmar
