#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "base/enum.h"
#include "framework/core/logging/tag_logger.h"

namespace karvex::pvp {
class IRankingSpriteProvider;
}

namespace karvex::liveevents {

/// What the leaderboard and the contributions views take when the event screen makes them: the screen's logger, the
/// event's localization key and the medals of the positions. The two views' records hold the same three fields, so
/// both are this one (`LeaderboardView::ViewInfo`, `ContributionsView::ViewInfo`).
struct RankingViewInfo {
    core::TagLogger Logger;
    std::string LocalizationKey;
    std::shared_ptr<const pvp::IRankingSpriteProvider> RankingSpriteProvider;
};

/// How a ranking's or a contribution's row writes its points: in plain decimal, or in the big-number format.
KARVEX_ENUM(ScoreFormatting, None, Formatted);
/// Whether the names of those lists' columns stand as the texts give them or in upper case.
KARVEX_ENUM(HeaderTextFormatting, None, Uppercase);

std::string FormatScore(ScoreFormatting formatting, std::int64_t score);
std::string FormatHeaderText(HeaderTextFormatting formatting, const std::string& text);

}  // namespace karvex::liveevents
