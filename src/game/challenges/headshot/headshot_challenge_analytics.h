#pragma once

#include "base/enum.h"
#include "framework/analytics/analytics_sender.h"

namespace karvex::campaign {
class LevelData;
}

namespace karvex::challenges {

/// Reports the headshot challenge's progress and what the player does with its popups and store panel. Every value
/// reaches the platform as text in this analytics layer, so the counts go out as their decimal digits.
class HeadshotChallengeAnalytics : public analytics::AnalyticsSender {
public:
    KARVEX_ENUM(Events, HeadshotChallengeScoredHeadshot, HeadshotChallengeComplete, HeadshotChallengeShowStore,
                HeadshotChallengeShowCompletePopup, HeadshotChallengeShowLastChancePopup,
                HeadshotChallengePressedStartedFreeTrial, HeadshotChallengePressedDenyFreeTrial,
                HeadshotChallengeTryStartFreeTrialFromStore);

    static constexpr const char* ShowStoreCountKey = "HeadshotChallengeShowStoreCount";
    static constexpr const char* ShowCompleteCountKey = "HeadshotChallengeShowCompleteCount";
    static constexpr const char* ShowLastChanceCountKey = "HeadshotChallengeShowLastChanceCount";

    void LogScoredHeadshot(int count, int maxCount, int deniedFreeTrialCount, const campaign::LevelData* level);
    void LogChallengeComplete(int deniedFreeTrialCount, const campaign::LevelData* level);
    void LogShowStore(int deniedFreeTrialCount, bool isProgressLocked, bool isTimeLocked,
                      bool isPastSubscriptionLocked);
    void LogShowCompletePopup(int deniedFreeTrialCount, const campaign::LevelData* level);
    void LogShowLastChance(int deniedFreeTrialCount, const campaign::LevelData* level);
    void LogPressedStartFreeTrial(int deniedFreeTrialCount, const campaign::LevelData* level);
    void LogPressedDenyFreeTrial(int deniedFreeTrialCount, const campaign::LevelData* level);
    void LogTryStartFreeTrialFromStore();

private:
    void Log(Events event, analytics::Parameters parameters);
};

}  // namespace karvex::challenges
