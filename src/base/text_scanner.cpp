/*
 * Reads text from front to back by shortening the view of what is left. The larger readers build
 * on Take, Skip and TakeUntil, and input that does not fit goes to Fail.
 */
#include "base/text_scanner.h"

#include "base/time_span.h"

namespace karvex {

char TextScanner::Take() {
    const char character = Peek();
    if (!AtEnd()) _rest.remove_prefix(1);
    return character;
}

// All or nothing: on a mismatch the position stays, so a caller can try another text.
bool TextScanner::Skip(std::string_view text) {
    if (!_rest.starts_with(text)) return false;
    _rest.remove_prefix(text.size());
    return true;
}

int TextScanner::SkipAll(char character) {
    int count = 0;
    while (Skip({&character, 1})) ++count;
    return count;
}

void TextScanner::Expect(std::string_view text) {
    if (!Skip(text)) Fail();
}

// Leaves the stopping character unread, and takes all the rest when there is none.
std::string_view TextScanner::TakeUntil(std::string_view characters) {
    const std::string_view taken = _rest.substr(0, _rest.find_first_of(characters));
    _rest.remove_prefix(taken.size());
    return taken;
}

// Stops at maximumDigits even if more follow: "2024" with a maximum of 2 gives 20 and leaves "24".
int TextScanner::Number(int minimumDigits, int maximumDigits) {
    int value = 0;
    int digits = 0;
    for (; digits < maximumDigits && AtDigit(); ++digits) value = value * 10 + (Take() - '0');
    if (digits < minimumDigits) Fail();
    return value;
}

std::int64_t TextScanner::FractionTicks(int minimumDigits) {
    std::int64_t ticks = 0;
    int digits = 0;
    // Each digit is worth a tenth of the one before, so "5" and "50" give the same ticks. Once
    // unit reaches 0, further digits are consumed but add nothing.
    for (std::int64_t unit = TimeSpan::TicksPerSecond / 10; AtDigit(); unit /= 10, ++digits) {
        ticks += unit * (Take() - '0');
    }
    if (digits < minimumDigits) Fail();
    return ticks;
}

std::string TextScanner::PatternLiteral() {
    const char first = Take();
    if (first == '\\' && !AtEnd()) return {Take()};
    if (first != '\'' && first != '"') return {first};
    const std::string quoted(TakeUntil({&first, 1}));
    // Drops the closing quote; if the quote was never closed, nothing is left to drop.
    Take();
    return quoted;
}

}  // namespace karvex
