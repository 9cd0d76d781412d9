#pragma once

#include <initializer_list>
#include <string>

namespace quillmar {

// A text for a person: in English as written, and in the user's language,
// which is the English again where no translation exists.
struct Said {
  Said(std::string inEnglish, std::string inTranslation)
      : english(std::move(inEnglish)), translated(std::move(inTranslation)) {}
  // Words the same in every language: an argument, a code set's name.
  Said(std::string same) : english(same), translated(std::move(same)) {}
  Said(const char* same) : Said(std::string(same)) {}

  std::string english;
  std::string translated;
};

// The message with each %s in turn taking the next argument, in both forms.
Said say(const char* english, std::initializer_list<Said> arguments = {});
// The same for a message with a count, whose form follows the count.
Said sayPlural(const char* one, const char* many, unsigned long count, std::initializer_list<Said> arguments = {});

// The system's reason for an errno, in the language it gives it.
std::string systemReason(int error);

// What the user's language has for the message (gettext's catalogue on Linux,
// the one built into the program on Windows), or the English.
std::string translation(const char* english);
std::string pluralTranslation(const char* one, const char* many, unsigned long count);

}  // namespace quillmar
