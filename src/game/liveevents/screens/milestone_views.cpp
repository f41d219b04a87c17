#include "game/liveevents/screens/milestone_views.h"
#include "framework/localization/numbers.h"
#include "game/liveevents/screens/gear_set_rewards.h"

#include <algorithm>

#include "base/fields.h"
#include "base/strings.h"
#include "engine/animation/clip_player.h"
#include "engine/render/material.h"
#include "engine/routines/waits.h"
#include "engine/scene/scene_object.h"
#include "engine/scene/time.h"
#include "engine/scene/transform.h"
#include "engine/widgets/controls/button.h"
#include "engine/widgets/controls/slider.h"
#include "engine/widgets/image.h"
#include "engine/widgets/label.h"
#include "engine/widgets/rect_transform.h"
#include "framework/core/utils/big_numbers.h"
#include "framework/localization/localization.h"
#include "framework/ui/motion/gradients.h"
#include "framework/ui/screens/screen_view_presenter.h"
#include "framework/ui/windows/window_factory.h"
#include "game/app/app.h"
#include "game/app/screens.h"
#include "game/bundles/views/thumbnail_views.h"
#include "game/economy/currency/currency_bundle_provider.h"
#include "game/gear/gear_data.h"
#include "game/gear/gear_manager.h"
#include "game/gear/store/gear_store_main.h"
#include "game/liveevents/hub/reward_thumbnail_view.h"
#include "game/liveevents/screens/reward_unlocking.h"
#include "game/menus/menu_music.h"
#include "game/menus/menus_screen.h"
#include "game/menus/shell/menus_ui_control.h"
#include "game/profile/inventory.h"
#include "game/profile/profile.h"
#include "game/subscriptions/subscription_interactors.h"
#include "game/weapons/model/weapon_data.h"
#include "game/weapons/screens/arsenal.h"

