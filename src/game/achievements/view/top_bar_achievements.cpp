#include "game/achievements/view/top_bar_achievements.h"

#include <algorithm>

#include "base/fields.h"
#include "engine/scene/global.h"
#include "engine/scene/scene_object.h"
#include "engine/tween/tweener.h"
#include "engine/widgets/label.h"
#include "framework/ui/motion/tween_groups.h"
#include "game/achievements/core/achievement.h"
#include "game/achievements/core/pending_rewards.h"
#include "game/achievements/dataaccess/achievement_information.h"

namespace karvex::achievements {

KARVEX_COMPONENT(TopBarEquippedBadgeView);
KARVEX_COMPONENT(AchievementAvailableRewardsView);

Global<std::vector<IAchievementAvailableRewardsView*>> AchievementAvailableRewardsViews::_availableRewardViews;
Global<bool> AchievementAvailableRewardsViews::_isShowing{false};

void TopBarEquippedBadgeView::Describe(Fields& fields) {
    Component::Describe(fields);
    fields.Required("badgeNameLabel", _badgeNameLabel);
    fields.Required("displayBadgeSequencer", _displayBadgeSequencer);
    fields.Required("achievementInformation", _achievementInformation);
}

void TopBarEquippedBadgeView::SetLabel(AchievementType achievementType) {
    const AchievementData* data = _achievementInformation->GetInformationFor(achievementType);
    // A badge of an achievement that the repository does not list has no title to show.
    _badgeNameLabel->SetText(data ? data->Title() : "");
}

// The window authors the display inactive, so that it takes no room in the bar's column while no badge is equipped:
// it is activated to be shown and deactivated once hidden. `_shown` is what was asked last, so that the end of a
// reverse play does not deactivate a display shown again meanwhile.

void TopBarEquippedBadgeView::SetEquipped(AchievementType type) {
    SetLabel(type);
    _shown = true;
    GetSceneObject().SetActive(true);
    _displayBadgeSequencer->Play(true);
}

void TopBarEquippedBadgeView::RemoveEquipped() {
    _shown = false;
    _displayBadgeSequencer->SetOnFinished(this, [this] {
        if (!_shown) GetSceneObject().SetActive(false);
    });
    _displayBadgeSequencer->Play(false);
}

void TopBarEquippedBadgeView::SetEquippedInstantly(AchievementType type) {
    SetLabel(type);
    _shown = true;
    GetSceneObject().SetActive(true);
    _displayBadgeSequencer->ResetToEnd();
}

void TopBarEquippedBadgeView::RemoveEquippedInstantly() {
    _shown = false;
    // The start of the animation, whichever way it last played: after a reverse play its "beginning" is the shown end,
    // and the next show would then have nothing left to play.
    _displayBadgeSequencer->ResetToStart();
    GetSceneObject().SetActive(false);
}

TopBarEquippedBadgeViewController::TopBarEquippedBadgeViewController(Ref<TopBarEquippedBadgeView> view,
                                                                     AchievementBadgesAggregate& badgesAggregate)
    : _view(std::move(view)), _badgesAggregate(&badgesAggregate) {}

TopBarEquippedBadgeViewController::~TopBarEquippedBadgeViewController() {
    OnDismiss();
}

// A top bar built before the achievements exist (no badges aggregate) or without its badge view shows no badge; each
// step below does nothing then.
void TopBarEquippedBadgeViewController::OnPresent() {
    if (!_badgesAggregate) return;
    ChangeCurrentlyEquippedBadge(_badgesAggregate->GetCurrentlyEquippedBadge(), true);
    _badgesAggregate->EquippedBadgeChanged.UnsubscribeAll(this);
    _badgesAggregate->EquippedBadgeChanged.Subscribe(this, &TopBarEquippedBadgeViewController::EquippedBadgeChanged);
}

void TopBarEquippedBadgeViewController::OnDismiss() {
    if (_badgesAggregate) _badgesAggregate->EquippedBadgeChanged.UnsubscribeAll(this);
}

void TopBarEquippedBadgeViewController::EquippedBadgeChanged(
    const AchievementBadgesAggregate::EquippedBadgeChangedData& badgeChanged) {
    ChangeCurrentlyEquippedBadge(badgeChanged.Current, false);
}

void TopBarEquippedBadgeViewController::ChangeCurrentlyEquippedBadge(AchievementBadge* newBadge, bool instantly) {
    if (!_view) return;
    if (newBadge) {
        Equip(newBadge->GetAchievementType(), instantly);
    } else {
        Remove(instantly);
    }
}

void TopBarEquippedBadgeViewController::Equip(AchievementType achievementType, bool instantly) {
    if (!_view) return;
    instantly ? _view->SetEquippedInstantly(achievementType) : _view->SetEquipped(achievementType);
}

void TopBarEquippedBadgeViewController::Remove(bool instantly) {
    if (!_view) return;
    if (instantly) {
        _view->RemoveEquippedInstantly();
    } else if (_view->IsShown()) {
        // A display already hidden has nothing to play back; played in reverse from its start it would do nothing
        // but leave a finish handler behind.
        _view->RemoveEquipped();
    }
}

void AchievementAvailableRewardsView::Describe(Fields& fields) {
    Component::Describe(fields);
    fields.Required("sequencer", _sequencer);
}

void AchievementAvailableRewardsView::OnStart() {
    AchievementAvailableRewardsViews::RegisterView(*this);
}

void AchievementAvailableRewardsView::OnDestroy() {
    AchievementAvailableRewardsViews::DeregisterView(*this);
}

void AchievementAvailableRewardsView::Show() {
    GetSceneObject().SetActive(true);
    _sequencer->PlayForward();
}

void AchievementAvailableRewardsView::Dismiss() {
    GetSceneObject().SetActive(false);
}

void AchievementAvailableRewardsViews::RegisterView(IAchievementAvailableRewardsView& view) {
    auto& views = *_availableRewardViews;
    if (std::find(views.begin(), views.end(), &view) == views.end()) views.push_back(&view);
    *_isShowing ? view.Show() : view.Dismiss();
}

void AchievementAvailableRewardsViews::DeregisterView(IAchievementAvailableRewardsView& view) {
    std::erase(*_availableRewardViews, &view);
}

bool AchievementAvailableRewardsViews::IsShowing() {
    return *_isShowing;
}

void AchievementAvailableRewardsViews::Show() {
    *_isShowing = true;
    // Over a copy: a marker shown or hidden may start or end another, which registers or leaves meanwhile.
    for (IAchievementAvailableRewardsView* view : std::vector(_availableRewardViews.Get())) view->Show();
}

void AchievementAvailableRewardsViews::Dismiss() {
    for (IAchievementAvailableRewardsView* view : std::vector(_availableRewardViews.Get())) view->Dismiss();
    *_isShowing = false;
}

TopBarAvailableRewardsViewController::TopBarAvailableRewardsViewController(IAchievementAvailableRewardsView& view,
                                                                           IPendingAchievementRewards& pendingRewards)
    : _view(view), _pendingRewards(pendingRewards) {
    _pendingRewards.NewRewardsAvailable().Subscribe(this,
                                                    &TopBarAvailableRewardsViewController::RewardAvailabilityChanged);
    _pendingRewards.RewardsCollected().Subscribe(this,
                                                 &TopBarAvailableRewardsViewController::RewardAvailabilityChanged);
}

// The pending rewards may be gone by then; their events drop a dead listener by themselves.
TopBarAvailableRewardsViewController::~TopBarAvailableRewardsViewController() = default;

void TopBarAvailableRewardsViewController::OnDismiss() {
    _pendingRewards.NewRewardsAvailable().UnsubscribeAll(this);
    _pendingRewards.RewardsCollected().UnsubscribeAll(this);
}

void TopBarAvailableRewardsViewController::RewardAvailabilityChanged(StepIdentifier /*stepId*/) {
    UpdateView();
}

void TopBarAvailableRewardsViewController::UpdateView() {
    _pendingRewards.HasPendingRewards() ? _view.Show() : _view.Dismiss();
}

}  // namespace karvex::achievements
