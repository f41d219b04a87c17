// The rewarded videos' limits and the ad offers' settings. Each player's watches are kept in features["ads"]:
// {"day": the UTC day of "today", "today": watched that day, "total": watched ever, "byAction": {action: count}}.
// The limits and settings are the section "ads" of the stand-in's configuration, or content/backend/ads.json.
#include <string>

#include "backend/routes.h"

namespace karvex::backend {
namespace {

// Limits how many rewarded videos a player may report and serves the settings of the ad offers.
// Each watched route is a thin handler made by a macro that passes its own name to Watched, which
// checks the limits, counts the video and tells whether another may follow. StateOf must be the
// way to the player's counts, since it also starts the new day. No reward is granted here; only
// the counting is done.
constexpr std::int64_t SecondsPerDay = 86400;

// The section replaces the content file as a whole. The two are not merged, so a section that
// names only one limit leaves the others without a value.
JsonValue Config(const Call& call) {
    const JsonValue section = call.world.backendConfig["ads"];
    return section.IsObject() ? section : call.world.Content("backend/ads.json");
}

// Refuses a session that is not authenticated, through CurrentPlayer. Even a mere question may
// write here, because a new day clears "today"; "total" and "byAction" carry on.
JsonValue& StateOf(const Call& call) {
    JsonValue& state = call.CurrentPlayer().features["ads"];
    if (!state.IsObject()) {
        state = JsonValue::Object({{"day", 0}, {"today", 0}, {"total", 0}, {"byAction", JsonValue::Object()}});
    }
    // Whole days since the epoch, so the limit renews at midnight UTC: 172799 gives day 1 and
    // 172800 gives day 2.
    const std::int64_t today = call.world.UnixNow() / SecondsPerDay;
    // Compares for difference, not for a later day, so a clock moved backwards also starts a fresh
    // count.
    if (state["day"].AsInt() != today) state.Set("day", today).Set("today", 0);
    return state;
}

// A limit of zero or less means that there is none.
bool LifeTimeLimitReached(const JsonValue& state, const JsonValue& config) {
    const std::int64_t limit = config["lifeTimeLimit"].AsInt();
    return limit > 0 && state["total"].AsInt() >= limit;
}

// Unlike the lifetime limit, a daily limit of zero allows no video at all.
bool MayWatch(const JsonValue& state, const JsonValue& config) {
    return !LifeTimeLimitReached(state, config) && state["today"].AsInt() < config["dailyLimit"].AsInt();
}

JsonValue CanWatchVideo(const Call& call) {
    const JsonValue config = Config(call);
    const JsonValue& state = StateOf(call);
    return JsonValue::Object(
        {{"canWatch", MayWatch(state, config)}, {"hasReachedLifeTimeLimit", LifeTimeLimitReached(state, config)}});
}

/// A watched video counts only while the limits allow one; a report past them is refused.
JsonValue Watched(const Call& call, const std::string& action) {
    const JsonValue config = Config(call);
    JsonValue& state = StateOf(call);
    // Checked before anything is counted, so a refused report leaves the counts alone. With a
    // daily limit of 5 and 4 watched, this report passes, "today" becomes 5 and canWatchNext is
    // false.
    if (!MayWatch(state, config)) throw Refusal("KVX-429", "no more rewarded videos for now");
    JsonValue byAction = state["byAction"];
    byAction.Set(action, byAction[action].AsInt() + 1);
    state.Set("today", state["today"].AsInt() + 1).Set("total", state["total"].AsInt() + 1).Set("byAction", byAction);
    return JsonValue::Object(
        {{"canWatchNext", MayWatch(state, config)}, {"hasReachedLifeTimeLimit", LifeTimeLimitReached(state, config)}});
}

// Makes one handler per action, since a route is a plain function pointer and cannot carry the
// action's name. The action serves as the route's last part and as the key in "byAction", so
// renaming one changes both.
#define KARVEX_WATCHED_ROUTE(action)               \
    JsonValue Watched_##action(const Call& call) { \
        return Watched(call, #action);             \
    }                                              \
    KARVEX_ROUTE("metagame.adsHandler." #action, Watched_##action)

KARVEX_WATCHED_ROUTE(watchedFreeDiamondVideo);
KARVEX_WATCHED_ROUTE(watchedBonusPopupSoftVideo);
KARVEX_WATCHED_ROUTE(watchedBonusPopupHardVideo);
KARVEX_WATCHED_ROUTE(watchedDefaultEnergyVideo);
KARVEX_WATCHED_ROUTE(watchedDiamondGiftOnZivazAruEnergyPopup);
KARVEX_WATCHED_ROUTE(watchedDiamondGiftOnPvpEnergyPopup);
KARVEX_WATCHED_ROUTE(watchedDoubleSoftRewardVideo);
KARVEX_WATCHED_ROUTE(watchedStartShootChallenge);
KARVEX_ROUTE("metagame.adsHandler.canWatchVideo", CanWatchVideo);

JsonValue GetVideoBonusProbability(const Call& call) {
    // Called only for its refusal of sessions that are not authenticated; the settings are the
    // same for every player.
    call.CurrentPlayer();
    return Config(call)["videoBonus"];
}

JsonValue GetFinishLevelRewardProbability(const Call& call) {
    call.CurrentPlayer();
    return Config(call)["finishLevelReward"];
}

JsonValue GetSkipMissionAdConfig(const Call& call) {
    call.CurrentPlayer();
    return Config(call)["skipMission"];
}

KARVEX_ROUTE("metagame.adOffersHandler.getVideoBonusProbability", GetVideoBonusProbability);
KARVEX_ROUTE("metagame.adOffersHandler.getFinishLevelRewardProbability", GetFinishLevelRewardProbability);
KARVEX_ROUTE("metagame.adOffersHandler.getSkipMissionAdConfig", GetSkipMissionAdConfig);

}  // namespace
}  // namespace karvex::backend