namespace karvex::liveevents {

KARVEX_COMPONENT(RewardListItemView);
KARVEX_COMPONENT(RewardListView);
KARVEX_COMPONENT(RewardSpecialView);
KARVEX_COMPONENT(ProgressIndicatorView);
KARVEX_COMPONENT(MilestoneNodeView);
KARVEX_COMPONENT(ElitePassUnlockPopup);

namespace {

/// The press handlers that a set-up gives a button; each set-up replaces the earlier ones.
void ReplaceClick(const Ref<Button>& button, const Tracked* owner, std::function<void()> onClick) {
    button->Clicked.UnsubscribeAll(owner);
    if (onClick) button->Clicked.Subscribe(owner, std::move(onClick));
}

}  // namespace

// A row template may leave out the info button and its highlight, the content and its picture, the padlock and the
// currency icon: each is used only when present. The background, rim, label and claimed mark every row has.
void RewardListItemView::Describe(Fields& fields) {
    Component::Describe(fields);
    fields.Required("background", _background);
    fields("specialBackground", _specialBackground);
    fields.Required("rewardRim", _rewardRim);
    fields.Required("rewardLabel", _rewardLabel);
    fields("rewardContent", _rewardContent);
    fields.Required("claimedIcon", _claimedIcon);
    fields("lockerIcon", _lockerIcon);
    fields("infoButton", _infoButton);
    fields("currencyIcon", _currencyIcon);
    fields("rewardThumbnailView", _rewardThumbnailView);
    fields("rewardUnlockingAnimationController", _rewardUnlockingAnimationController);
    fields("claimedTextColor", _claimedTextColor);
    fields("claimedRimColor", _claimedRimColor);
    fields("evenColumnColor", _evenColumnColor);
    fields("oddColumnColor", _oddColumnColor);
    fields("unclaimedPremiumRimColor", _unclaimedPremiumRimColor);
    fields("claimedPremiumRimColor", _claimedPremiumRimColor);
    fields("grayscaleMaterial", _grayscaleMaterial);
    fields("shouldColor", _shouldColor);
    fields("goldSprite", _goldSprite);
    fields("gemSprite", _gemSprite);
    fields("tokenSprite", _tokenSprite);
}

// The two premium-track flags that could follow have no effect on this set-up, so it takes none.
void RewardListItemView::SetRewardData(const RewardViewInfo& record, bool claimed, bool isOddColumn, Color eventColor,
                                       bool /*isPremiumTrack*/, bool /*isPremiumReward*/) {
    _rewardViewData = record;
    _eventColor = eventColor;
    const bool hasContent = !record.RewardTitle.empty();
    if (_rewardContent) _rewardContent->SetActive(hasContent);
    if (hasContent) {
        _rewardLabel->SetText(ToUpper(record.RewardTitle));
        if (_rewardThumbnailView) _rewardThumbnailView->SetThumbnail(record);
        SetLabelIcon(record);
    }
    SetClaimed(claimed, false);
    if (_shouldColor) _background->SetColor(isOddColumn ? _oddColumnColor : _evenColumnColor);
}

void RewardListItemView::SetPremiumTrackRewardData(const RewardViewInfo& record, bool claimed, bool premiumClaimed,
                                                   bool isOddColumn, Color eventColor, bool isPremiumTrack,
                                                   bool isPremiumReward, bool activeStatus) {
    if (_infoButton) _infoButton->GetSceneObject().SetActive(false);
    // A cell set up again forgets the highlight and the item of its previous reward.
    if (_specialBackground) _specialBackground->GetSceneObject().SetActive(false);
    _control = menus::MenusUiControl::Find();
    _weapon = nullptr;
    _gear = nullptr;
    _arsenal = nullptr;
    _gearStore = nullptr;
    _rewardViewData = record;
    _eventColor = eventColor;
    if (!isPremiumTrack) _background->SetColor(isOddColumn ? _oddColumnColor : _evenColumnColor);
    if (record.RewardTitle.empty()) {
        if (_rewardContent) _rewardContent->SetActive(false);
        return;
    }
    if (_rewardContent) _rewardContent->SetActive(true);
    _rewardLabel->SetText(ToUpper(record.RewardTitle));
    if (_rewardThumbnailView) _rewardThumbnailView->SetThumbnail(record);
    SetLabelIcon(record);
    // A weapon the player's inventory knows, or a gear item of the game, gets an info button that shows it. Without
    // the game's root there is neither an inventory nor a gear list to look in. The menus' controller holds no
    // arsenal of its own here: the arsenal window is found among the loaded objects, as the gear store is, and made
    // by the menus on the click when it was not loaded yet.
    if (App::IsValid() && record.RewardType == RewardType::Gear) {
        _gear = App::GearManager().GetGearFromId(record.RewardId);
        _gearStore = FindObjectOfType<gear::GearStoreMain>(true);
    } else if (App::IsValid() && record.RewardType == RewardType::Weapon) {
        const Ref<core::ItemData> item = App::User().Inventory().FindUniqueId(record.RewardId);
        if (auto* weapon = dynamic_cast<weapons::WeaponData*>(item.Get())) _weapon = Ref<weapons::WeaponData>(weapon);
        _arsenal = FindObjectOfType<weapons::Arsenal>(true);
    }
    const bool shown = _weapon || _gear;
    if (_specialBackground) _specialBackground->GetSceneObject().SetActive(shown);
    if (_infoButton) _infoButton->GetSceneObject().SetActive(shown);
    SetClaimed(isPremiumReward ? premiumClaimed : claimed, isPremiumTrack);
    if (isPremiumReward && _lockerIcon) _lockerIcon->SetActive(!activeStatus);
}

void RewardListItemView::SetLabelIcon(const RewardViewInfo& record) {
    if (!_currencyIcon) return;
    Sprite sprite;
    switch (record.RewardType) {
        case RewardType::Gem: sprite = _gemSprite; break;
        case RewardType::Gold: sprite = _goldSprite; break;
        case RewardType::Token: sprite = _tokenSprite; break;
        case RewardType::GenericCurrency:
            if (!record.RewardId.empty()) sprite = economy::CurrencyBundleProvider().GetIconSprite(record.RewardId);
            break;
        default: break;
    }
    const bool shown = static_cast<bool>(sprite);
    _currencyIcon->GetSceneObject().SetActive(shown);
    if (shown) _currencyIcon->SetSprite(sprite);
}

void RewardListItemView::SetClaimed(bool claimed, bool isPremiumTrack) {
    _claimedIcon->SetActive(claimed);
    _rewardLabel->SetColor(claimed ? _claimedTextColor : Color::White);
    if (isPremiumTrack) {
        _rewardRim->SetColor(claimed ? _claimedPremiumRimColor : _unclaimedPremiumRimColor);
    } else {
        _rewardRim->SetColor(claimed ? _claimedRimColor : _eventColor);
    }
    // An icon is dimmed rather than given the grey material, which would draw it as a plain square.
    if (_currencyIcon) _currencyIcon->SetTint(claimed ? Color(0.42f, 0.42f, 0.42f, 1) : Color::White);
    if (claimed && _rewardThumbnailView) _rewardThumbnailView->SetThumbnailAsClaimed(true);
}

void RewardListItemView::SetRewardAsClaimed() {
    if (_rewardUnlockingAnimationController) _rewardUnlockingAnimationController->RedeemReward();
    SetClaimed(true, false);
}

// The info button is given `CallRewardInfo` once, as the row is made, rather than at each premium-track set-up that
// shows it: a row may be set up again (the set-up forgets the previous reward's item for that), and a handler added at
// each set-up would open the arsenal or the gear store once for every set-up the row had. The button shows only while
// the row has a weapon or gear item to open, so the one handler does what the set-ups' would.
void RewardListItemView::OnCreate() {
    if (_infoButton) _infoButton->Clicked.Subscribe(this, &RewardListItemView::CallRewardInfo);
}

bool RewardListItemView::IsInfoButtonShown() const {
    return _infoButton && _infoButton->GetSceneObject().ActiveSelf();
}

void RewardListItemView::CallRewardInfo() {
    if (!_control) return;
    // A screen whose window was not loaded at set-up, as before its first opening, is made by the menus now.
    if (_weapon) {
        if (!_arsenal) _arsenal = _control->ViewPresenter().WindowFactory().Get<weapons::Arsenal>();
        if (!_arsenal) return;
        // The category and the special switch first and the weapon last, as the arsenal's own selection of a weapon
        // does: the lists are refreshed before the weapon is chosen within them, not after.
        _arsenal->SetSelectedCategory(_weapon->WeaponCategory());
        _arsenal->SetShowSpecial(_weapon->IsSpecial());
        _arsenal->SetSelectedWeapon(_weapon);
        _control->ShowScreen(menus::MenusScreen::Arsenal);
        return;
    }
    // A build whose menus have no gear store screen has nowhere to show the item.
    if (!_gear || !app::Screens().Has(menus::MenusScreen::GearStoreMain)) return;
    if (!_gearStore) _gearStore = _control->ViewPresenter().WindowFactory().Get<gear::GearStoreMain>();
    if (!_gearStore) return;
    _gearStore->ScheduleShowSlot(_gear->Slot(), _gear);
    _control->ShowScreen(menus::MenusScreen::GearStoreMain);
}

void RewardListItemView::PlayUnlockAnimations(const MilestoneNodeViewData& viewData, const std::string& eventId,
                                              bool activeStatus) {
    if (_rewardUnlockingAnimationController) {
        _rewardUnlockingAnimationController->CheckPlayUnlockAnimations(viewData, eventId, activeStatus);
    }
}

void RewardListItemView::DisablePadlockContainer() {
    // Only the elite pass's reward row has the unlocking frame, as for `PlayUnlockAnimations`.
    if (_rewardUnlockingAnimationController) _rewardUnlockingAnimationController->DisablePadlockContainer();
}

Ref<bundles::ThumbnailFromBundleView> RewardListItemView::RewardThumbnail() const {
    return _rewardThumbnailView ? _rewardThumbnailView->RewardThumbnailFromBundle() : nullptr;
}

bool RewardListItemView::IsLockShown() const {
    return _lockerIcon && _lockerIcon->ActiveSelf();
}

void RewardListView::Describe(Fields& fields) {
    Component::Describe(fields);
    fields.Required("rewards", _rewards);
}

void RewardListView::SetRewardsData(const std::vector<RewardViewInfo>& records, bool wasMilestoneClaimed,
                                    int milestoneIndex, Color eventColor) {
    for (std::size_t i = 0; i < _rewards.size(); ++i) {
        _rewards[i]->SetRewardData(i < records.size() ? records[i] : RewardViewInfo{}, wasMilestoneClaimed,
                                   milestoneIndex % 2 == 1, eventColor);
    }
}

void RewardListView::SetPremiumTrackRewardsData(const std::vector<RewardViewInfo>& records, bool wasMilestoneClaimed,
                                                bool wasMilestonePremiumClaimed, int milestoneIndex, Color eventColor,
                                                bool activeStatus) {
    for (std::size_t i = 0; i < _rewards.size(); ++i) {
        _rewards[i]->SetPremiumTrackRewardData(i < records.size() ? records[i] : RewardViewInfo{}, wasMilestoneClaimed,
                                               wasMilestonePremiumClaimed, milestoneIndex % 2 == 1, eventColor,
                                               _rewards.size() > 1, i == 0, activeStatus);
    }
}

std::vector<Ref<bundles::ThumbnailFromBundleView>> RewardListView::GetRewardThumbnails() const {
    std::vector<Ref<bundles::ThumbnailFromBundleView>> thumbnails;
    for (const Ref<RewardListItemView>& item : _rewards) thumbnails.push_back(item->RewardThumbnail());
    return thumbnails;
}

void RewardListView::UpdateRewardsAsClaimed() {
    for (const Ref<RewardListItemView>& item : _rewards) item->SetRewardAsClaimed();
}

void RewardListView::UpdatePremiumTrackRewardsAsClaimed(bool isPremiumReward) {
    const std::size_t index = isPremiumReward ? 0 : 1;
    if (index < _rewards.size()) _rewards[index]->SetRewardAsClaimed();
}

void RewardSpecialView::Describe(Fields& fields) {
    Component::Describe(fields);
    fields.Required("rewardThumbnail", _rewardThumbnail);
    fields.Required("rewardBackgroundImage", _rewardBackgroundImage);
    fields.Required("rewardTitleLabel", _rewardTitleLabel);
    fields("claimedTextColor", _claimedTextColor);
    fields("evenColumnColor", _evenColumnColor);
    fields("oddColumnColor", _oddColumnColor);
}

Ref<bundles::ThumbnailFromBundleView> RewardSpecialView::SetRewardContent(
    const EventHubRewardsViewDataBuilder::RewardViewInfo& record, bool claimed, int milestoneIndex) {
    _rewardBackgroundImage->SetColor(milestoneIndex % 2 == 1 ? _oddColumnColor : _evenColumnColor);
    _rewardTitleLabel->SetText(ToUpper(record.RewardTitle));
    _rewardThumbnail->SetThumbnail(record);
    SetClaimed(claimed);
    return _rewardThumbnail->RewardThumbnailFromBundle();
}

void RewardSpecialView::SetClaimed(bool claimed) {
    if (claimed) _rewardThumbnail->SetThumbnailAsClaimed(true);
    _rewardTitleLabel->SetColor(claimed ? _claimedTextColor : Color::White);
}

void ProgressIndicatorView::Describe(Fields& fields) {
    Component::Describe(fields);
    fields.Required("scoreText", _scoreText);
    fields.Required("indicatorContainer", _indicatorContainer);
    fields.Required("indicatorAboveGlow", _indicatorAboveGlow);
    fields.Required("indicatorBelowGlow", _indicatorBelowGlow);
    fields("shouldUseEventSkinColor", _shouldUseEventSkinColor);
}

void ProgressIndicatorView::Setup(const ViewInfo& info, Color eventColor) {
    _scoreText->SetText(core::FormattedString(info.score));
    if (!_shouldUseEventSkinColor) return;
    _indicatorContainer->SetColor(eventColor);
    // Both glows fade out along their direction, in the event's colour.
    const Color opaque(eventColor.r, eventColor.g, eventColor.b, 1);
    const Color clear(eventColor.r, eventColor.g, eventColor.b, 0);
    for (const Ref<ui::CustomRotatedGradient>& glow : {_indicatorAboveGlow, _indicatorBelowGlow}) {
        glow->SetGradient(Gradient::Between(opaque, clear));
    }
}

// The plain and the premium node templates share this view, and each names only the parts it draws: the plain one has
// no premium button and no points beside a number, the premium one none of the special, crow and winter looks, and
// neither names the bar's glow or the outer glow. So every part but the list template, the rewards parent, the points
// label and the free button with its label may be missing, and what uses a missing part skips it.
void MilestoneNodeView::Describe(Fields& fields) {
    Component::Describe(fields);
    fields.Required("multipleRewardListTemplate", _multipleRewardListTemplate);
    fields("specialRewardTemplate", _specialRewardTemplate);
    fields("crowGearRewardTemplate", _crowGearRewardTemplate);
    fields("winterGearRewardTemplate", _winterGearRewardTemplate);
    fields.Required("rewardsParent", _rewardsParent);
    fields.Required("milestonePointsLabel", _milestonePointsLabel);
    fields("milestonePointsText", _milestonePointsText);
    fields("milestonePoints", _milestonePoints);
    fields.Required("milestoneClaimButton", _milestoneClaimButton);
    fields("milestonePremiumClaimButton", _milestonePremiumClaimButton);
    fields.Required("milestoneClaimText", _milestoneClaimText);
    fields("milestoneProgressBar", _milestoneProgressBar);
    fields("milestoneProgressBarFill", _milestoneProgressBarFill);
    fields("milestoneProgressBarGlow", _milestoneProgressBarGlow);
    fields("shouldUseEventSkinColor", _shouldUseEventSkinColor);
    fields("hideDiamondForCollectButton", _hideDiamondForCollectButton);
    fields("outerDiamond", _outerDiamond);
    fields("outerGlow", _outerGlow);
    fields("innerDiamond", _innerDiamond);
    fields("innerGlow", _innerGlow);
}

void MilestoneNodeView::Setup(const ViewData& data, const Ref<ProgressIndicatorView>& progressIndicatorTemplate,
                              bool isElitePassActive) {
    _milestoneViewData = data;
    if (data.Layout == MilestoneEventHubConfig::MilestoneLayout::PremiumRewards) {
        // Grouped by the language, as the game writes every number on screen ("1,000").
        _milestonePointsLabel->SetText(localization::Number(data.MilestoneIndex + 1));
        const bool showPoints = data.ShowMilestonePointsOnPremiumTrack;
        if (showPoints && _milestonePointsText)
            _milestonePointsText->SetText(core::FormattedString(data.PointsToAchieve));
        if (_milestonePoints) _milestonePoints->SetActive(showPoints);
    } else {
        _milestonePointsLabel->SetText(core::FormattedString(data.PointsToAchieve));
    }
    _milestoneClaimText->SetText(localization::Localization::Get("PvpCollect"));
    // A node set up again (the track refreshes after a claim) keeps its one subscription.
    if (!_listensToSubscription && App::IsValid()) {
        App::MultiplayerSubscriptionInteractor().OnChanged.Subscribe(this, &MilestoneNodeView::OnPremiumPlusChanged);
        _listensToSubscription = true;
    }
    SetupProgressBar(progressIndicatorTemplate);
    SetupClaimButton(isElitePassActive);
    SetupNodeDiamondIcon(data.Layout == MilestoneEventHubConfig::MilestoneLayout::PremiumRewards);
}

float MilestoneNodeView::SegmentFill(const ViewData& data) {
    if (!data.IsComplete) return 0;
    const auto reached = static_cast<float>(data.PointsToAchieve);
    const auto next = static_cast<float>(data.PointsToNextMilestone);
    const auto current = static_cast<float>(data.CurrentPoints);
    if (reached == next) return 0;
    return std::clamp((current - reached) / (next - reached), 0.0f, 1.0f);
}

void MilestoneNodeView::SetupProgressBar(const Ref<ProgressIndicatorView>& progressIndicatorTemplate) {
    // The marker of an earlier set-up goes, so that a node set up again shows one marker where the points now lie.
    if (_progressIndicator) {
        Destroy(_progressIndicator);
        _progressIndicator = nullptr;
    }
    if (_milestoneViewData.MilestoneIndex == _milestoneViewData.MilestoneCount - 1) {
        if (_milestoneProgressBar) _milestoneProgressBar->GetSceneObject().SetActive(false);
        return;
    }
    if (_shouldUseEventSkinColor) {
        if (_milestoneProgressBarFill) _milestoneProgressBarFill->SetColor(_milestoneViewData.EventColor);
        if (_milestoneProgressBarGlow) _milestoneProgressBarGlow->SetColor(_milestoneViewData.EventColor);
    }
    if (_milestoneProgressBar) {
        _milestoneProgressBar->SetRange(0, 1);
        _milestoneProgressBar->SetValue(SegmentFill(_milestoneViewData));
    }
    // A track made without a marker template, or a node without a fill to place it on, shows the fill alone.
    if (_milestoneViewData.IsComplete && _milestoneViewData.CurrentPoints < _milestoneViewData.PointsToNextMilestone &&
        progressIndicatorTemplate && _milestoneProgressBarFill) {
        // Placed on the fill, where the player's points lie on this segment, then kept at that place under the bar
        // itself, so that it is drawn over the fill and the bar's other pieces. The slider fills its image, whose rect
        // keeps its full width whatever the value, rather than ending the fill's rect at the value: so the marker is
        // anchored at the fill's fraction, where the fill ends, and keeps its authored offset from there.
        Transform& fill = _milestoneProgressBarFill->GetTransform();
        _progressIndicator = &Instantiate(progressIndicatorTemplate, Ref<Transform>(&fill))->GetSceneObject();
        _progressIndicator->SetActive(true);
        if (const auto rect = _progressIndicator->GetComponent<RectTransform>()) {
            const Vector2 at{SegmentFill(_milestoneViewData), 0.5f};
            rect->SetAnchors(at, at);
            const Ref<RectTransform> fillRect = _milestoneProgressBarFill->GetComponent<RectTransform>();
            if (Transform* bar = fill.ParentPointer(); bar && fillRect) {
                // The point `at` of the fill, as a point of the bar and a distance from it.
                const Vector2 anchor =
                    fillRect->AnchorMin() + Vector2::Scale(fillRect->AnchorMax() - fillRect->AnchorMin(), at);
                const Vector2 shift =
                    fillRect->OffsetMin() + Vector2::Scale(fillRect->OffsetMax() - fillRect->OffsetMin(), at);
                const Vector2 position = rect->AnchoredPosition();
                _progressIndicator->GetTransform().SetParent(*bar, false);
                rect->SetAnchors(anchor, anchor);
                rect->SetAnchoredPosition(position + shift);
            }
        }
        if (const auto indicator = _progressIndicator->GetComponent<ProgressIndicatorView>()) {
            indicator->Setup({.score = _milestoneViewData.CurrentPoints}, _milestoneViewData.EventColor);
        }
    }
}

void MilestoneNodeView::SetupClaimButton(bool isElitePassActive) {
    const bool reached = _milestoneViewData.IsComplete;
    _milestoneClaimButton->GetSceneObject().SetActive(_milestoneViewData.HasFreeReward);
    if (!_milestoneViewData.HasFreeReward) {
        ReplaceClick(_milestoneClaimButton, this, {});
    } else if (!reached) {
        // One handler however often the track is set up again: a press shows one toast.
        ReplaceClick(_milestoneClaimButton, this, [this] { ShowNotReachedRewardToastFreeMilestone(); });
    } else if (_milestoneViewData.Claimable && !_milestoneViewData.WasClaimed) {
        if (_hideDiamondForCollectButton && _outerDiamond) _outerDiamond->GetSceneObject().SetActive(false);
        ReplaceClick(_milestoneClaimButton, this, [this] {
            App::MenuMusic().PlayButtonPressClip();
            OnClaimButtonClicked(_milestoneViewData.MilestoneIndex, false);
        });
    } else {
        _milestoneClaimButton->GetSceneObject().SetActive(false);
        ReplaceClick(_milestoneClaimButton, this, {});
    }

    if (!_milestonePremiumClaimButton) return;
    _milestonePremiumClaimButton->GetSceneObject().SetActive(_milestoneViewData.HasPremiumReward);
    if (!_milestoneViewData.HasPremiumReward) {
        ReplaceClick(_milestonePremiumClaimButton, this, {});
    } else if (!reached) {
        ReplaceClick(_milestonePremiumClaimButton, this, [this] { ShowNotReachedRewardToastPremiumMilestone(); });
    } else if (!isElitePassActive) {
        ReplaceClick(_milestonePremiumClaimButton, this, [this] { ShowLockedRewardToast(); });
    } else if (_milestoneViewData.Claimable && !_milestoneViewData.WasPremiumClaimed) {
        ReplaceClick(_milestonePremiumClaimButton, this,
                     [this] { OnClaimButtonClicked(_milestoneViewData.MilestoneIndex, true); });
    } else {
        ReplaceClick(_milestonePremiumClaimButton, this, {});
    }
}

void MilestoneNodeView::SetupNodeDiamondIcon(bool isPremiumTrack) {
    if (!_milestoneViewData.IsComplete) return;
    if (_innerDiamond) _innerDiamond->GetSceneObject().SetActive(!isPremiumTrack);
    if (_innerGlow) _innerGlow->GetSceneObject().SetActive(true);
    if (_outerGlow) _outerGlow->GetSceneObject().SetActive(true);
    if (!_shouldUseEventSkinColor) return;
    for (const Ref<Image>& image : {_innerDiamond, _outerDiamond}) {
        if (image) image->SetColor(_milestoneViewData.EventColor);
    }
    // The glows are flat shapes whose softness is the see-through of their authored colour: they take the event's
    // colour and keep their own alpha, as a tinted soft sprite would, instead of covering the diamond.
    for (const Ref<Image>& image : {_innerGlow, _outerGlow}) {
        if (image) {
            image->SetColor(Color(_milestoneViewData.EventColor.r, _milestoneViewData.EventColor.g,
                                  _milestoneViewData.EventColor.b, image->GetColor().a));
        }
    }
}

void MilestoneNodeView::OnPremiumPlusChanged() {
    // The change may be heard while the game shuts down, with no interactor left to ask.
    if (App::IsValid() && App::MultiplayerSubscriptionInteractor().IsSubscriber()) SetupClaimButton(false);
}

void MilestoneNodeView::OnDisable() {
    if (_listensToSubscription && App::IsValid()) {
        App::MultiplayerSubscriptionInteractor().OnChanged.UnsubscribeAll(this);
    }
    _listensToSubscription = false;
}

void MilestoneNodeView::OnDestroy() {
    OnDisable();
    _milestoneClaimButton->Clicked.UnsubscribeAll(this);
    if (_milestonePremiumClaimButton) _milestonePremiumClaimButton->Clicked.UnsubscribeAll(this);
    OnClaimButtonClicked.Clear();
    OnBlockedRewardPopupShown.Clear();
    OnNotReachedRewardPopupShown.Clear();
}

// Each layout call makes its reward view the first time; a node laid out again fills that view anew rather than
// stacking a second one under its rewards parent.
std::vector<Ref<bundles::ThumbnailFromBundleView>> MilestoneNodeView::SetMultipleRewardsLayout(
    const std::vector<RewardViewInfo>& rewards) {
    if (!_rewardListView) {
        _rewardListView = Instantiate(_multipleRewardListTemplate, _rewardsParent);
        _rewardListView->GetSceneObject().SetActive(true);
    }
    _rewardListView->SetRewardsData(rewards, _milestoneViewData.WasClaimed, _milestoneViewData.MilestoneIndex,
                                    _milestoneViewData.EventColor);
    return _rewardListView->GetRewardThumbnails();
}

std::vector<Ref<bundles::ThumbnailFromBundleView>> MilestoneNodeView::SetPremiumRewardsLayout(
    const std::vector<RewardViewInfo>& rewards, bool activeStatus, const std::string& eventId) {
    if (!_rewardListView) {
        _rewardListView = Instantiate(_multipleRewardListTemplate, _rewardsParent);
        _rewardListView->GetSceneObject().SetActive(true);
    }
    _rewardListView->SetPremiumTrackRewardsData(rewards, _milestoneViewData.WasClaimed,
                                                _milestoneViewData.WasPremiumClaimed, _milestoneViewData.MilestoneIndex,
                                                _milestoneViewData.EventColor, activeStatus);
    SetupUnlockAnimations(activeStatus, eventId);
    return _rewardListView->GetRewardThumbnails();
}

Ref<bundles::ThumbnailFromBundleView> MilestoneNodeView::SetSpecialRewardLayout(const RewardViewInfo& reward) {
    if (!_specialRewardTemplate) {
        // A template without the special view shows the prize in the plain list.
        const auto thumbnails = SetMultipleRewardsLayout({reward});
        return thumbnails.empty() ? nullptr : thumbnails.front();
    }
    if (!_rewardSpecialView) {
        _rewardSpecialView = Instantiate(_specialRewardTemplate, _rewardsParent);
        _rewardSpecialView->GetSceneObject().SetActive(true);
    }
    return _rewardSpecialView->SetRewardContent(reward, _milestoneViewData.WasClaimed,
                                                _milestoneViewData.MilestoneIndex);
}

Ref<CrowGearThumbnailFromBundleView> MilestoneNodeView::SetCrowGearRewardLayout(const RewardViewInfo& reward) {
    // A node template without the crow look has no view to show it in; the controller then presents no thumbnail.
    if (!_crowGearRewardTemplate) return nullptr;
    if (!_crowGearRewardView) {
        _crowGearRewardView = Instantiate(_crowGearRewardTemplate, _rewardsParent);
        _crowGearRewardView->GetSceneObject().SetActive(true);
    }
    return _crowGearRewardView->SetRewardContent(reward, _milestoneViewData.WasClaimed);
}

Ref<WinterGearThumbnailFromBundleView> MilestoneNodeView::SetWinterGearRewardLayout(const RewardViewInfo& reward) {
    // Likewise for a template without the winter look.
    if (!_winterGearRewardTemplate) return nullptr;
    if (!_winterGearRewardView) {
        _winterGearRewardView = Instantiate(_winterGearRewardTemplate, _rewardsParent);
        _winterGearRewardView->GetSceneObject().SetActive(true);
    }
    return _winterGearRewardView->SetRewardContent(reward, _milestoneViewData.WasClaimed);
}

void MilestoneNodeView::SetupUnlockAnimations(bool activeStatus, const std::string& eventId) {
    // Only the premium layout's list has the two items to animate; a cell made without an unlocking animator has
    // nothing to play.
    if (!_milestoneViewData.IsComplete || !_milestoneViewData.Claimable || !_rewardListView) return;
    StopAllRoutines();
    const auto& rewards = _rewardListView->Rewards();
    for (std::size_t item = 0; item < rewards.size() && item < 2; ++item) {
        const Ref<RewardListItemView>& reward = rewards[item];
        if (!reward->UnlockingAnimator()) continue;
        const bool status = item == 0 && activeStatus;
        StartRoutine([](Ref<RewardListItemView> cell, ViewData data, std::string id, bool pass) -> Routine {
            co_await Seconds(Time::DeltaTime());
            // The screen may have closed during the frame's wait, taking the cell with it.
            if (cell) cell->PlayUnlockAnimations(data, id, pass);
        }(reward, _milestoneViewData, eventId, status));
    }
}

void MilestoneNodeView::UnlockPremiumRewardAnimation(const std::string& eventId, bool activeStatus) {
    // A node laid out without the premium list (another layout) has no premium item to unlock.
    if (!_rewardListView || _rewardListView->Rewards().empty()) return;
    _rewardListView->Rewards().front()->PlayUnlockAnimations(_milestoneViewData, eventId, activeStatus);
}

void MilestoneNodeView::SetRewardsAsClaimed(bool isPremiumReward) {
    // The node's data learns of the claim too: a later rebuild of the buttons (a change of subscription) must not
    // offer the claimed reward again.
    if (isPremiumReward) {
        _milestoneViewData.WasPremiumClaimed = true;
        if (_milestonePremiumClaimButton) _milestonePremiumClaimButton->GetSceneObject().SetActive(false);
    } else {
        _milestoneViewData.WasClaimed = true;
        _milestoneClaimButton->GetSceneObject().SetActive(false);
        if (_hideDiamondForCollectButton && _outerDiamond) _outerDiamond->GetSceneObject().SetActive(true);
    }
    switch (_milestoneViewData.Layout) {
        case MilestoneEventHubConfig::MilestoneLayout::MultipleRewards:
            if (_rewardListView) _rewardListView->UpdateRewardsAsClaimed();
            break;
        case MilestoneEventHubConfig::MilestoneLayout::PremiumRewards:
            if (_rewardListView) _rewardListView->UpdatePremiumTrackRewardsAsClaimed(isPremiumReward);
            break;
        case MilestoneEventHubConfig::MilestoneLayout::SpecialReward:
            if (_rewardSpecialView) _rewardSpecialView->SetClaimed(true);
            break;
        case MilestoneEventHubConfig::MilestoneLayout::CrowReward: break;
        case MilestoneEventHubConfig::MilestoneLayout::WinterReward:
            if (_winterGearRewardView) _winterGearRewardView->SetClaimed(true);
            break;
    }
}

// Called for the button that was touched, which therefore exists.
Rect MilestoneNodeView::RectOf(const Ref<Button>& button) const {
    const auto rect = button->GetComponent<RectTransform>();
    return rect ? rect->ScreenRect() : Rect{};
}

void MilestoneNodeView::ShowLockedRewardToast() {
    App::MenuMusic().PlayInfoButtonClip();
    OnBlockedRewardPopupShown(RectOf(_milestonePremiumClaimButton));
}

void MilestoneNodeView::ShowNotReachedRewardToastFreeMilestone() {
    ShowNotReachedRewardToast(RectOf(_milestoneClaimButton));
}

void MilestoneNodeView::ShowNotReachedRewardToastPremiumMilestone() {
    ShowNotReachedRewardToast(RectOf(_milestonePremiumClaimButton));
}

void MilestoneNodeView::ShowNotReachedRewardToast(Rect anchor) {
    App::MenuMusic().PlayInfoButtonClip();
    OnNotReachedRewardPopupShown(anchor, _milestoneViewData.PointsToAchieve - _milestoneViewData.CurrentPoints);
}

bool MilestoneNodeView::IsClaimButtonShown() const {
    // Shown to claim: a reached, unclaimed reward. An unreached one's button only explains.
    return _milestoneClaimButton->GetSceneObject().ActiveSelf() && _milestoneViewData.IsComplete;
}

bool MilestoneNodeView::IsPremiumClaimButtonShown() const {
    return _milestonePremiumClaimButton && _milestonePremiumClaimButton->GetSceneObject().ActiveSelf();
}

void ElitePassUnlockPopup::Describe(Fields& fields) {
    PopupView::Describe(fields);
    fields.Required("closeButton", _closeButton);
    fields.Required("timelinePlayer", _timelinePlayer);
    fields.Required("unlockedText", _unlockedText);
}

void ElitePassUnlockPopup::OnCreate() {
    PopupView::OnCreate();
    _closeButton->Clicked.Subscribe(this, &ElitePassUnlockPopup::CheckClose);
    _unlockedText->SetText(localization::Localization::Get(unlockedTextKey));
}

void ElitePassUnlockPopup::CheckClose() {
    // A template whose player has no clip has no opening to skip.
    ClipState* timeline = _timelinePlayer->State();
    if (timeline && timeline->time < timeline->Length() / 2) {
        timeline->time = timeline->Length() / 2;
        _timelinePlayer->Sample();
        return;
    }
    Dismiss(false);
}

}  // namespace karvex::liveevents
