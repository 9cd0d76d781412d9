#include <langinfo.h>
#include <unistd.h>

#include <cerrno>
#include <clocale>
#include <cstdlib>
#include <cstring>
#include <string_view>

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

// The locale's character set where text must be converted to it; empty where
// UTF-8 goes out as it is. A UTF-8 locale's name says so, and then the locale
// need not be loaded. Found once: the arguments and both streams ask.
const std::string& localeCodeset() {
  static const std::string found = [] {
    if (namesUtf8(ctypeLocaleName())) return std::string();
    const char* locale = std::setlocale(LC_CTYPE, "");
    const char* codeset = nl_langinfo(CODESET);
    if (takesUtf8(locale, codeset)) return std::string();
    // A character set iconv cannot convert leaves the text as UTF-8.
    if (!IconvText(codeset, "UTF-8").opened() || !IconvText("UTF-8", codeset).opened()) return std::string();
    return std::string(codeset);
  }();
  return found;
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

std::optional<std::vector<std::string>> utf8Arguments(int argc, char** argv) {
  const std::string& codeset = localeCodeset();
  std::optional<IconvText> fromLocale;
  if (!codeset.empty()) fromLocale.emplace("UTF-8", codeset.c_str());
  std::vector<std::string> args;
  for (int i = 1; i < argc; ++i) {
    auto arg = fromLocale ? fromLocale->convert(argv[i]) : std::optional<std::string>(argv[i]);
    if (!arg || !isValidUtf8(*arg)) return std::nullopt;
    args.push_back(std::move(*arg));
  }
  return args;
}

std::string argumentEncoding() {
  const std::string& codeset = localeCodeset();
  return codeset.empty() ? "UTF-8" : codeset;
}

TextStream::TextStream(int fd, bool utf8) : fd_(fd), codeset_(utf8 ? std::string() : localeCodeset()) {
  if (!codeset_.empty()) toCodeset_ = std::make_unique<IconvText>(codeset_.c_str(), "UTF-8");
}

int TextStream::writeLine(std::string_view utf8) {
  std::string line(utf8);
  line += '\n';
  if (toCodeset_) line = toCodeset_->convert(line, &lost_).value_or(std::string());
  return writeAll(fd_, line);
}

bool TextStream::shows(std::string_view utf8) {
  std::size_t lost = 0;
  if (toCodeset_) toCodeset_->convert(utf8, &lost);
  return lost == 0;
}

Said TextStream::lostWarning() const {
  return sayPlural("the locale's character set, %s, cannot show %s character of the output: it was written as "
                   "\"?\"; to see it, use a UTF-8 locale or --json",
                   "the locale's character set, %s, cannot show %s characters of the output: they were written "
                   "as \"?\"; to see them, use a UTF-8 locale or --json",
                   lost_, {codeset_, std::to_string(lost_)});
}

}  // namespace quillmar
