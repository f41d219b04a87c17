#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "base/culture.h"

// Texts are UTF-8 everywhere.

namespace karvex {

enum class SplitOptions { KeepEmpty, RemoveEmpty };

std::vector<std::string> Split(std::string_view text, char separator, SplitOptions options = SplitOptions::KeepEmpty);
std::vector<std::string> Split(std::string_view text, std::string_view separator,
                               SplitOptions options = SplitOptions::KeepEmpty);
/// Splits at each of the (ASCII) separators.
std::vector<std::string> SplitAny(std::string_view text, std::string_view separators,
                                  SplitOptions options = SplitOptions::KeepEmpty);
std::string Join(const std::vector<std::string>& parts, std::string_view separator);

/// Without leading and trailing Unicode white space, or without the given (ASCII) characters.
std::string Trim(std::string_view text);
std::string TrimStart(std::string_view text);
std::string TrimEnd(std::string_view text);
std::string Trim(std::string_view text, std::string_view characters);
std::string TrimStart(std::string_view text, std::string_view characters);
std::string TrimEnd(std::string_view text, std::string_view characters);
/// Empty or only white space.
bool IsBlank(std::string_view text);

bool Contains(std::string_view text, std::string_view part);
std::string ReplaceAll(std::string_view text, std::string_view from, std::string_view to);
/// Widths count code points.
std::string PadLeft(std::string_view text, std::size_t width, char padding = ' ');
std::string PadRight(std::string_view text, std::size_t width, char padding = ' ');

std::string ToUpper(std::string_view text, const Culture& culture = Culture::Invariant());
/// Capitals for the words, leaving markup tags ("<color=#28C600>") as a label reads them.
std::string ToUpperOutsideTags(std::string_view text, const Culture& culture = Culture::Invariant());
std::string ToLower(std::string_view text, const Culture& culture = Culture::Invariant());
/// Each word's first letter in upper case, the rest in lower case.
std::string ToTitleCase(std::string_view text, const Culture& culture = Culture::Invariant());
bool EqualsIgnoreCase(std::string_view left, std::string_view right);
bool StartsWithIgnoreCase(std::string_view text, std::string_view prefix);
bool EndsWithIgnoreCase(std::string_view text, std::string_view suffix);
bool ContainsIgnoreCase(std::string_view text, std::string_view part);
/// Dictionary order ("a" before "B"): negative, zero or positive.
int CompareText(std::string_view left, std::string_view right, const Culture& culture = Culture::Invariant());

/// Malformed sequences become U+FFFD.
std::u32string ToUtf32(std::string_view text);
std::u16string ToUtf16(std::string_view text);
std::string ToUtf8(std::u32string_view text);
std::string ToUtf8(std::u16string_view text);
std::string ToUtf8(char32_t codePoint);
std::size_t CodePointCount(std::string_view text);
/// The text cut to at most that many code points.
std::string Truncate(std::string_view text, std::size_t codePoints);

bool IsLetter(char32_t codePoint);
bool IsDigit(char32_t codePoint);
bool IsUpper(char32_t codePoint);
bool IsLower(char32_t codePoint);
bool IsWhiteSpace(char32_t codePoint);

}  // namespace karvex
