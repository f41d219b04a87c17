/*
 * Counts headshots scored in progress levels towards a free trial and decides when that counting
 * is open. The watcher follows the current level controller and turns its events into two signals;
 * the challenge listens to both, noting the count at level start and adding one per headshot while
 * every lock is open. Watcher, popup tracker, saved values and analytics sender live in global
 * slots, which the challenge's constructor fills before it subscribes. Refusing the trial clears
 * the count and starts a wait, while completing the challenge closes it through a saved flag.
 */
#include "game/challenges/headshot/headshot_challenge.h"

#include <algorithm>

#include "base/fields.h"
#include "engine/scene/global.h"
#include "framework/core/app/runtime_info.h"
#include "framework/core/save/save_value.h"
#include "framework/core/time/app_date_time.h"
#include "game/analytics/subscription_history_tracker.h"
#include "game/app/app.h"
#include "game/campaign/model/level_data.h"
#include "game/campaign/model/level_list.h"
#include "game/campaign/model/region_data.h"
#include "game/challenges/headshot/headshot_challenge_analytics.h"
#include "game/level/controller/level_controller.h"
#include "game/profile/profile.h"

namespace karvex::challenges {

namespace {

// The challenge's constructor puts new objects into all four slots, so a reference taken from an
// accessor before that no longer holds. Ask the accessor again instead of keeping the reference.
Global<std::unique_ptr<HeadshotChallengeLevelWatcher>> watcherSlot;
Global<std::unique_ptr<HeadshotChallengePopupTracker>> trackerSlot;
Global<std::unique_ptr<HeadshotChallengeSaveInfo>> saveInfoSlot;
Global<std::unique_ptr<HeadshotChallengeAnalytics>> analyticsSlot;

// An empty list gives -1 and not 0, so a list without a top level fails even an unlock threshold
// of 0.
int TopNumber(const campaign::LevelList& levels) {
    const Ref<campaign::LevelData> top = levels.Top();
    return top ? top->Number() : -1;
}

}  // namespace

// This initializer takes precedence over the false written at the field's declaration, so the
// default is true on iOS and false elsewhere.
HeadshotChallengeConfig::HeadshotChallengeConfig() : UseSubscriptionPopupOnComplete(core::RuntimeInfo::IsIos()) {}

void HeadshotChallengeConfig::Describe(Fields& fields) {
    fields("Enabled", Enabled);
    fields("HeadShotsRequired", HeadShotsRequired);
    fields("UnlockRegionNumber", UnlockRegionNumber);
    fields("UnlockMissionNumber", UnlockMissionNumber);
    fields("UnlockSpecOpsNumber", UnlockSpecOpsNumber);
    fields("NextChallengeWaitTimeDays", NextChallengeWaitTimeDays);
    fields("NextChallengeWaitTimeHours", NextChallengeWaitTimeHours);
    fields("NextChallengeWaitTimeMinutes", NextChallengeWaitTimeMinutes);
    fields("UseSubscriptionPopupOnComplete", UseSubscriptionPopupOnComplete);
    fields("SubscriptionPopupHeadshotChallengeLayout", SubscriptionPopupHeadshotChallengeLayout);
}

// The level watcher.

HeadshotChallengeLevelWatcher::HeadshotChallengeLevelWatcher() {
    level::LevelController::LevelControllerInstantiated().Subscribe(
        this, &HeadshotChallengeLevelWatcher::OnLevelControllerInstantiated);
    level::LevelController::LevelControllerWillBeDestroyed().Subscribe(
        this, &HeadshotChallengeLevelWatcher::OnLevelControllerWillBeDestroyed);
}

// Both controller signals belong to LevelController and not to the watcher, so they must drop it
// here or they would go on calling a destroyed object. The watched controller may already be gone,
// hence the test.
HeadshotChallengeLevelWatcher::~HeadshotChallengeLevelWatcher() {
    level::LevelController::LevelControllerInstantiated().UnsubscribeAll(this);
    level::LevelController::LevelControllerWillBeDestroyed().UnsubscribeAll(this);
    if (_watched) _watched->HeadshotScored.UnsubscribeAll(this);
}

// The level is looked up at the moment of the call. Without level data the signal is not raised,
// since its listeners take a reference.
void HeadshotChallengeLevelWatcher::InvokeHeadshotCountUp() {
    if (const Ref<campaign::LevelData> level = level::LevelController::Data()) HeadshotCountUp(*level);
}

void HeadshotChallengeLevelWatcher::OnLevelControllerInstantiated(level::LevelController& controller) {
    // Cleared before the level is judged, so a flag from the previous level does not survive into
    // one that is not counted.
    _scoredHeadShotsOnLevel = false;
    const Ref<campaign::LevelData> level = level::LevelController::Data();
    _mustWatchLevel = level && level->IsProgressLevel();
    if (!_mustWatchLevel) return;
    // Raised before the headshot subscription below, so the challenge notes its level-start count
    // before this controller can add to it.
    InvokeStartedCountingHeadShots();
    // A controller that was replaced without being destroyed first would otherwise go on counting beside the new one.
    if (_watched) _watched->HeadshotScored.UnsubscribeAll(this);
    _watched = &controller;
    controller.HeadshotScored.Subscribe(this, &HeadshotChallengeLevelWatcher::OnHeadshotScored);
}

void HeadshotChallengeLevelWatcher::OnLevelControllerWillBeDestroyed(level::LevelController& controller) {
    // When a new controller appears before the old one is destroyed, the late notice of the old
    // one must not clear the new one.
    if (_watched.Get() != &controller) return;
    controller.HeadshotScored.UnsubscribeAll(this);
    _watched = nullptr;
}

void HeadshotChallengeLevelWatcher::OnHeadshotScored() {
    // Set before the signal goes out, so listeners already see it as true. It records a headshot
    // on a counted level even when the challenge itself is not running.
    _scoredHeadShotsOnLevel = true;
    InvokeHeadshotCountUp();
}

// The challenge.

HeadshotChallenge::HeadshotChallenge() {
    *watcherSlot = std::make_unique<HeadshotChallengeLevelWatcher>();
    *trackerSlot = std::make_unique<HeadshotChallengePopupTracker>();
    *saveInfoSlot = std::make_unique<HeadshotChallengeSaveInfo>();
    *analyticsSlot = std::make_unique<HeadshotChallengeAnalytics>();
    // Subscribing has to follow the filling of the slots; otherwise the handlers would hang on a
    // watcher that is then replaced.
    HeadshotChallengeLevelWatcher& watcher = LevelWatcher();
    watcher.StartedCountingHeadShots.Subscribe(this, &HeadshotChallenge::OnStartedCountingHeadShots);
    watcher.HeadshotCountUp.Subscribe(this, &HeadshotChallenge::OnHeadShotCountUp);
}

HeadshotChallenge::~HeadshotChallenge() {
    // Reads the slot directly, because LevelWatcher() would create a new watcher when the slot is
    // empty.
    if (*watcherSlot) {
        (*watcherSlot)->StartedCountingHeadShots.UnsubscribeAll(this);
        (*watcherSlot)->HeadshotCountUp.UnsubscribeAll(this);
    }
}

HeadshotChallengeLevelWatcher& HeadshotChallenge::LevelWatcher() {
    // The model fills both slots when it is made; a caller that asks before then gets a fresh one, not a null.
    if (!*watcherSlot) *watcherSlot = std::make_unique<HeadshotChallengeLevelWatcher>();
    return **watcherSlot;
}

HeadshotChallengePopupTracker& HeadshotChallenge::PopupTracker() {
    if (!*trackerSlot) *trackerSlot = std::make_unique<HeadshotChallengePopupTracker>();
    return **trackerSlot;
}

HeadshotChallengeSaveInfo& HeadshotChallenge::SaveInfo() {
    if (!*saveInfoSlot) *saveInfoSlot = std::make_unique<HeadshotChallengeSaveInfo>();
    return **saveInfoSlot;
}

HeadshotChallengeAnalytics& HeadshotChallenge::Analytics() {
    if (!*analyticsSlot) *analyticsSlot = std::make_unique<HeadshotChallengeAnalytics>();
    return **analyticsSlot;
}

bool HeadshotChallenge::IsProgressUnlocked() {
    // Without a running App (tests, shutdown) there is no profile to read; the lock stays shut.
    if (!App::IsValid()) return false;
    const profile::RegionList& regions = App::User().Regions();
    const HeadshotChallengeConfig& config = HeadshotChallengeConfig::Get();
    // The same setting serves as a list index here and as a tier below. A negative one reads the
    // first region, so the index never falls below zero.
    const int position = std::max(config.UnlockRegionNumber, 0);
    const Ref<campaign::RegionData> furthest = regions.Top();
    // A region past the end of the list, or one without levels, keeps the lock shut.
    if (!furthest || position >= regions.Count()) return false;
    const campaign::RegionData& region = regions[position];
    // Either kind of level is enough. With the defaults 8 and 1, a top mission of 5 and no spec
    // ops compares 5 with 8 and -1 with 1 and stays locked; a first spec op of number 1 opens it.
    return furthest->Tier() >= config.UnlockRegionNumber &&
           (TopNumber(region.NormalLevels()) >= config.UnlockMissionNumber ||
            TopNumber(region.SpecialLevels()) >= config.UnlockSpecOpsNumber);
}

bool HeadshotChallenge::IsPastSubscriptionUnlocked() {
    // Without a running App there is no subscription history; the challenge is treated as closed.
    return App::IsValid() && !App::SubscriptionHistoryTracker().HasEverSubscribed();
}

// The date starts at the minimum value, so the timer is open until a refusal moves it forward. The
// exact moment of the date already counts as open.
bool HeadshotChallenge::IsTimerUnlocked() const {
    return core::AppDateTime::UtcNow().Ticks() >= SaveInfo().NextChallengeDate.Ticks();
}

// All five conditions are evaluated afresh on each call, so a config change, a subscription or a
// refusal stops the counting without any further notice.
bool HeadshotChallenge::IsChallengeRunning() const {
    return IsEnabledOnConfig() && IsProgressUnlocked() && IsPastSubscriptionUnlocked() && IsTimerUnlocked() &&
           !SaveInfo().HasEverCompletedChallenge;
}

// std::clamp needs its upper bound to be no lower than its lower one, which the inner max
// guarantees. If the requirement drops from 10 to 5 while the count is 7, the next headshot asks
// for 8 and stores 5, which completes the challenge.
void HeadshotChallenge::SetHeadshotCount(int count) {
    // A negative requirement counts as none.
    SaveInfo().HeadshotCount = std::clamp(count, 0, std::max(HeadShotTotalRequired(), 0));
}

int HeadshotChallenge::RemainingHeadshots() const {
    return std::max(HeadShotTotalRequired() - HeadshotCount(), 0);
}

// A requirement of zero is divided as 1 to avoid dividing by zero. Otherwise 7 of 10 gives 0.7,
// and a count above the requirement is held at 1.
float HeadshotChallenge::HeadshotCountRatio() const {
    const int required = HeadShotTotalRequired();
    return std::clamp(static_cast<float>(HeadshotCount()) / static_cast<float>(required == 0 ? 1 : required), 0.0F,
                      1.0F);
}

void HeadshotChallenge::OnStartedCountingHeadShots() {
    if (IsChallengeRunning()) {
        SetHeadShotCountAtLevelStart(HeadshotCount());
        // Cleared only when a running challenge enters a counted level, so the completion event is
        // limited to one per such level.
        _hasSentChallengeCompleteEvent = false;
    } else {
        SetHeadShotCountAtLevelStart(0);
    }
}

// With 10 required, the headshot that takes 9 to 10 sends both events. An eleventh is clamped back
// to 10 and sends the scored event again, while the flag holds back a second completion. The new
// count stays in memory until the game is next saved.
void HeadshotChallenge::OnHeadShotCountUp(campaign::LevelData& level) {
    if (!IsChallengeRunning()) return;
    SetHeadshotCount(HeadshotCount() + 1);
    Analytics().LogScoredHeadshot(HeadshotCount(), HeadShotTotalRequired(), DeniedFreeTrialCount(), &level);
    // The count never goes below zero, so under a negative requirement it completes at zero, as it does at none.
    if (HeadshotCount() == std::max(HeadShotTotalRequired(), 0) && !_hasSentChallengeCompleteEvent) {
        _hasSentChallengeCompleteEvent = true;
        Analytics().LogChallengeComplete(DeniedFreeTrialCount(), &level);
    }
}

// The flag makes IsChallengeRunning false and HideChallengeUi true from now on, whatever the count
// or the timer says.
void HeadshotChallenge::CompleteChallenge() {
    SaveInfo().HasEverCompletedChallenge = true;
    App::SaveGame();
}

// With the default wait of one day, a refusal at 14:30 UTC keeps the timer shut until 14:30 UTC
// the next day. The popup tracker is reset too, so the next round can show its popups in the same
// session. Saving comes last so that the date, the cleared count and the raised refusal count are
// stored together.
void HeadshotChallenge::DenyFreeTrial() {
    const HeadshotChallengeConfig& config = HeadshotChallengeConfig::Get();
    SaveInfo().NextChallengeDate = core::AppDateTime::UtcNow() + TimeSpan::FromDays(config.NextChallengeWaitTimeDays) +
                                   TimeSpan::FromHours(config.NextChallengeWaitTimeHours) +
                                   TimeSpan::FromMinutes(config.NextChallengeWaitTimeMinutes);
    SetHeadshotCount(0);
    SetDeniedFreeTrialCount(DeniedFreeTrialCount() + 1);
    PopupTracker().ResetTracking();
    App::SaveGame();
}

core::SaveValue HeadshotChallenge::Save(const core::SaveDocument& /*document*/) {
    using Tag = HeadshotChallengeSaveInfo::SaveTag;
    using DateTag = HeadshotChallengeSaveInfo::CompleteExpireDateTag;
    // The date is stored as six calendar parts down to the second, so any fraction of a second is
    // dropped and the wait read back may end slightly earlier.
    const DateTime date = SaveInfo().NextChallengeDate;
    core::SaveObject next;
    next.Set(DateTag::Year, date.Year())
        .Set(DateTag::Month, date.Month())
        .Set(DateTag::Day, date.Day())
        .Set(DateTag::Hour, date.Hour())
        .Set(DateTag::Minute, date.Minute())
        .Set(DateTag::Second, date.Second());
    core::SaveObject saved;
    saved.Set(Tag::HeadshotCount, SaveInfo().HeadshotCount)
        .Set(Tag::DeniedFreeTrialCount, SaveInfo().DeniedFreeTrialCount)
        .Set(Tag::HasEverCompletedChallenge, SaveInfo().HasEverCompletedChallenge)
        .Set(Tag::NextDate, next);
    return saved;
}

void HeadshotChallenge::Load(const core::SaveValue& value, const core::SaveDocument& /*document*/) {
    using Tag = HeadshotChallengeSaveInfo::SaveTag;
    using DateTag = HeadshotChallengeSaveInfo::CompleteExpireDateTag;
    // A value that is not an object leaves everything as it was, and each missing key below
    // likewise keeps its current value.
    if (!value.IsObject()) return;
    const core::SaveObject& saved = value.AsObject();
    // Written directly, without the clamp of SetHeadshotCount. A saved 12 against a requirement of
    // 10 still reads as zero remaining and a ratio of 1.
    if (saved.Has(Tag::HeadshotCount)) SaveInfo().HeadshotCount = saved[Tag::HeadshotCount].AsInt();
    if (saved.Has(Tag::DeniedFreeTrialCount))
        SaveInfo().DeniedFreeTrialCount = saved[Tag::DeniedFreeTrialCount].AsInt();
    if (saved.Has(Tag::HasEverCompletedChallenge)) {
        SaveInfo().HasEverCompletedChallenge = saved[Tag::HasEverCompletedChallenge].AsBool();
    }
    if (saved.Has(Tag::NextDate)) {
        // The date is taken only as a whole: one part out of range, such as day 30 in February,
        // rejects all six.
        const core::SaveObject& next = saved[Tag::NextDate].AsObject();
        const int year = next[DateTag::Year].AsInt();
        const int month = next[DateTag::Month].AsInt();
        const int day = next[DateTag::Day].AsInt();
        const int hour = next[DateTag::Hour].AsInt();
        const int minute = next[DateTag::Minute].AsInt();
        const int second = next[DateTag::Second].AsInt();
        // Parts that make no calendar date keep the date that was there.
        const bool valid = year >= 1 && year <= 9999 && month >= 1 && month <= 12 && day >= 1 &&
                           day <= DateTime::DaysInMonth(year, month) && hour >= 0 && hour < 24 && minute >= 0 &&
                           minute < 60 && second >= 0 && second < 60;
        if (valid) SaveInfo().NextChallengeDate = DateTime(year, month, day, hour, minute, second);
    }
}

void HeadshotChallenge::LogAnalyticsShowStore() {
    // The event reports locks, while the checks answer whether something is unlocked, hence the
    // three negations. Without a running App, progress and past subscription both go out as
    // locked.
    Analytics().LogShowStore(DeniedFreeTrialCount(), !IsProgressUnlocked(), !IsTimerUnlocked(),
                             !IsPastSubscriptionUnlocked());
}

void HeadshotChallenge::LogAnalyticsShowCompletePopup(const campaign::LevelData* level) {
    Analytics().LogShowCompletePopup(DeniedFreeTrialCount(), level);
}

void HeadshotChallenge::LogAnalyticsShowLastChancePopup(const campaign::LevelData* level) {
    Analytics().LogShowLastChance(DeniedFreeTrialCount(), level);
}

void HeadshotChallenge::LogAnalyticsPressedStartFreeTrial(const campaign::LevelData* level) {
    Analytics().LogPressedStartFreeTrial(DeniedFreeTrialCount(), level);
}

void HeadshotChallenge::LogAnalyticsPressedDenyFreeTrial(const campaign::LevelData* level) {
    Analytics().LogPressedDenyFreeTrial(DeniedFreeTrialCount(), level);
}

// Takes neither a level nor the refusal count, unlike the popup events above: the store event
// describes the player's overall progress instead.
void HeadshotChallenge::LogAnalyticsTryStartFreeTrialFromStore() {
    Analytics().LogTryStartFreeTrialFromStore();
}

}  // namespace karvex::challenges
