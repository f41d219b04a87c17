#pragma once

#include "game/profilehub/ranking/ranking_list.h"

namespace karvex::pvp {

/// The older arena's list of what the weekly ranking pays: the shared ranking list as it stands.
class MultiplayerRewardsView final : public profilehub::MultiplayerRankingBehavior {};

}  // namespace karvex::pvp
