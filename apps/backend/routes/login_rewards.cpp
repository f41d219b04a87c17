// Login rewards: tracks of days from content/backend/login_rewards.json. The first check-in of each day of the
// stand-in's clock checks the next day of every open track in; a checked-in day is claimed once by "<track>:<day>".
// A track whose days are all claimed or missed starts again at the next day's check-in. On a track that the content
// makes "missable", each day of the clock that passed without a check-in costs the track its next day, which is then
// missed for good. Nothing is checked in while the section "loginRewards" is off, nor before the player has completed
// the content's "minimumLevelRequirement": until then a check-in answers no track, only that requirement, and no day
// of any track is reached.

#include "backend/routes/login_rewards.h"

#include <cstdint>
#include <utility>

#include "backend/routes.h"
#include "backend/routes/claims.h"
#include "backend/routes/iap.h"
#include "backend/routes/wallet.h"

namespace karvex::backend {
namespace {

constexpr std::int64_t SecondsPerDay = 86400;
constexpr int ToDue = 0;
constexpr int CheckedIn = 1;
constexpr int Missed = 2;
constexpr int Claimed = 3;

JsonValue Tracks(World& world) {
    return world.Content("backend/login_rewards.json")["tracks"];
}

/// The mission that opens login rewards, as the game names it to the player: "region" its city and "level" its number
/// among the city's primary missions, both counted from 1; none when the content sets none.
JsonValue Requirement(World& world) {
    const JsonValue requirement = world.Content("backend/login_rewards.json")["minimumLevelRequirement"];
    if (!requirement.IsObject() || (requirement["region"].AsInt() < 1 && requirement["level"].AsInt() < 1))
        return JsonValue();
    return JsonValue::Object({{"region", requirement["region"].AsInt()}, {"level", requirement["level"].AsInt()}});
}

/// Whether the player's last reported campaign has the required mission behind it: a later region is reached, or in
/// that region the top primary mission comes after it. The game counts its regions and missions from 0 and reports as
/// the top mission the first one not yet won, so mission N of a city is won once the top is numbered N or more. A
/// player who never reported the campaign has won nothing in it.
bool HasCompleted(const Player& player, const JsonValue& requirement) {
    const JsonValue* campaign = player.features.Find("campaign");
    if (!campaign || !campaign->IsObject()) return false;
    const std::int64_t city = (*campaign)["topRegion"].AsInt64(-1) + 1;
    const std::int64_t region = requirement["region"].AsInt64();
    if (city != region) return city > region;
    return (*campaign)["topPrimary"].AsInt64(-1) >= requirement["level"].AsInt64();
}

/// By track id: {"lastDay", "checkedIn" (days reached, checked in or missed), "claimed" and "missed" (their numbers
/// from 0), "cycle"}.
JsonValue& State(Player& player) {
    JsonValue& state = player.features["loginRewards"];
    if (!state.IsObject()) state = JsonValue::Object();
    return state;
}

bool Holds(const JsonValue& days, int day) {
    for (const JsonValue& each : days.Items()) {
        if (each.AsInt() == day) return true;
    }
    return false;
}

bool IsClaimed(const JsonValue& track, int day) {
    return Holds(track["claimed"], day);
}

bool IsMissed(const JsonValue& track, int day) {
    return Holds(track["missed"], day);
}

std::string ClaimId(const JsonValue& rules, const JsonValue& track, int day) {
    return rules["id"].AsString() + "-" + std::to_string(track["cycle"].AsInt()) + ":" + std::to_string(day);
}

JsonValue RewardOf(const JsonValue& day) {
    JsonValue reward = JsonValue::Object();
    for (const char* part : {"currency", "weaponIds", "gearIds", "genericCurrencies"}) {
        if (day.Contains(part)) reward.Set(part, day[part]);
    }
    if (!reward.Contains("currency")) reward.Set("currency", JsonValue::Object());
    return reward;
}

/// A day as a reward description: its currencies by their own names, its items by id.
JsonValue DayReward(const JsonValue& day) {
    JsonValue reward = JsonValue::Object();
    const JsonValue currency = day["currency"];
    for (const char* part : {"gold", "gems", "tokens"}) {
        if (currency.Contains(part)) reward.Set(part, currency[part]);
    }
    for (const auto& [part, key] : {std::pair("gearIds", "gears"), std::pair("weaponIds", "weapons"),
                                    std::pair("genericCurrencies", "currencies")}) {
        if (day.Contains(part)) reward.Set(key, day[part]);
    }
    return reward;
}

/// A track that the content locks stays so until the player buys its unlock.
bool IsLocked(const JsonValue& rules, const JsonValue& track) {
    return rules["locked"].AsBool() && !track["unlocked"].AsBool();
}

/// Moves the track to today: the next day checked in, once a day, unless the track is locked.
void CheckIn(JsonValue& state, const JsonValue& rules, std::int64_t today) {
    const std::string id = rules["id"].AsString();
    JsonValue track =
        state[id].IsObject()
            ? state[id]
            : JsonValue::Object({{"lastDay", -1}, {"checkedIn", 0}, {"claimed", JsonValue::Array()}, {"cycle", 1}});
    const int days = static_cast<int>(rules["days"].Size());
    if (!IsLocked(rules, track) && track["lastDay"].AsInt64() != today && days > 0) {
        const auto finished = [&] {
            return track["checkedIn"].AsInt() >= days &&
                   static_cast<int>(track["claimed"].Size() + track["missed"].Size()) >= days;
        };
        const auto startAgain = [&] {
            track.Set("cycle", track["cycle"].AsInt() + 1);
            track.Set("checkedIn", 0);
            track.Set("claimed", JsonValue::Array());
            track.Set("missed", JsonValue::Array());
        };
        // The days between the last check-in and today, each of which missed the track's next day.
        const std::int64_t lastDay = track["lastDay"].AsInt64();
        std::int64_t skipped =
            rules["missable"].AsBool() && lastDay >= 0 && today > lastDay + 1 ? today - lastDay - 1 : 0;
        for (; skipped > 0; --skipped) {
            if (finished()) startAgain();
            const int next = track["checkedIn"].AsInt();
            if (next >= days) break;
            JsonValue missed = track["missed"].IsArray() ? track["missed"] : JsonValue::Array();
            missed.Append(next);
            track.Set("missed", missed);
            track.Set("checkedIn", next + 1);
        }
        if (finished()) startAgain();
        if (track["checkedIn"].AsInt() < days) track.Set("checkedIn", track["checkedIn"].AsInt() + 1);
        track.Set("lastDay", today);
    }
    state.Set(id, track);
}

/// Unix seconds; 0 for a track without an end. A track that the content makes "lastsItsDays" ends, once unlocked and
/// started, at the midnight after its last day: on a missable track each day of the clock is one of its days.
std::int64_t EndDate(const JsonValue& rules, const JsonValue& track, std::int64_t today) {
    if (rules.Contains("endDate")) return rules["endDate"].AsInt64();
    const std::int64_t days = static_cast<std::int64_t>(rules["days"].Size());
    const std::int64_t reached = track["checkedIn"].AsInt64();
    if (!rules["lastsItsDays"].AsBool() || IsLocked(rules, track) || reached <= 0) return 0;
    return (today - reached + 1 + days) * SecondsPerDay;
}

JsonValue Checkin(const Call& call) {
    Player& player = call.CurrentPlayer();
    // Off unless the section "loginRewards" switches it on: the program does so, an embedded stand-in does not.
    if (!call.world.backendConfig["loginRewards"]["enabled"].AsBool())
        return JsonValue::Object({{"playerTracks", JsonValue::Array()}});
    // The tracks wait for the required mission: none is sent and no day is reached, so nothing opens over the
    // tutorial's first steps, and the home screen's card shows which mission opens them.
    const JsonValue requirement = Requirement(call.world);
    if (!requirement.IsNull() && !HasCompleted(player, requirement))
        return JsonValue::Object({{"playerTracks", JsonValue::Array()}, {"minimumLevelRequirement", requirement}});
    JsonValue& state = State(player);
    const std::int64_t today = call.world.UnixNow() / SecondsPerDay;
    JsonValue tracks = JsonValue::Array();
    for (const JsonValue& rules : Tracks(call.world).Items()) {
        CheckIn(state, rules, today);
        const JsonValue track = state[rules["id"].AsString()];
        JsonValue days = JsonValue::Array();
        int index = 0;
        for (const JsonValue& day : rules["days"].Items()) {
            const int status = IsClaimed(track, index)              ? Claimed
                               : IsMissed(track, index)             ? Missed
                               : index < track["checkedIn"].AsInt() ? CheckedIn
                                                                    : ToDue;
            days.Append(JsonValue::Object(
                {{"claimableId", ClaimId(rules, track, index)}, {"reward", DayReward(day)}, {"status", status}}));
            ++index;
        }
        JsonValue entry =
            JsonValue::Object({{"id", rules["id"].AsString() + "-" + std::to_string(track["cycle"].AsInt())},
                               {"type", rules["type"]},
                               {"localizationKey", rules["localizationKey"]},
                               {"isLocked", IsLocked(rules, track)},
                               {"rewards", days},
                               {"endDate", EndDate(rules, track, today)}});
        if (rules.Contains("lockedTrackProductID")) entry.Set("lockedTrackProductID", rules["lockedTrackProductID"]);
        if (rules.Contains("instantReward")) entry.Set("instantReward", RewardOf(rules["instantReward"]));
        tracks.Append(entry);
    }
    return JsonValue::Object({{"playerTracks", tracks}});
}

}  // namespace

JsonValue ApplyLoginRewardClaim(World& world, Player& player, const std::string& claimableId) {
    JsonValue& state = State(player);
    for (const JsonValue& rules : Tracks(world).Items()) {
        const std::string id = rules["id"].AsString();
        JsonValue track = state[id];
        if (!track.IsObject()) continue;
        int index = 0;
        for (const JsonValue& day : rules["days"].Items()) {
            if (ClaimId(rules, track, index) == claimableId) {
                if (IsLocked(rules, track) || index >= track["checkedIn"].AsInt())
                    throw Refusal("KVX-CLM-001", "that day is not checked in");
                if (IsClaimed(track, index)) throw Refusal("KVX-CLM-002", "that day is claimed already");
                if (IsMissed(track, index)) throw Refusal("KVX-CLM-003", "that day was missed");
                JsonValue claimed = track["claimed"];
                claimed.Append(index);
                track.Set("claimed", claimed);
                state.Set(id, track);
                RecordGrant(world, player,
                            "loginRewards:" + id + "-" + std::to_string(track["cycle"].AsInt()) + ":day" +
                                std::to_string(index));
                const JsonValue currency = day["currency"];
                JsonValue weapons = JsonValue::Array();
                for (const JsonValue& weapon : day["weaponIds"].Items())
                    weapons.Append(JsonValue::Object({{"id", weapon}}));
                JsonValue gears = JsonValue::Array();
                for (const JsonValue& gear : day["gearIds"].Items()) gears.Append(JsonValue::Object({{"id", gear}}));
                Grant(player, JsonValue::Object({{"gold", currency["gold"].AsInt64()},
                                                 {"gems", currency["gems"].AsInt()},
                                                 {"tokens", currency["tokens"].AsInt()},
                                                 {"weapons", day["weaponIds"]},
                                                 {"gears", day["gearIds"]},
                                                 {"genericCurrencies", day["genericCurrencies"]}}));
                return JsonValue::Object({{"gold", currency["gold"].AsInt64()},
                                          {"gems", currency["gems"].AsInt()},
                                          {"tokens", currency["tokens"].AsInt()},
                                          {"weapons", weapons},
                                          {"gears", gears},
                                          {"currencies", day["genericCurrencies"].IsObject() ? day["genericCurrencies"]
                                                                                             : JsonValue::Object()}});
            }
            ++index;
        }
    }
    return {};
}

/// The purchase of the daily diamonds delivery unlocks the first locked track that sells an instant reward, and
/// grants that reward, once; its days are then checked in as the others'.
JsonValue UnlockLockedTrack(const Call& call, Player& player, const RedeemOrder&) {
    JsonValue& state = State(player);
    for (const JsonValue& rules : Tracks(call.world).Items()) {
        const std::string id = rules["id"].AsString();
        const JsonValue track = state[id].IsObject() ? state[id] : JsonValue::Object();
        if (!IsLocked(rules, track) || !rules.Contains("instantReward")) continue;
        JsonValue unlocked = track;
        if (!unlocked.Contains("cycle"))
            unlocked =
                JsonValue::Object({{"lastDay", -1}, {"checkedIn", 0}, {"claimed", JsonValue::Array()}, {"cycle", 1}});
        state.Set(id, unlocked.Set("unlocked", true));
        return rules["instantReward"]["currency"].IsObject() ? rules["instantReward"]["currency"] : JsonValue::Object();
    }
    throw Refusal("KVX-409", "no locked track to unlock");
}

KARVEX_REDEEM_GRANT("LoginRewards", UnlockLockedTrack);
KARVEX_ROUTE("metagame.loginRewards.checkin", Checkin);

}  // namespace karvex::backend
