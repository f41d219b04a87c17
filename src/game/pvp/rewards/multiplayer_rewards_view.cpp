/*
 * Sets up the rewards view as a component; its behaviour is all inherited from
 * `MultiplayerRankingBehavior`.
 */
#include "game/pvp/rewards/multiplayer_rewards_view.h"

namespace karvex::pvp {

KARVEX_COMPONENT(MultiplayerRewardsView);

}  // namespace karvex::pvp
