#include <windows.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <string_view>

#include "messages.h"

namespace quillmar {

namespace {

// The compiled catalogue (a .mo, as msgfmt makes it) for the user's interface
// language, built into the program as a resource named after the language
// ("zh_CN"); empty where there is none.
std::string_view userCatalogue() {
  const LCID language = MAKELCID(GetUserDefaultUILanguage(), SORT_DEFAULT);
  wchar_t code[9];
  wchar_t country[9];
  if (GetLocaleInfoW(language, LOCALE_SISO639LANGNAME, code, 9) == 0 ||
      GetLocaleInfoW(language, LOCALE_SISO3166CTRYNAME, country, 9) == 0) {
    return {};
  }
  const std::wstring name = std::wstring(code) + L"_" + country;
  const HRSRC found = FindResourceW(nullptr, name.c_str(), RT_RCDATA);
  const HGLOBAL loaded = found == nullptr ? nullptr : LoadResource(nullptr, found);
  const void* bytes = loaded == nullptr ? nullptr : LockResource(loaded);
  if (bytes == nullptr) return {};
  return {static_cast<const char*>(bytes), SizeofResource(nullptr, found)};
}

std::uint32_t wordAt(std::string_view catalogue, std::size_t at) {
  std::uint32_t word = 0;
  if (at <= catalogue.size() && catalogue.size() - at >= sizeof word) std::memcpy(&word, catalogue.data() + at, sizeof word);
  return word;
}

// A string of one of the catalogue's two tables; empty where it would lie
// outside the catalogue.
std::string_view stringAt(std::string_view catalogue, std::uint32_t table, std::uint32_t index) {
  const std::size_t entry = table + std::size_t{8} * index;
  const std::size_t length = wordAt(catalogue, entry);
  const std::size_t offset = wordAt(catalogue, entry + 4);
  if (offset > catalogue.size() || length > catalogue.size() - offset) return {};
  return catalogue.substr(offset, length);
}

// The translation's forms, each ended by a NUL, of the message whose English
// (its singular, for one with a count) is given; empty where it has none.
std::string_view translationOf(const char* english) {
  const std::string_view catalogue = userCatalogue();
  if (wordAt(catalogue, 0) != 0x950412de) return {};
  const std::size_t count = std::min<std::size_t>(wordAt(catalogue, 8), catalogue.size() / 8);
  for (std::uint32_t i = 0; i < count; ++i) {
    const std::string_view original = stringAt(catalogue, wordAt(catalogue, 12), i);
    if (original.substr(0, original.find('\0')) == english) return stringAt(catalogue, wordAt(catalogue, 16), i);
  }
  return {};
}

}  // namespace

std::string translation(const char* english) {
  const std::string_view found = translationOf(english);
  return found.empty() ? english : std::string(found);
}

// The first form for one, the second for other counts, where the language has
// two; a language with a single form, as Chinese, has it for every count.
std::string pluralTranslation(const char* one, const char* many, unsigned long count) {
  const std::string_view forms = translationOf(one);
  if (forms.empty()) return count == 1 ? one : many;
  const std::size_t end = forms.find('\0');
  if (count == 1 || end == std::string_view::npos) return std::string(forms.substr(0, end));
  const std::string_view second = forms.substr(end + 1);
  return std::string(second.substr(0, second.find('\0')));
}

std::string systemReason(int error) { return std::strerror(error); }

}  // namespace quillmar
