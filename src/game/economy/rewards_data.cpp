/*
 * Applies the asset macro to a type whose described data is one reward.
 */
#include "game/economy/rewards_data.h"

namespace karvex::economy {

KARVEX_ASSET(RewardsData);

}
