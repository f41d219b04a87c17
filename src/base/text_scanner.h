#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace karvex {

/// Reads a text from left to right. After the first thing that was expected and missing, it has failed for good.
class TextScanner {
public:
    explicit TextScanner(std::string_view text) : _rest(text) {}

    bool AtEnd() const { return _rest.empty(); }
    /// Whether the whole text was read and nothing was missing.
    bool Succeeded() const { return !_failed && AtEnd(); }
    bool Failed() const { return _failed; }
    void Fail() { _failed = true; }

    /// The next character, or '\0' at the end.
    char Peek() const { return AtEnd() ? '\0' : _rest.front(); }
    bool AtDigit() const { return Peek() >= '0' && Peek() <= '9'; }
    char Take();
    /// Takes the text if it comes next.
    bool Skip(std::string_view text);
    /// Takes every repetition of the character that comes next, and answers how many there were.
    int SkipAll(char character);
    void Expect(std::string_view text);
    /// Takes what precedes the first of the characters, or else all that is left.
    std::string_view TakeUntil(std::string_view characters);

    /// Expects a decimal number of that many digits (9 at most).
    int Number(int minimumDigits = 1, int maximumDigits = 9);
    /// Takes the digits of a fraction of a second, and answers it in ticks.
    std::int64_t FractionTicks(int minimumDigits = 1);
    /// Takes one literal of a format pattern: a quoted text, an escaped character or a plain one.
    std::string PatternLiteral();

private:
    std::string_view _rest;
    bool _failed = false;
};

}  // namespace karvex
