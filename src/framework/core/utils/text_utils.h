#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace karvex::core::KarvexUtils {

/// A rooted part starts the path anew. Throws ArgumentError without any part.
std::string CombinePaths(const std::vector<std::string>& parts);
/// The others joined to the first in turn, by the same rule.
std::string CombinePaths(std::string_view first, const std::vector<std::string>& others);
/// The parts between occurrences of the whole separator, empty parts kept.
std::vector<std::string> Split(std::string_view str, std::string_view separator);

/// Each word's first letter in upper case and the rest in lower case, in the device's culture.
std::string Capitalize(std::string_view text);
/// The same for the first letter only. Throws ArgumentError for an empty text.
std::string CapitalizeFirst(std::string_view text);
/// This and SepareWords are the string extensions of the save helpers' family; text helpers take the text as their
/// argument rather than extending a string class, so they live here with the rest.
std::string ToLowerFirstChar(std::string_view text);
/// Whether `other` occurs in `self`, character by character regardless of case.
bool ContainsOrdinalIgnoreCase(std::string_view self, std::string_view other);
/// "myFieldName" gives "My Field Name", "snake_case" gives "Snake case".
std::string CamelCaseToDisplayName(std::string_view identifier);
/// "HelloWorldABC" gives "Hello World ABC".
std::string SepareWords(std::string_view text);
/// Whether a text that is there has no characters; an absent text is not empty.
bool IsEmpty(const std::optional<std::string>& text);
std::optional<std::string> NullIfEmpty(std::string_view text);
/// Drops every character outside the basic multilingual plane.
std::string WithoutEmojis(std::string_view text);
/// The same, for names: what a list that cannot draw those characters shows.
std::string FilterSurrogateCharacters(std::string_view name);

/// A new random id of that many hexadecimal digits, 32 at most.
std::string GenerateUniqueId(int length);

}  // namespace karvex::core::KarvexUtils
