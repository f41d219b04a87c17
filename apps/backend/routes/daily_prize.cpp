#include <algorithm>
#include <cstdint>

#include "backend/routes.h"

namespace karvex::backend {
namespace {

constexpr std::int64_t SecondsPerDay = 86400;

/// The streak is counted by the days of the stand-in's clock: one grant a day, the next day's prize the day after,
/// and a missed day starts it again. The player's state: {"day", "nextPrizeIndex", "mostAdvancedPrizeIndex"}.
JsonValue GetCurrentData(const Call& call) {
    Player& player = call.CurrentPlayer();
    const JsonValue section = call.world.backendConfig["progressiveDailyPrize"];
    const JsonValue config = section.IsObject() ? section : call.world.Content("backend/progressive_daily_prize.json");
    const int days = static_cast<int>(config["prizeProgressionMultiplier"].Size());
    JsonValue& state = player.features["progressiveDailyPrize"];
    const std::int64_t today = call.world.UnixNow() / SecondsPerDay;
    bool shouldRedeem = false;
    if (config["enabled"].AsBool() && days > 0) {
        if (!state.IsObject()) {
            state = JsonValue::Object({{"day", today}, {"nextPrizeIndex", 0}, {"mostAdvancedPrizeIndex", 0}});
            shouldRedeem = true;
        } else if (const std::int64_t last = state["day"].AsInt64(); last != today) {
            const int next = last == today - 1 ? (state["nextPrizeIndex"].AsInt() + 1) % days : 0;
            state.Set("day", today);
            state.Set("nextPrizeIndex", next);
            state.Set("mostAdvancedPrizeIndex", std::max(next, state["mostAdvancedPrizeIndex"].AsInt()));
            shouldRedeem = true;
        }
    }
    return JsonValue::Object({{"progressiveDailyPrize", config},
                              {"nextPrizeIndex", state["nextPrizeIndex"].AsInt()},
                              {"mostAdvancedPrizeIndex", state["mostAdvancedPrizeIndex"].AsInt()},
                              {"shouldRedeem", shouldRedeem}});
}

KARVEX_ROUTE("metagame.progressiveDailyPrizeHandler.getCurrentData", GetCurrentData);

}  // namespace
}  // namespace karvex::backend
