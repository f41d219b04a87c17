#pragma once

#include <memory>
#include <string>

#include "framework/core/logging/tag_logger.h"

namespace karvex::pvp {
class IRankingSpriteProvider;
}

namespace karvex::liveevents {

/// What the leaderboard and the contributions views take when the event screen makes them: the screen's logger, the
/// event's localization key and the medals of the positions, which the screen makes once for both.
struct RankingViewInfo {
    core::TagLogger Logger;
    std::string LocalizationKey;
    std::shared_ptr<const pvp::IRankingSpriteProvider> RankingSpriteProvider;
};

}  // namespace karvex::liveevents
