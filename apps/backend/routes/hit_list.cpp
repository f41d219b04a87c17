// The hit list: the daily and weekly sets of content/backend/hit_list.json, each counted afresh from its set's start.
// The player's state by set: {"id", "progress": {challenge: count}, "claimed": [challenge...], "lastBeat"}. The
// server counts what the game reports (missions, headshots, heart-beats), pushes the new list after each change, and
// adds the experience of each challenge that it completes to the battle pass.

#include "backend/routes/hit_list.h"

#include <algorithm>
#include <cstdint>

#include "backend/routes.h"
#include "backend/routes/battle_pass.h"
#include "backend/routes/wallet.h"
#include "base/date_time.h"
#include "base/strings.h"

namespace karvex::backend {
namespace {

constexpr std::int64_t SecondsPerDay = 86400;
constexpr const char* StateRoute = "metagame.hitListHandler.hitListState";
constexpr const char* XpRoute = "metagame.battlePassHandler.xpAdded";
// Marks the claimable ids that ApplyHitListClaim takes as the hit list's own.
constexpr const char* ClaimPrefix = "hitList:";

bool IsOn(World& world) {
    return world.backendConfig["hitList"]["enabled"].AsBool();
}

JsonValue Rules(World& world) {
    return world.Content("backend/hit_list.json");
}

/// The current set's first second: today's midnight (UTC), or the Monday's.
std::int64_t SetStart(World& world, bool weekly) {
    const std::int64_t now = world.UnixNow();
    // The doubled remainder is never negative, so the result is the midnight before now even for
    // times before 1970.
    const std::int64_t day = now - ((now % SecondsPerDay) + SecondsPerDay) % SecondsPerDay;
    if (!weekly) return day;
    // 1970-01-01 was a Thursday: Monday is three days on.
    const std::int64_t days = day / SecondsPerDay;
    // Day 4, 5 January 1970, was a Monday: day 10, a Sunday, gives 6, and day 11 gives 0 again.
    const std::int64_t sinceMonday = ((days - 4) % 7 + 7) % 7;
    return day - sinceMonday * SecondsPerDay;
}

// The number is the day on which the set starts, so the id changes exactly when the set turns:
// "weekly-11" holds from day 11 to day 17. SetState relies on this to notice a new set.
std::string SetId(World& world, bool weekly) {
    return (weekly ? "weekly-" : "daily-") + std::to_string(SetStart(world, weekly) / SecondsPerDay);
}

const char* SetName(bool weekly) {
    return weekly ? "weekly" : "daily";
}

/// The player's state of the current set, started afresh when the set has turned.
JsonValue SetState(World& world, Player& player, bool weekly) {
    JsonValue& state = player.features["hitList"];
    if (!state.IsObject()) state = JsonValue::Object();
    const std::string id = SetId(world, weekly);
    // A missing set has an empty id and is made here too. Turning replaces the whole set, so its
    // progress and its unclaimed challenges go with it. Callers that change the returned set hand
    // it to StoreSet to keep the change.
    if (state[SetName(weekly)]["id"].AsString() != id) {
        state.Set(
            SetName(weekly),
            JsonValue::Object(
                {{"id", id}, {"progress", JsonValue::Object()}, {"claimed", JsonValue::Array()}, {"lastBeat", 0}}));
    }
    return state[SetName(weekly)];
}

// Each use follows a SetState call, which has made sure that the player's "hitList" is an object.
void StoreSet(Player& player, bool weekly, const JsonValue& set) {
    player.features["hitList"].Set(SetName(weekly), set);
}

bool IsClaimed(const JsonValue& set, const std::string& challengeId) {
    return std::ranges::any_of(set["claimed"].Items(),
                               [&](const JsonValue& id) { return id.AsString() == challengeId; });
}

// The set's id is part of the claim's id, as in "hitList:daily-20000:c1", so the same challenge
// can be claimed again in a later set, while an id from a past set matches nothing.
std::string ClaimableId(const std::string& setId, const std::string& challengeId) {
    return ClaimPrefix + setId + ":" + challengeId;
}

// Joins a challenge's rule with the player's state. The progress shown stops at the target,
// although the stored count may pass it: a heart-beat that takes 595 to 605 of 600 is shown as
// 600.
JsonValue Challenge(const JsonValue& rule, const JsonValue& set, const JsonValue& setRules) {
    const std::string id = rule["id"].AsString();
    JsonValue challenge =
        JsonValue::Object({{"id", id},
                           {"segmentId", setRules["segmentId"]},
                           {"level", rule["level"].AsString()},
                           {"rotation", setRules["rotation"]},
                           {"type", rule["type"]},
                           {"value", rule["value"].AsInt()},
                           {"progress", std::min(set["progress"][id].AsInt(), rule["value"].AsInt())},
                           {"claimed", IsClaimed(set, id)},
                           {"claimableId", ClaimableId(set["id"].AsString(), id)},
                           {"reward", rule["reward"].IsObject() ? rule["reward"] : JsonValue::Object()}});
    if (rule["metadata"].IsObject()) challenge.Set("metadata", rule["metadata"]);
    return challenge;
}

JsonValue SetAnswer(World& world, Player& player, bool weekly) {
    const JsonValue setRules = Rules(world)[SetName(weekly)];
    const JsonValue set = SetState(world, player, weekly);
    JsonValue challenges = JsonValue::Array();
    for (const JsonValue& rule : setRules["challenges"].Items()) challenges.Append(Challenge(rule, set, setRules));
    // The set expires at the first second of the next one: daily set 20000 ends as day 20001
    // begins.
    const std::int64_t length = (weekly ? 7 : 1) * SecondsPerDay;
    return JsonValue::Object(
        {{"id", set["id"]},
         {"segmentId", setRules["segmentId"]},
         {"rotation", setRules["rotation"]},
         {"challenges", challenges},
         {"expire_at", DateTime::FromUnixSeconds(SetStart(world, weekly) + length).ToIsoString()}});
}

JsonValue HitListAnswer(World& world, Player& player) {
    return JsonValue::Object({{"code", "KVX-200"},
                              {"msg", ""},
                              {"hitList", JsonValue::Object({{"daily", SetAnswer(world, player, false)},
                                                             {"weekly", SetAnswer(world, player, true)}})}});
}

/// Adds to every challenge that `counts` picks in both sets; answers the experience of those it completed.
template <class Counts>
int Advance(World& world, Player& player, Counts counts) {
    // The two sets are counted apart, so one report can move a daily and a weekly challenge, and
    // the experience of both is summed.
    int experience = 0;
    for (const bool weekly : {false, true}) {
        JsonValue set = SetState(world, player, weekly);
        JsonValue progress = set["progress"];
        for (const JsonValue& rule : Rules(world)[SetName(weekly)]["challenges"].Items()) {
            const std::string id = rule["id"].AsString();
            const int target = rule["value"].AsInt();
            const int before = progress[id].AsInt();
            // A challenge that has reached its target keeps it until its set turns: a mission failed after five clean
            // wins must not take back a reward that is waiting to be claimed.
            if (before >= target) continue;
            // `counts` answers the new count, not the amount to add, and nullopt for a rule that
            // the report does not concern. An answer of 0 therefore resets the challenge.
            const std::optional<int> after = counts(rule, before);
            if (!after || *after == before) continue;
            progress.Set(id, std::max(0, *after));
            // Experience is earned on crossing the target, not on claiming: going from 4 to 5 of 5
            // pays it, and later reports skip the challenge above, so it is paid once per set.
            if (before < target && *after >= target) experience += rule["reward"]["xpPoints"].AsInt();
        }
        set.Set("progress", progress);
        StoreSet(player, weekly, set);
    }
    return experience;
}

// Call this after Advance has stored the sets, since the pushed list is built from the stored
// state. The list goes out even when no challenge was completed; the battle pass message needs
// experience gained and a non-null answer.
void PushChanges(const Call& call, Player& player, int experience) {
    call.Push(StateRoute, HitListAnswer(call.world, player));
    if (experience <= 0) return;
    const JsonValue xp = AddBattlePassXp(call.world, player, experience);
    if (!xp.IsNull()) call.Push(XpRoute, xp);
}

JsonValue GetHitList(const Call& call) {
    if (!IsOn(call.world)) throw Refusal("KVX-HL-000", "no hit list");
    return HitListAnswer(call.world, call.CurrentPlayer());
}

JsonValue DoHeartBeat(const Call& call) {
    if (!IsOn(call.world)) throw Refusal("KVX-HL-000", "no hit list");
    Player& player = call.CurrentPlayer();
    // The interval is 10 seconds unless configured, and at least 1, which keeps the bounds of the
    // clamp below in order.
    const std::int64_t interval =
        std::max<std::int64_t>(1, call.world.backendConfig["hitList"]["heartBeat"]["timerDelayInSeconds"].AsInt64(10));
    const std::int64_t now = call.world.UnixNow();
    // The last beat is kept in the daily set alone, though the time counts for both sets. A new
    // day starts it at 0, so the day's first beat earns a full interval.
    JsonValue daily = SetState(call.world, player, false);
    // A beat counts the time since the last one, and never more than an interval: a flood of beats earns nothing.
    const std::int64_t last = daily["lastBeat"].AsInt64();
    // With an interval of 10, a beat after 4 seconds counts 4, one after 60 counts 10, and a
    // second beat within the same second, or after the clock went back, counts 0.
    const std::int64_t played = last <= 0 ? interval : std::clamp<std::int64_t>(now - last, 0, interval);
    daily.Set("lastBeat", now);
    // Stored before Advance, which reads the set anew and writes the progress into it; storing
    // this earlier value afterwards would undo that progress.
    StoreSet(player, false, daily);
    const int experience = Advance(call.world, player, [&](const JsonValue& rule, int before) -> std::optional<int> {
        if (rule["type"].AsString() != "timeSpentPlayingInSeconds") return std::nullopt;
        return before + static_cast<int>(played);
    });
    if (played > 0) PushChanges(call, player, experience);
    return JsonValue::Object();
}

JsonValue ReportMissionResult(const Call& call) {
    // With the feature off, the reporting routes answer an empty object instead of refusing as the
    // hit list's own routes do.
    if (!IsOn(call.world)) return JsonValue::Object();
    Player& player = call.CurrentPlayer();
    const std::string missionType = call.body["missionType"].AsString();
    const bool won = call.body["wasSuccessful"].AsBool();
    const int experience = Advance(call.world, player, [&](const JsonValue& rule, int before) -> std::optional<int> {
        const std::string type = rule["type"].AsString();
        // A lost mission puts an unfinished run back to 0, from 3 of 5 for example; the other
        // mission challenges ignore losses.
        if (type == "missionsWithoutFailing") return won ? before + 1 : 0;
        if (type != "completeMission" || !won) return std::nullopt;
        const std::string kind = rule["metadata"]["type"].AsString();
        // A rule without a mission type in its metadata counts any won mission.
        if (!kind.empty() && kind != missionType) return std::nullopt;
        return before + 1;
    });
    PushChanges(call, player, experience);
    return JsonValue::Object();
}

JsonValue NotifyHeadshot(const Call& call) {
    if (!IsOn(call.world)) return JsonValue::Object();
    Player& player = call.CurrentPlayer();
    const int experience = Advance(call.world, player, [&](const JsonValue& rule, int before) -> std::optional<int> {
        if (rule["type"].AsString() != "headShotsInTheCampaign") return std::nullopt;
        return before + 1;
    });
    PushChanges(call, player, experience);
    return JsonValue::Object();
}

}  // namespace

// Answers null for an id without the prefix, and for one that matches no challenge of the two
// current sets, such as yesterday's daily. Otherwise it refuses, or grants the reward and answers
// what was granted.
JsonValue ApplyHitListClaim(const Call& call, Player& player, const std::string& claimableId) {
    if (!claimableId.starts_with(ClaimPrefix)) return {};
    World& world = call.world;
    for (const bool weekly : {false, true}) {
        JsonValue set = SetState(world, player, weekly);
        for (const JsonValue& rule : Rules(world)[SetName(weekly)]["challenges"].Items()) {
            const std::string id = rule["id"].AsString();
            // The id is not taken apart: each current challenge's id is built and compared, so
            // only challenges in the present rules can match.
            if (ClaimableId(set["id"].AsString(), id) != claimableId) continue;
            if (set["progress"][id].AsInt() < rule["value"].AsInt())
                throw Refusal("KVX-HL-001", "that challenge is not completed");
            const std::string level = rule["level"].AsString();
            const bool plus = player.info.premiumPlusExpiry > world.UnixNow();
            // The higher subscription includes the lower one, so its holder may claim "premium"
            // challenges too. Levels other than these two need no subscription.
            const bool premium = plus || player.info.premiumExpiry > world.UnixNow();
            if ((level == "premium" && !premium) || (level == "premiumPlus" && !plus))
                throw Refusal("KVX-HL-003", "that challenge needs a subscription");
            // This comes after the other checks, so an attempt refused for progress or
            // subscription does not reach the claims record and can be repeated later. That record
            // is asked only when the player's own set does not show the claim.
            if (IsClaimed(set, id) || !world.claims.Claim(player.info.userId, claimableId, world.UnixNow()))
                throw Refusal("KVX-HL-002", "that challenge is claimed already");
            JsonValue claimed = set["claimed"];
            claimed.Append(id);
            set.Set("claimed", claimed);
            // The claim is stored before the list is pushed below, so the game sees the challenge
            // as claimed.
            StoreSet(player, weekly, set);
            const JsonValue reward = rule["reward"];
            Grant(player, reward);
            // The reward lists bare ids, while the answer wraps each weapon and gear in an object
            // with an "id".
            JsonValue weapons = JsonValue::Array();
            for (const JsonValue& weapon : reward["weapons"].Items())
                weapons.Append(JsonValue::Object({{"id", weapon}}));
            JsonValue gears = JsonValue::Array();
            for (const JsonValue& gear : reward["gears"].Items()) gears.Append(JsonValue::Object({{"id", gear}}));
            call.Push(StateRoute, HitListAnswer(world, player));
            return JsonValue::Object(
                {{"gold", reward["gold"].AsInt64()},
                 {"gems", reward["gems"].AsInt()},
                 {"tokens", reward["tokens"].AsInt()},
                 {"weapons", weapons},
                 {"gears", gears},
                 {"currencies",
                  reward["genericCurrencies"].IsObject() ? reward["genericCurrencies"] : JsonValue::Object()}});
        }
    }
    return {};
}

KARVEX_ROUTE("metagame.hitListHandler.getHitList", GetHitList);
KARVEX_ROUTE("metagame.hitListHandler.doHeartBeat", DoHeartBeat);
KARVEX_ROUTE("metagame.missionReporterHandler.reportMissionResult", ReportMissionResult);
KARVEX_ROUTE("metagame.missionReporterHandler.notifyHeadshot", NotifyHeadshot);

}  // namespace karvex::backend
