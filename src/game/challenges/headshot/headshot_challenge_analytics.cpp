/*
 * Builds the parameters of each headshot challenge event and sends them under the event's
 * enumerator name. Events tied to a level get its description through AddLevel, while the two
 * store events carry the player's progress through AddProgress. Counts of how often the store and
 * the popups were shown are kept in Preferences, apart from the challenge's own save data.
 */
#include "game/challenges/headshot/headshot_challenge_analytics.h"

#include "engine/device/preferences.h"
#include "game/app/app.h"
#include "game/campaign/model/level_data.h"
#include "game/campaign/model/level_list.h"
#include "game/campaign/model/region_data.h"
#include "game/profile/profile.h"

namespace karvex::challenges {

namespace {

// Outside a level (a popup raised from the menus) there is no level: its keys go out empty, and the region as "null",
// the text a missing region object has, so every event keeps the same set of keys.
void AddLevel(analytics::Parameters& parameters, const campaign::LevelData* level) {
    // Empty both when there is no level and when the level has no region, so the name below needs
    // just one test.
    const Ref<campaign::RegionData> region = level ? level->Region() : nullptr;
    parameters.insert_or_assign("levelUniqueId", level ? level->UniqueId() : std::string());
    parameters.insert_or_assign("levelType", level ? std::string(EnumName(level->LevelType())) : std::string());
    parameters.insert_or_assign("levelRegion", region ? region->Name() : std::string("null"));
    // Sent as text, so that the key has the same type with a level and without one, where it is an
    // empty string.
    parameters.insert_or_assign("levelNumber", level ? std::to_string(level->Number()) : std::string());
    parameters.insert_or_assign("levelName", level ? level->SceneName() : std::string());
}

// A list with no top level yet (nothing unlocked) reports 0.
int Number(const campaign::LevelList& levels) {
    // The fallback differs from the -1 used by the unlock check: here the number is only reported,
    // not compared with a threshold.
    const Ref<campaign::LevelData> top = levels.Top();
    return top ? top->Number() : 0;
}

// Without a running App (tests, shutdown) there is no profile: the progress goes out as none, 0 for each key.
void AddProgress(analytics::Parameters& parameters) {
    // The region is also empty when a running App has no top region yet, and the keys then go out
    // as 0 in the same way.
    const Ref<campaign::RegionData> top = App::IsValid() ? App::User().Regions().Top() : nullptr;
    parameters.insert_or_assign("userTopRegion", top ? top->Tier() : 0);
    parameters.insert_or_assign("userTopPrimaryMission", top ? Number(top->NormalLevels()) : 0);
    parameters.insert_or_assign("userTopSpecOps", top ? Number(top->SpecialLevels()) : 0);
}

// Stores the raised count before returning it, so the caller's number includes the present
// showing: a stored 4 becomes 5 and 5 is returned.
int Increment(const char* key) {
    const int count = Preferences::GetInt(key) + 1;
    Preferences::SetInt(key, count);
    return count;
}

}  // namespace

void HeadshotChallengeAnalytics::Log(Events event, analytics::Parameters parameters) {
    // The enumerator's name is the event name that goes out, so renaming an enumerator also
    // renames the event for whoever reads the data.
    LogEvent(EnumName(event), std::move(parameters));
}

// The challenge calls this after raising and clamping its count, so the number already includes
// this headshot and stays at the goal for any beyond it.
void HeadshotChallengeAnalytics::LogScoredHeadshot(int count, int maxCount, int deniedFreeTrialCount,
                                                   const campaign::LevelData* level) {
    analytics::Parameters parameters{
        {"headshotCount", count}, {"headshotGoalAmount", maxCount}, {"deniedFreeTrialCount", deniedFreeTrialCount}};
    AddLevel(parameters, level);
    Log(Events::HeadshotChallengeScoredHeadshot, std::move(parameters));
}

void HeadshotChallengeAnalytics::LogChallengeComplete(int deniedFreeTrialCount, const campaign::LevelData* level) {
    analytics::Parameters parameters{{"deniedFreeTrialCount", deniedFreeTrialCount}};
    AddLevel(parameters, level);
    Log(Events::HeadshotChallengeComplete, std::move(parameters));
}

void HeadshotChallengeAnalytics::LogShowStore(int deniedFreeTrialCount, bool isProgressLocked, bool isTimeLocked,
                                              bool isPastSubscriptionLocked) {
    analytics::Parameters parameters;
    AddProgress(parameters);
    // Each call counts as one showing of the store, so it should be made once per showing and not
    // on every refresh.
    parameters.insert_or_assign("showStoreCount", Increment(ShowStoreCountKey));
    parameters.insert_or_assign("deniedFreeTrialCount", deniedFreeTrialCount);
    parameters.insert_or_assign("challengeIsProgressLocked", isProgressLocked);
    parameters.insert_or_assign("challengeIsTimeLocked", isTimeLocked);
    parameters.insert_or_assign("challengeIsPastSubscriptionLocked", isPastSubscriptionLocked);
    Log(Events::HeadshotChallengeShowStore, std::move(parameters));
}

void HeadshotChallengeAnalytics::LogShowCompletePopup(int deniedFreeTrialCount, const campaign::LevelData* level) {
    // Only the stored counter changes; the new value is not part of the event.
    Increment(ShowCompleteCountKey);
    analytics::Parameters parameters{{"deniedFreeTrialCount", deniedFreeTrialCount}};
    AddLevel(parameters, level);
    Log(Events::HeadshotChallengeShowCompletePopup, std::move(parameters));
}

void HeadshotChallengeAnalytics::LogShowLastChance(int deniedFreeTrialCount, const campaign::LevelData* level) {
    // Counted under its own key, apart from the completion popup, and likewise left out of the
    // event.
    Increment(ShowLastChanceCountKey);
    analytics::Parameters parameters{{"deniedFreeTrialCount", deniedFreeTrialCount}};
    AddLevel(parameters, level);
    Log(Events::HeadshotChallengeShowLastChancePopup, std::move(parameters));
}

void HeadshotChallengeAnalytics::LogPressedStartFreeTrial(int deniedFreeTrialCount, const campaign::LevelData* level) {
    analytics::Parameters parameters{{"deniedFreeTrialCount", deniedFreeTrialCount}};
    AddLevel(parameters, level);
    Log(Events::HeadshotChallengePressedStartedFreeTrial, std::move(parameters));
}

// HeadshotChallenge::DenyFreeTrial raises the refusal count, so the number sent includes the
// present refusal only if this is logged after it.
void HeadshotChallengeAnalytics::LogPressedDenyFreeTrial(int deniedFreeTrialCount, const campaign::LevelData* level) {
    analytics::Parameters parameters{{"deniedFreeTrialCount", deniedFreeTrialCount}};
    AddLevel(parameters, level);
    Log(Events::HeadshotChallengePressedDenyFreeTrial, std::move(parameters));
}

void HeadshotChallengeAnalytics::LogTryStartFreeTrialFromStore() {
    analytics::Parameters parameters;
    AddProgress(parameters);
    // Read without raising it, since trying to start the trial is not a new showing. After a store
    // event that sent 5, this one also sends 5, which lets the two be matched.
    parameters.insert_or_assign("showStoreCount", Preferences::GetInt(ShowStoreCountKey));
    Log(Events::HeadshotChallengeTryStartFreeTrialFromStore, std::move(parameters));
}

}  // namespace karvex::challenges
