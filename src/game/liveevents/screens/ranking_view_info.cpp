/*
 * Turns scores and column headings into display text, each by a stateless choice on the formatting
 * value passed in.
 */
#include "game/liveevents/screens/ranking_view_info.h"

#include "base/strings.h"
#include "framework/core/utils/big_numbers.h"

namespace karvex::liveevents {

std::string FormatScore(ScoreFormatting formatting, std::int64_t score) {
    // Any value but Formatted falls back to plain decimal, so 1234567 stays "1234567" and
    // negatives keep their minus sign.
    return formatting == ScoreFormatting::Formatted ? core::FormattedString(score) : std::to_string(score);
}

std::string FormatHeaderText(HeaderTextFormatting formatting, const std::string& text) {
    return formatting == HeaderTextFormatting::Uppercase ? ToUpper(text) : text;
}

}  // namespace karvex::liveevents
