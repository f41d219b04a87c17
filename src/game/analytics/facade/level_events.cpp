/*
 * Reports the life of a level, from start to win, loss and first completion, along with the
 * progression between wins, running out of energy and the end of a session. The public methods
 * sort levels into those of a region and those of time-limited events and pass them to the helpers
 * above. Preferences carry the state between calls: attempts, marks for what has been sent, and
 * the "PP" markers. These run in a cycle, in which LogPPStatus reports a win and resets them, play
 * and purchases fill them, and LogPPSolution reports them at the next level begun for the first
 * time.
 */
#include <fmt/core.h>

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/device/preferences.h"
#include "framework/core/time/trusted_clock.h"
#include "game/analytics/analytics.h"
#include "game/analytics/attribution_events.h"
#include "game/analytics/facade/game_state.h"
#include "game/app/app.h"
#include "game/campaign/model/level_data.h"
#include "game/campaign/model/level_list.h"
#include "game/campaign/model/region_data.h"
#include "game/profile/profile.h"
#include "game/store/order.h"
#include "game/store/store.h"
#include "game/weapons/model/weapon_data.h"

namespace karvex::analytics {
namespace {

// One counter serves every one-time level event that carries a "LevelOrder", so the numbers show
// the order across all of them.
constexpr std::string_view LevelOrderKey = "levelOrder";

/// The level's number in three digits, and its region and type: "012" and "3_N".
struct LevelNames {
    std::string number;
    std::string regionAndType;

