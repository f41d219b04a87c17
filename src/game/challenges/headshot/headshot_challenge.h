#pragma once

#include <memory>
#include <string>

#include "base/date_time.h"
#include "base/ref.h"
#include "base/signal.h"
#include "base/tracked.h"
#include "framework/core/save/saveable.h"
#include "framework/remoteconfig/typed_config.h"

namespace karvex::campaign {
class LevelData;
}
namespace karvex::level {
class LevelController;
}

namespace karvex::challenges {

class HeadshotChallengeAnalytics;

/// The client key "HeadshotChallengeConfig".
struct HeadshotChallengeConfig : remoteconfig::ClientConfig<HeadshotChallengeConfig, "HeadshotChallengeConfig"> {
    HeadshotChallengeConfig();

    bool Enabled = true;
    int HeadShotsRequired = 10;
    int UnlockRegionNumber = 0;
    int UnlockMissionNumber = 8;
    int UnlockSpecOpsNumber = 1;
    int NextChallengeWaitTimeDays = 1;
    int NextChallengeWaitTimeHours = 0;
    int NextChallengeWaitTimeMinutes = 0;
    /// The general subscription popup in place of the challenge's own when it completes.
    bool UseSubscriptionPopupOnComplete = false;
    std::string SubscriptionPopupHeadshotChallengeLayout = "Control";

    void Describe(Fields& fields);
};

/// What the challenge keeps in save section 31.
struct HeadshotChallengeSaveInfo {
    KARVEX_ENUM(SaveTag, HeadshotCount, HasEverCompletedChallenge, NextDate, DeniedFreeTrialCount);
    KARVEX_ENUM(CompleteExpireDateTag, Year, Month, Day, Hour, Minute, Second);

    int HeadshotCount = 0;
    bool HasEverCompletedChallenge = false;
    /// The minimum value: the reward was never turned down.
    DateTime NextChallengeDate = DateTime::MinValue();
    int DeniedFreeTrialCount = 0;

    bool IsFirstChallenge() const { return NextChallengeDate == DateTime::MinValue(); }
};

/// Turns the level controller's events into counting: only primary missions and spec ops count.
class HeadshotChallengeLevelWatcher : public Tracked {
public:
    Signal<> StartedCountingHeadShots;
    Signal<campaign::LevelData&> HeadshotCountUp;

    HeadshotChallengeLevelWatcher();
    ~HeadshotChallengeLevelWatcher() override;

    bool ScoredHeadShotsOnLevel() const { return _scoredHeadShotsOnLevel; }
    void InvokeStartedCountingHeadShots() { StartedCountingHeadShots(); }
    void InvokeHeadshotCountUp();

private:
    void OnLevelControllerInstantiated(level::LevelController& controller);
    void OnLevelControllerWillBeDestroyed(level::LevelController& controller);
    void OnHeadshotScored();

    bool _mustWatchLevel = false;
    bool _scoredHeadShotsOnLevel = false;
    // The progress level being counted; empty in the menus and on other levels, so the watcher can go away
    // with nothing to unsubscribe from.
    Ref<level::LevelController> _watched;
};

/// Which level-end popups this run of the application has shown; never saved.
struct HeadshotChallengePopupTracker {
    bool HasSeenFirstPopupOnSession = false;
    bool HasSeenHalfwayPopupOnSession = false;

    void ResetTracking() { HasSeenFirstPopupOnSession = HasSeenHalfwayPopupOnSession = false; }
};

/// Ten headshots in primary missions and spec ops, for a player who has never subscribed, earn the premium free trial
/// at a level's end; turning it down starts the count again after a wait.
class HeadshotChallenge final : public Tracked, public core::ISaveable {
public:
    HeadshotChallenge();
    ~HeadshotChallenge() override;

    static HeadshotChallengeLevelWatcher& LevelWatcher();
    static HeadshotChallengePopupTracker& PopupTracker();
    /// The one analytics sender, published by the constructor.
    static HeadshotChallengeAnalytics& Analytics();

    static bool IsEnabledOnConfig() { return HeadshotChallengeConfig::Get().Enabled; }
    static bool IsProgressUnlocked();
    static bool IsPastSubscriptionUnlocked();
    bool IsTimerUnlocked() const;
    DateTime NextChallengeDate() const { return SaveInfo().NextChallengeDate; }
    void SetNextChallengeDate(DateTime date) { SaveInfo().NextChallengeDate = date; }
    bool IsFirstChallenge() const { return SaveInfo().IsFirstChallenge(); }
    bool IsChallengeRunning() const;
    bool HasCompletedChallenge() const { return HeadshotCount() >= HeadShotTotalRequired(); }
    bool HasEverCompletedChallenge() const { return SaveInfo().HasEverCompletedChallenge; }
    void SetHasEverCompletedChallenge(bool completed) { SaveInfo().HasEverCompletedChallenge = completed; }
    int HeadshotCount() const { return SaveInfo().HeadshotCount; }
    void SetHeadshotCount(int count);
    static int HeadShotTotalRequired() { return HeadshotChallengeConfig::Get().HeadShotsRequired; }
    int RemainingHeadshots() const;
    bool HideChallengeUi() const { return HasEverCompletedChallenge() || !IsPastSubscriptionUnlocked(); }
    float HeadshotCountRatio() const;
    int DeniedFreeTrialCount() const { return SaveInfo().DeniedFreeTrialCount; }
    void SetDeniedFreeTrialCount(int count) { SaveInfo().DeniedFreeTrialCount = count; }
    int HeadShotCountAtLevelStart() const { return _headShotCountAtLevelStart; }
    void SetHeadShotCountAtLevelStart(int count) { _headShotCountAtLevelStart = count; }

    void OnStartedCountingHeadShots();
    void OnHeadShotCountUp(campaign::LevelData& level);
    void CompleteChallenge();
    void DenyFreeTrial();

    core::SaveValue Save(const core::SaveDocument& document) override;
    void Load(const core::SaveValue& value, const core::SaveDocument& document) override;

    void LogAnalyticsShowStore();
    void LogAnalyticsShowCompletePopup(const campaign::LevelData* level);
    void LogAnalyticsShowLastChancePopup(const campaign::LevelData* level);
    void LogAnalyticsPressedStartFreeTrial(const campaign::LevelData* level);
    void LogAnalyticsPressedDenyFreeTrial(const campaign::LevelData* level);
    void LogAnalyticsTryStartFreeTrialFromStore();

private:
    /// The saved state, in its class-wide slot beside the watcher, the tracker and the sender.
    static HeadshotChallengeSaveInfo& SaveInfo();

    bool _hasSentChallengeCompleteEvent = false;
    int _headShotCountAtLevelStart = 0;
};

}  // namespace karvex::challenges
