// Level-up rewards, from the game's own table of experience levels.

#include <cmath>

#include "backend/routes.h"
#include "backend/routes/claims.h"
#include "backend/routes/wallet.h"

namespace karvex::backend {
namespace {

/// A curve given as [x, y] points joined by straight lines, level beyond its ends.
float Evaluate(const JsonValue& curve, float x) {
    JsonValue left = curve.At(0);
    for (const JsonValue& right : curve.Items()) {
        const float leftX = left.At(0).AsFloat();
        const float rightX = right.At(0).AsFloat();
        if (x > leftX && x < rightX)
            return std::lerp(left.At(1).AsFloat(), right.At(1).AsFloat(), (x - leftX) / (rightX - leftX));
        if (x >= rightX) left = right;
    }
    return left.At(1).AsFloat();
}

/// The gems and tokens for leaving that level; the game counts the rest itself.
JsonValue RewardFor(const JsonValue& table, int level) {
    JsonValue rewards = table["xpLevelsAuto"]["initialRewards"];
    float multiplier = Evaluate(table["xpLevelsAuto"]["rewardsMultiplierCurve"], static_cast<float>(level));
    for (const JsonValue& listed : table["xpLevels"].Items()) {
        if (listed["level"].AsInt() != level) continue;
        rewards = listed["levelUpRewards"];
        multiplier = 1;
    }
    const auto amount = [&](const char* name) { return std::lrint(rewards[name].AsFloat() * multiplier); };
    return JsonValue::Object({{"gems", amount("hardCurrency")}, {"tokens", amount("pvpCurrency")}});
}

/// Each level is rewarded once, however often it is reported.
JsonValue LevelUp(const Call& call) {
    Player& player = call.CurrentPlayer();
    const JsonValue table = call.world.Content("resources/profile/XPLevels.json");
    const int level = call.body["level"].AsInt();
    if (level > table["maxXPLevel"].AsInt()) throw Refusal("KVX-400", "no such level");
    for (; player.info.xpLevel < level; ++player.info.xpLevel) {
        Grant(player, RewardFor(table, player.info.xpLevel));
        RecordGrant(call.world, player, "levelUp:level" + std::to_string(player.info.xpLevel + 1));
    }
    return JsonValue::Object({{"gems", player.info.gems}});
}

KARVEX_ROUTE("metagame.playerHandler.levelUp", LevelUp);

}  // namespace
}  // namespace karvex::backend