    explicit LevelNames(const campaign::LevelData& level) {
        const std::string code = Analytics::GetLevelCode(level);
        // The region and type can hold an underscore of their own, so the code is split at the
        // last one: "3_N_012" gives "3_N" and "012". GetLevelCode always writes one before the
        // number, so the search succeeds.
        const std::size_t split = code.rfind('_');
        regionAndType = code.substr(0, split);
        number = code.substr(split + 1);
    }
};

std::string Key(std::string_view prefix, std::string_view name) {
    // No separator is added, so a prefix has to bring its own.
    return fmt::format("{}{}", prefix, name);
}

int NextLevelOrder() {
    const int order = Preferences::GetInt(LevelOrderKey);
    // The value from before the raise is returned: a stored 4 gives 4 and leaves 5. Every call
    // uses up a number, so callers ask only once they are sure to send.
    Preferences::SetInt(LevelOrderKey, order + 1);
    return order;
}

Parameters OneTimeExtras(const LevelNames& names) {
    const std::string weapon = Analytics::SelectedWeaponText();
    // Number and weapon are also sent joined in one value, such as "012_Rifle_007_302", beside the
    // separate ones.
    return {{"LevelNumber_Weapon", names.number + "_" + weapon}, {"Weapon", weapon}, {"LevelDesc", names.number}};
}

// Sends the event once for each prefix and number. For the levels that come here the number is the
// win count, so starting one again before it is won sends nothing more. The extras are taken by
// value, and the order added below does not reach the caller's copy.
void SendRepetitionAnalytics(const LevelNames& names, Parameters extras, std::string_view prefix) {
    const std::string done = Key(prefix, names.number);
    if (Preferences::GetInt(done) != 0) return;
    extras["LevelOrder"] = NextLevelOrder();
    Analytics::LogOneTimeEvent("StartLevel_" + names.regionAndType, {{"LevelDesc", names.number}}, extras);
    // The mark is set after the event has been logged and is saved at once, so that it outlasts
    // the session.
    Preferences::SetInt(done, 1);
    Preferences::Save();
}

bool IsPlayedAgainAndAgain(const campaign::LevelData& level) {
    // Daily levels are left out, although their number is a win count too; they follow the path of
    // ordinary levels, with attempts counted by their id.
    return level.IsRepetition() || level.IsTimeEvent() || level.IsTournament();
}

// Describes how the player got from the last win to this level. LogPPStatus raises the flag and
// this lowers it, so each win is followed by at most one report.
void LogPPSolution(const campaign::LevelData& level) {
    if (Preferences::GetInt("CanLogPPSolution") == 0) return;
    Preferences::SetInt("CanLogPPSolution", 0);
    // Energy kept at the last win that already covers this level means that the player had no need
    // to wait or refill: 20 kept against a cost of 5 turns "Waited" or "Refill" into "None".
    if (Preferences::GetInt("PPOldEnergy") >= level.EnergyCost()) Preferences::SetString("PPEnergy", "None");

    Parameters parameters{{"LevelStarted", Analytics::GetLevelCode(level)},
                          {"PrevLevelWon", Preferences::GetString("PPPrevLevelWon")},
                          {"Energy", Preferences::GetString("PPEnergy")},
                          {"Delivery", Preferences::GetString("PPDelivery")}};
    if (App::IsValid() && App::User().SelectedWeapon()) {
        parameters["NewWeapon"] = Preferences::GetString("PPNewWeapons");
        // The stored list ends with a comma or is empty, so the current weapon follows as its last
        // entry.
        parameters["Upgrades"] = Preferences::GetString("PPUpgrades") + Analytics::SelectedWeaponText();
        // HasBestRifle must come first, as the result is dereferenced.
        parameters["BestRifle"] =
            Analytics::HasBestRifle() ? Analytics::GetWeaponText(*Analytics::BestRifleOwned()) : "";
    }
    // Two wins of the first repetition level and one daily win give "R2M0D1".
    parameters["Grind"] = fmt::format("R{}M{}D{}", Preferences::GetInt("PPGrindR"), Preferences::GetInt("PPGrindM"),
                                      Preferences::GetInt("PPGrindD"));
    Analytics::ToolsAnalytics().LogEvent("PPSolution", parameters);
}

// The stage is the stem of the event names, "StartLevel" or "StartLevelBriefing". Every start
// sends the plain events; the one-time event follows only for a first attempt, or for a win count
// not yet reported.
void StartSinglePlayerLevel(std::string_view stage, const campaign::LevelData& level) {
    const LevelNames names(level);
    Analytics::ToolsAnalytics().LogEvent(fmt::format("{0}_{1}", stage, names.regionAndType),
                                         {{"LevelDesc", names.number}});
    // The same start under one name for all levels, with the region and type as a parameter
    // instead of in the name.
    Analytics::ToolsAnalytics().LogEvent(fmt::format("PlayerSupport_{0}", stage),
                                         {{"LevelDesc", names.number}, {"RegionAndType", names.regionAndType}});
    Parameters extras = OneTimeExtras(names);

    if (IsPlayedAgainAndAgain(level)) {
        // The plain events above have been sent by now; a level with this number gets no one-time
        // event and uses up no order.
        if (level.Number() == -1) return;
        return SendRepetitionAnalytics(
            names, extras,
            level.Number() == 0 ? Analytics::TagAlreadyStartRepetition : Analytics::TagAlreadyStartMultikill);
    }
    // Attempts are kept by the level's id and raised on every start, so the count already includes
    // the attempt being played when CompletedLevelSinglePlayer and the session end read it.
    const std::string attemptsKey = Key(Analytics::TagAttempts, level.UniqueId());
    const int attempts = Preferences::GetInt(attemptsKey);
    Preferences::SetInt(attemptsKey, attempts + 1);
    // Saved before the level is played, so that an attempt counts even if the game is closed
    // during it.
    Preferences::Save();
    if (attempts != 0) return;

    extras["LevelOrder"] = NextLevelOrder();
    Analytics::LogOneTimeEvent(fmt::format("{}_{}", stage, names.regionAndType), {{"LevelDesc", names.number}}, extras);
    // A daily level leaves the flag raised, so the report waits for the next level of another
    // kind.
    if (!level.IsDaily()) LogPPSolution(level);
}

/// The event, stage, wins and play count of a level of a time-limited event.
void AddTimeLimitedEventParams(Parameters& parameters, const campaign::LevelData& level) {
    parameters["EventName"] = TimeLimitedEventCode(level);
    // Counted from 1, as in GetLevelDesc: number 0 is step 1.
    parameters["Step"] = level.Number() + 1;
    parameters["LevelNumber"] = fmt::format("{:03}", level.NumberOfWins());
    parameters["TotalCount"] = TimeLimitedEventsPlayCount();
}

void StartTimeLimitedEvent(const campaign::LevelData& level) {
    Parameters parameters;
    AddTimeLimitedEventParams(parameters, level);
    Analytics::ToolsAnalytics().LogEvent("StartLevelEvent", parameters);
    // Identified by the event's code alone, so its stages do not count separately.
    Analytics::LogOneTimeEvent("PlayedEvent", {{"EventName", TimeLimitedEventCode(level)}});
}

/// Whether the level asks more than the parameters give.
bool NeedsMore(const campaign::LevelData* level, const weapons::Params& params) {
    // A finished list has no next level, and a null level needs nothing.
    return level && level->HasRecommendedWeaponParams(params);
}

/// A win of a level of a region: its events, and one more for the grind counter of a level played again and again.
void WinSinglePlayerLevel(const campaign::LevelData& level) {
    const LevelNames names(level);
    Analytics::ToolsAnalytics().LogEvent("WonLevel_" + names.regionAndType, {{"LevelDesc", names.number}});
    Analytics::ToolsAnalytics().LogEvent("PlayerSupport_WonLevel",
                                         {{"LevelDesc", names.number}, {"RegionAndType", names.regionAndType}});
    std::string grind;
    // The key has to match the names that LogPPSolution reads and LogPPStatus sets to 0.
    if (level.IsRepetition()) grind = "PPGrind" + GetRepetitionPrefix(level.Number());
    // Tested last, so a daily level counts as daily even if it is a repetition level as well.
    if (level.IsDaily()) grind = "PPGrindD";
    if (!grind.empty()) Preferences::SetInt(grind, Preferences::GetInt(grind) + 1);
}

/// The first completion of a level of a region.
void CompletedLevelSinglePlayer(const campaign::LevelData& level) {
    const LevelNames names(level);
    Parameters extras = OneTimeExtras(names);
    if (IsPlayedAgainAndAgain(level)) {
        // Returns before the attribution call at the end as well, so a level with this number
        // reports nothing here.
        if (level.Number() == -1) return;
        if (level.IsRepetition()) {
            SendRepetitionAnalytics(
                names, extras,
                level.Number() == 0 ? Analytics::TagAlreadyWonRepetition : Analytics::TagAlreadyWonMultikill);
        } else if (level.IsTimeEvent()) {
            SendRepetitionAnalytics(names, extras, Analytics::TagAlreadyStartTimeLimited);
        }
    } else {
        // The default of 1 covers a level without a stored count: completing it took at least one
        // attempt.
        extras["Attempts"] =
            Analytics::GetBucket(Preferences::GetInt(Key(Analytics::TagAttempts, level.UniqueId()), 1), 10, 2);
        Analytics::LogOneTimeEvent("WonLevel_" + names.regionAndType, {{"LevelDesc", names.number}}, extras);
    }
    AttributionEvents().OnSpecOpsWon(level);
}

}  // namespace

void Analytics::PlayLevel(const campaign::LevelData& level) {
    // Written when play begins and saved at once, so the id is there after a restart.
    Preferences::SetString("LastPlayedLevelId", level.UniqueId());
    Preferences::Save();
}

void Analytics::StartLevel(const campaign::LevelData& level) {
    // The region is asked first, so a level of a region is never reported as a time-limited event.
    // Levels that are neither send no start.
    if (level.BelongsToRegion()) return StartSinglePlayerLevel("StartLevel", level);
    if (level.IsTimeEvent()) StartTimeLimitedEvent(level);
}

void Analytics::StartLevelAfterBriefing(const campaign::LevelData& level) {
    if (level.BelongsToRegion()) StartSinglePlayerLevel("StartLevelBriefing", level);
}

void Analytics::WinLevel(const campaign::LevelData& level) {
    // Sent for every win, and this path also raises the grind counters; what belongs to a first
    // completion is left to CompletedLevel.
    if (level.BelongsToRegion()) return WinSinglePlayerLevel(level);
    if (!level.IsTimeEvent()) return;
    Parameters parameters;
    AddTimeLimitedEventParams(parameters, level);
    ToolsAnalytics().LogEvent("WonLevelEvent", parameters);
}

void Analytics::CompletedLevel(const campaign::LevelData& level) {
    if (level.BelongsToRegion()) CompletedLevelSinglePlayer(level);
}

void Analytics::LoseLevel(const campaign::LevelData& level, std::string_view failMessage) {
    // An empty message is replaced before the kinds part, so every loss event carries a readable
    // "FailMessage".
    const std::string message = failMessage.empty() ? "None" : std::string(failMessage);
    if (!level.BelongsToRegion()) {
        if (!level.IsTimeEvent()) return;
        Parameters parameters;
        AddTimeLimitedEventParams(parameters, level);
        parameters["FailMessage"] = message;
        ToolsAnalytics().LogEvent("LoseLevelEvent", parameters);
        return;
    }
    const LevelNames names(level);
    ToolsAnalytics().LogEvent("LoseLevel_" + names.regionAndType,
                              {{"LevelDesc", names.number}, {"FailMessage", message}});
    ToolsAnalytics().LogEvent(
        "PlayerSupport_LoseLevel",
        {{"LevelDesc", names.number}, {"FailMessage", message}, {"RegionAndType", names.regionAndType}});
}

// Reports the state of progression after a win and opens the next interval. The order matters: the
// event is sent first, and only then are the markers reset for the purchases and levels that
// follow.
void Analytics::LogPPStatus(const campaign::LevelData& level) {
    // The report comes 0.3 s after the win; a restart in between has taken the player it describes.
    if (!App::IsValid()) return;
    const profile::Profile& user = App::User();
    // A player always has a top region once a level is won; without one there is nothing to describe.
    const Ref<campaign::RegionData> top = user.Regions().Top();
    if (!top) return;
    // A finished list has no top level: it has no code and costs no energy.
    const Ref<campaign::LevelData> normal = top->NormalLevels().Top();
    const Ref<campaign::LevelData> special = top->SpecialLevels().Top();
    const auto code = [](const Ref<campaign::LevelData>& next) { return next ? GetLevelCode(*next) : ""; };
    // A list without a next level is never short of energy. The comparison is strict, so energy
    // equal to the cost is enough.
    const auto short_of = [&](const Ref<campaign::LevelData>& next) {
        return next && user.Energy() < next->EnergyCost();
    };

    const std::string won = GetLevelCode(level);
    Parameters parameters{{"LevelWon", won},
                          {"NextLevelN", code(normal)},
                          {"NextLevelS", code(special)},
                          {"OutOfEnergyN", short_of(normal)},
                          {"OutOfEnergyS", short_of(special)}};
    // Without a selected weapon the keys about weapons are left out altogether.
    if (user.SelectedWeapon()) {
        const Ref<weapons::WeaponData> best = BestRifleOwned();
        // The same question is asked of the best rifle in two states. If it falls short even fully
        // upgraded, a new weapon is needed; if it falls short as it is now, an upgrade is. Without
        // a rifle the answer is the text "false", not a truth value.
        const auto needs = [&](std::string_view key, const Ref<campaign::LevelData>& next, bool maxed) {
            if (!best) return void(parameters[std::string(key)] = "false");
            parameters[std::string(key)] = NeedsMore(next.Get(), maxed ? best->MaxedParams() : best->UpgradedParams());
        };
        needs("NewWeaponNeededN", normal, true);
        needs("NewWeaponNeededS", special, true);
        needs("UpgradeNeededN", normal, false);
        needs("UpgradeNeededS", special, false);
        parameters["BestRifle"] = best ? GetWeaponText(*best) : "";
    }
    ToolsAnalytics().LogEvent("PPStatus", parameters);

    // The counters start again from 0, so the next report holds only the wins that come after this
    // one.
    for (const char* grind : {"PPGrindR", "PPGrindM", "PPGrindD"}) Preferences::SetInt(grind, 0);
    // Kept for LogPPSolution, which compares it with the cost of the level that is started next.
    Preferences::SetInt("PPOldEnergy", user.Energy());
    Preferences::SetString("PPPrevLevelWon", won);
    // "Waited" is the assumption until something disproves it: a refill overwrites it, and
    // LogPPSolution writes "None" if the energy was enough.
    Preferences::SetString("PPEnergy", "Waited");
    Preferences::SetString("PPDelivery", "None");
    // Entries are only ever appended to these two lists, so they have to be emptied here or they
    // would run on from one win to the next.
    Preferences::SetString("PPNewWeapons", "");
    Preferences::SetString("PPUpgrades", "");
    // Kept for LogPPDelivery, which may be sent long after this win.
    Preferences::SetString("PPNextLevelN", code(normal));
    Preferences::SetString("PPNextLevelS", code(special));
    // Raised last, when every marker that LogPPSolution reads has been set for the new interval.
    Preferences::SetInt("CanLogPPSolution", 1);
}

// Sends the moment in two forms, with the exact session time and with a bucketed one, each as a
// plain and as a one-time event. The level's descriptor identifies the one-time events. Because it
// contains the player's counts for some kinds of level, further play can make it a new one.
void Analytics::OutOfEnergy() {
    // Without an application there is no session running; its length counts as none.
    const float session = App::IsValid() ? App::SessionLength() : 0;
    const std::string levelDesc = GetLevelDesc(SelectedLevel());

    Parameters exact;
    AddCurrentLevelDesc(exact);
    exact["SessionTime"] = session;
    ToolsAnalytics().LogEvent("OutOfEnergy", exact);
    LogOneTimeEvent("OutOfEnergy", {{"LevelDesc", levelDesc}}, exact);

    // Built afresh instead of copied, so the exact time does not slip into the bucketed event.
    Parameters bucketed;
    AddCurrentLevelDesc(bucketed);
    // Rounds down to a multiple of 5: 12.7 becomes 10 and 4.9 becomes 0.
    bucketed["SessionTime"] = static_cast<std::int64_t>(std::floor(session / 5) * 5);
    ToolsAnalytics().LogEvent("OutOfEnergyBucket", bucketed);
    LogOneTimeEvent("BucketedOutOfEnergy", {{"LevelDesc", levelDesc}}, bucketed);
}

// Describes the last level played and the state the player leaves in. All of it hangs on a last
// level being known; a session without one sends no event.
void Analytics::LogEndSessionEvents() {
    // After the application has begun to quit there is no component, and no session end to report.
    const Ref<Analytics> analytics = Instance();
    if (!App::IsValid() || !analytics || !analytics->_lastLevel) return;
    const campaign::LevelData* last = analytics->_lastLevel.Get();
    const profile::Profile& user = App::User();
    Parameters parameters;
    // Without a selected weapon "HasUpgrades" is missing, which differs from being false.
    if (const Ref<weapons::WeaponData> weapon = user.SelectedWeapon()) {
        // Whether the weapon still has upgrades to make for the next mission of either list, as the progression
        // status asks of the best rifle.
        bool upgradesDue = false;
        // Before any region is unlocked there is no next mission to hold the weapon against; it is then reported as
        // meeting none, rather than the report being lost.
        if (const Ref<campaign::RegionData> top = user.Regions().Top()) {
            // Read once and held against both lists, so that the two answers rest on the same
            // weapon state.
            const weapons::Params params = weapon->UpgradedParams();
            for (const Ref<campaign::LevelData>& next : {top->NormalLevels().Top(), top->SpecialLevels().Top()}) {
                // One level that asks for more is enough, and a finished list adds nothing.
                upgradesDue = upgradesDue || NeedsMore(next.Get(), params);
            }
        }
        parameters["HasUpgrades"] = upgradesDue;
    }
    // The energy is the component's own copy and not the profile's present value.
    parameters["Energy"] = analytics->_playerEnergy;
    parameters["LastLevelAttemps"] = std::to_string(Preferences::GetInt(Key(Analytics::TagAttempts, last->UniqueId())));
    parameters["IsLevelComplete"] = last->IsCompleted();
    // This describes the level selected now, which need not be the last level that the attempts
    // and the completion above refer to.
    AddCurrentLevelDesc(parameters);
    const auto& orders = App::Store().PendingOrders();
    // The first order is read below without a further check, so an empty list must be kept out;
    // "UpgradeTimer" is then absent.
    if (!orders.empty()) {
        // One reading of the clock serves all orders, so their remaining times can be compared.
        const DateTime now = core::TrustedClock::UtcNow();
        // An order that is ready and not yet collected has a time below none, as the order itself counts it.
        double longest = orders.front()->GetRemainingTime(now).TotalSeconds();
        // The search starts from the first order's time and not from 0, so that negative times
        // survive: -30 and -5 give -5.
        for (const auto& order : orders) longest = std::max(longest, order->GetRemainingTime(now).TotalSeconds());
        // The text of the number as the device's language writes it, as every other number of an event is.
        parameters["UpgradeTimer"] = *Value(longest).Text();
    }
    ToolsAnalytics().LogEvent("SessionEnd", parameters);
}

}  // namespace karvex::analytics
