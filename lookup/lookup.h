#pragma once

#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace quillmar {

inline constexpr std::string_view kNotFoundMessage = "对不起,没有查到您要的信息";

// Only 'a'..'z' change, to 'A'..'Z'; every other byte, those of multi-byte
// characters included, stays as it is, whatever the locale.
std::string foldAscii(std::string_view text);

// Every entry that contains the query (ASCII letters compared without case),
// unchanged and in order; empty when there is none. Views point into the given
// entries. A query that is empty or not valid UTF-8 matches nothing. For UTF-8
// entries a match never starts or ends inside a character.
std::vector<std::string_view> matchingEntries(std::string_view query, std::span<const std::string_view> entries);

// What the window shows: the matching entries, or the single not-found message.
std::vector<std::string_view> lookup(std::string_view query, std::span<const std::string_view> entries);

// Both over the built-in catalogue.
std::vector<std::string_view> matchingEntries(std::string_view query);
std::vector<std::string_view> lookup(std::string_view query);

}  // namespace quillmar
