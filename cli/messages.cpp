#include "messages.h"

namespace quillmar {

namespace {

// Never reads past the arguments given, whatever a translation holds.
std::string filled(std::string_view format, std::initializer_list<Said> arguments, bool translated) {
  std::string text;
  auto next = arguments.begin();
  for (std::size_t at = 0; at < format.size(); ++at) {
    if (format.substr(at, 2) == "%s" && next != arguments.end()) {
      text += translated ? next->translated : next->english;
      ++next;
      ++at;
    } else {
      text += format[at];
    }
  }
  return text;
}

}  // namespace

Said say(const char* english, std::initializer_list<Said> arguments) {
  return {filled(english, arguments, false), filled(translation(english), arguments, true)};
}

Said sayPlural(const char* one, const char* many, unsigned long count, std::initializer_list<Said> arguments) {
  return {filled(count == 1 ? one : many, arguments, false),
          filled(pluralTranslation(one, many, count), arguments, true)};
}

}  // namespace quillmar
