#include <libintl.h>
#include <unistd.h>

#include <clocale>
#include <cstring>
#include <string>

#include "messages.h"

namespace quillmar {

namespace {

constexpr const char* kDomain = "quillmar-lookup";

// The catalogues live beside the program as installed (../share/locale from
// bin), and so in the build tree too. Bound only when a message is needed:
// a lookup that finds entries never loads them.
void bindCatalogue() {
  std::setlocale(LC_MESSAGES, "");
  char self[4096];
  const ssize_t length = readlink("/proc/self/exe", self, sizeof self - 1);
  if (length > 0) {
    std::string directory(self, static_cast<std::size_t>(length));
    directory.erase(directory.rfind('/') + 1);
    bindtextdomain(kDomain, (directory + QUILLMAR_LOCALE_FROM_PROGRAM).c_str());
  }
  // UTF-8, as all the program's text is inside; the system's reasons too.
  bind_textdomain_codeset(kDomain, "UTF-8");
  bind_textdomain_codeset("libc", "UTF-8");
}

}  // namespace

std::string translation(const char* english) {
  bindCatalogue();
  return dgettext(kDomain, english);
}

std::string pluralTranslation(const char* one, const char* many, unsigned long count) {
  bindCatalogue();
  return dngettext(kDomain, one, many, count);
}

std::string systemReason(int error) {
  bindCatalogue();
  return std::strerror(error);
}

}  // namespace quillmar
