/*
 * Keeps a first-in, first-out queue of reward steps to announce, and a list of steps already
 * announced that blocks them from being queued again. The provider's signals add and remove queue
 * entries, while MarkAsSeen moves a step from the queue to the list. Only the list goes through
 * Save and Load. Load should run before ListenToProvider, because it does not take steps that are
 * already queued back out.
 */
#include "game/achievements/dataaccess/rewards_pending_display.h"

#include <algorithm>

#include "framework/core/save/save_value.h"
#include "game/achievements/core/pending_rewards.h"

namespace karvex::achievements {

using core::SaveArray;
using core::SaveObject;
using core::SaveValue;

void AvailableRewardsPendingDisplay::ListenToProvider(IPendingAchievementRewards& rewardsProvider) {
    AddToQueue(rewardsProvider.AllStepsPending());
    // Collecting a step drops it from the queue without recording it as displayed, so the same
    // step could be queued again later.
    rewardsProvider.RewardsCollected().Subscribe(this, [this](StepIdentifier step) { TryRemoveFromQueue(step); });
    rewardsProvider.NewRewardsAvailable().Subscribe(this, [this](StepIdentifier step) { AddToQueue(step); });
}

bool AvailableRewardsPendingDisplay::WasDisplayed(StepIdentifier stepId) const {
    return std::find(_rewardsDisplayed.begin(), _rewardsDisplayed.end(), stepId) != _rewardsDisplayed.end();
}

void AvailableRewardsPendingDisplay::AddToQueue(StepIdentifier stepId) {
    if (WasDisplayed(stepId) ||
        std::find(_rewardsPendingDisplay.begin(), _rewardsPendingDisplay.end(), stepId) != _rewardsPendingDisplay.end())
        return;
    _rewardsPendingDisplay.push_back(stepId);
    // Raised after the push, so a handler already finds HasUnseenRewards true. A step that was
    // refused above raises nothing.
    NewRewardAvailable();
}

void AvailableRewardsPendingDisplay::AddToQueue(const std::vector<StepIdentifier>& stepIds) {
    // The signal fires once for each step accepted, not once for the whole list.
    for (const StepIdentifier& step : stepIds) AddToQueue(step);
}

void AvailableRewardsPendingDisplay::TryRemoveFromQueue(StepIdentifier stepId) {
    // The first copy, which AddToQueue keeps the only one.
    const auto found = std::find(_rewardsPendingDisplay.begin(), _rewardsPendingDisplay.end(), stepId);
    if (found != _rewardsPendingDisplay.end()) _rewardsPendingDisplay.erase(found);
}

void AvailableRewardsPendingDisplay::MarkAsSeen(StepIdentifier stepId) {
    TryRemoveFromQueue(stepId);
    // A step that was never queued is recorded too, which keeps a later AddToQueue from announcing
    // it.
    if (!WasDisplayed(stepId)) _rewardsDisplayed.push_back(stepId);
}

SaveValue AvailableRewardsPendingDisplay::Save(const core::SaveDocument&) {
    SaveArray seen;
    for (const StepIdentifier& step : _rewardsDisplayed) {
        SaveObject entry;
        entry.Set("AchievementType", EnumName(step.Type));
        entry.Set("StepId", step.StepNumber);
        seen.Add(std::move(entry));
    }
    SaveObject saved;
    saved.Set("SeenRewards", std::move(seen));
    return saved;
}

void AvailableRewardsPendingDisplay::Load(const SaveValue& value, const core::SaveDocument&) {
    if (!value.IsObject()) return;
    const SaveValue& seen = value.AsObject()["SeenRewards"];
    if (!seen.IsArray()) return;
    // Entries are merged into the current list, which is not cleared first. Saved steps 3, 3, 5 of
    // one type load as 3, 5.
    for (const SaveValue& element : seen.AsArray()) {
        if (!element.IsObject()) continue;
        const SaveValue& type = element.AsObject()["AchievementType"];
        const SaveValue& step = element.AsObject()["StepId"];
        // A missing name reads as the first type, as elsewhere in the achievements' sections; a name that is no member
        // is not some other achievement's step.
        const auto parsed = type.IsString() ? TryParseEnum<AchievementType>(type.AsString())
                                            : std::optional<AchievementType>(AchievementType::Rookie);
        if (!parsed) continue;
        // A missing or non-numeric StepId reads as step 0.
        const StepIdentifier id{*parsed, step.IsNumber() ? step.AsInt() : 0};
        if (!WasDisplayed(id)) _rewardsDisplayed.push_back(id);
    }
}

}  // namespace karvex::achievements
