#include "game/liveevents/screens/last_reward_preview.h"

#include "base/fields.h"
#include "base/format.h"
#include "engine/scene/scene_object.h"
#include "engine/widgets/controls/button.h"
#include "engine/widgets/label.h"
#include "game/bundles/views/thumbnail_controllers.h"
#include "game/liveevents/hub/reward_thumbnail_view.h"
#include "game/liveevents/model/live_event.h"

namespace karvex::liveevents {

KARVEX_COMPONENT(LiveEventLastRewardPreviewView);

void LiveEventLastRewardPreviewView::Describe(Fields& fields) {
    Component::Describe(fields);
    fields.Required("placeRewardLabel", _placeRewardLabel);
    // A panel may be made without a thumbnail; the presenter then shows the label alone.
    fields("rewardThumbnail", _rewardThumbnail);
    fields.Required("buttonMilestone", _buttonMilestone);
}

void LiveEventLastRewardPreviewView::OnCreate() {
    _buttonMilestone->Clicked.Subscribe(this, [this] { MilestonesButtonClicked(); });
}

void LiveEventLastRewardPreviewView::OnDestroy() {
    _buttonMilestone->Clicked.UnsubscribeAll(this);
    MilestonesButtonClicked.Clear();
}

void LiveEventLastRewardPreviewView::SetInfo(const Info& info) {
    _placeRewardLabel->SetText(info.PlaceRewardLabel);
}

LiveEventLastRewardPreviewPresenter::LiveEventLastRewardPreviewPresenter(
    const Ref<LiveEventLastRewardPreviewView>& view, const LiveEvent& liveEvent, const core::TagLogger& logger)
    : _view(view), _rewardThumbnailView(view ? view->RewardThumbnailView() : nullptr), _logger(logger) {
    // The event is read here only, and not kept: a later fetch replaces the list's events, and the panel shows what
    // it was made with. A screen whose template lacks the panel has nothing to fill.
    if (!_view) return;
    if (Initialize(liveEvent)) {
        SetViewInfo(_currentRewardIndex);
    } else {
        _view->GetSceneObject().SetActive(false);
    }
}

// A picture still waiting for its bundle stops waiting with the screen that made the panel.
LiveEventLastRewardPreviewPresenter::~LiveEventLastRewardPreviewPresenter() {
    for (const auto* provider :
         {&_weaponThumbnailProvider, &_gearThumbnailProvider, &_specialBulletThumbnailProvider}) {
        if (*provider) (*provider)->Dismiss();
    }
}

bool LiveEventLastRewardPreviewPresenter::Initialize(const LiveEvent& liveEvent) {
    if (!liveEvent.HasMilestones()) return false;
    const auto& milestones = liveEvent.milestones->milestones;
    _lastMilestoneIndex = static_cast<int>(milestones.size()) - 1;
    const Milestone& last = milestones.back();
    const std::optional<Reward>& reward = liveEvent.HasPremiumTrack() ? last.premiumReward : last.reward;
    if (!reward) return false;
    _rewardInfos = EventHubRewardsViewDataBuilder::BuildViewInfo(*reward, rewardPreviewCount);
    return !_rewardInfos.empty();
}

void LiveEventLastRewardPreviewPresenter::SetViewInfo(int rewardIndex) {
    // An index past the rewards the preview holds (fewer than its places) shows nothing there.
    if (_rewardInfos.empty() || rewardIndex < 0 || rewardIndex >= static_cast<int>(_rewardInfos.size())) return;
    const RewardViewInfo& record = _rewardInfos[static_cast<std::size_t>(rewardIndex)];
    const std::string label = Format("{0}", _lastMilestoneIndex + 1);
    if (_rewardThumbnailView) {
        _rewardThumbnailView->SetThumbnail(record);
        if (record.RewardType == RewardType::Weapon) PresentBundleThumbnail(_weaponThumbnailProvider, record);
        if (record.RewardType == RewardType::Gear) PresentBundleThumbnail(_gearThumbnailProvider, record);
        if (record.RewardType == RewardType::SpecialBullets) {
            PresentBundleThumbnail(_specialBulletThumbnailProvider, record);
        }
    }
    _view->SetInfo({.PlaceRewardLabel = label});
}

void LiveEventLastRewardPreviewPresenter::PresentBundleThumbnail(
    std::shared_ptr<bundles::ThumbnailFromBundleViewController>& presenter, const RewardViewInfo& record) {
    if (presenter) return;
    const Ref<bundles::ThumbnailFromBundleView>& slot = _rewardThumbnailView->RewardThumbnailFromBundle();
    // A thumbnail view made without a bundle picture shows the record's own picture only.
    if (!slot) return;
    switch (record.RewardType) {
        case RewardType::Weapon:
            presenter =
                std::make_shared<bundles::WeaponThumbnailFromBundleViewController>(_logger, slot, record.RewardId);
            break;
        case RewardType::Gear:
            presenter =
                std::make_shared<bundles::GearThumbnailFromBundleViewController>(_logger, slot, record.RewardId);
            break;
        case RewardType::SpecialBullets:
            presenter = std::make_shared<bundles::SpecialBulletThumbnailFromBundleViewController>(_logger, slot,
                                                                                                  record.RewardId);
            break;
        default: return;
    }
    presenter->Present();
}

}  // namespace karvex::liveevents
