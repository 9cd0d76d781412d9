#pragma once

#include <fstream>
#include <initializer_list>
#include <map>
#include <string>
#include <string_view>

namespace quillmar::testing {

// A .po file's translations by their English, the first form of those with
// a count: what the program must say where the file's language is chosen.
class Translations {
 public:
  explicit Translations(const std::string& poPath) {
    std::ifstream po(poPath);
    std::string* reading = nullptr;
    std::string english;
    std::string translated;
    for (std::string line; std::getline(po, line);) {
      if (line.starts_with("msgid ")) {
        remember(english, translated);
        english.clear();
        translated.clear();
        reading = &english;
      } else if (line.starts_with("msgid_plural ") || line.starts_with("msgstr[1]")) {
        reading = nullptr;
      } else if (line.starts_with("msgstr ") || line.starts_with("msgstr[0] ")) {
        reading = &translated;
      }
      const auto quote = line.find('"');
      if (reading != nullptr && quote != std::string::npos && !line.starts_with("#")) {
        *reading += unquoted(std::string_view(line).substr(quote));
      }
    }
    remember(english, translated);
  }

  // Throws where the file has no translation of it.
  const std::string& of(const std::string& english) const { return translations_.at(english); }

 private:
  void remember(const std::string& english, const std::string& translated) {
    if (!english.empty() && !translated.empty()) translations_[english] = translated;
  }

  static std::string unquoted(std::string_view quoted) {
    std::string text;
    for (std::size_t i = 1; i + 1 < quoted.size(); ++i) {
      if (quoted[i] == '\\' && i + 2 < quoted.size()) {
        ++i;
        text += quoted[i] == 'n' ? '\n' : quoted[i];
      } else {
        text += quoted[i];
      }
    }
    return text;
  }

  std::map<std::string, std::string> translations_;
};

// The message with each %s in turn replaced, as the program fills it.
inline std::string filled(std::string format, std::initializer_list<std::string> arguments) {
  std::size_t at = 0;
  for (const auto& argument : arguments) {
    at = format.find("%s", at);
    if (at == std::string::npos) break;
    format.replace(at, 2, argument);
    at += argument.size();
  }
  return format;
}

}  // namespace quillmar::testing
