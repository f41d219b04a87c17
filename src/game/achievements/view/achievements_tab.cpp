#include "game/achievements/view/achievements_tab.h"

#include "framework/localization/numbers.h"
#include "game/achievements/view/reward_indicators.h"

#include <algorithm>

#include "base/fields.h"
#include "base/format.h"
#include "base/guard.h"
#include "base/strings.h"
#include "engine/render/material.h"
#include "engine/render/texture.h"
#include "engine/routines/routine.h"
#include "engine/scene/scene_object.h"
#include "engine/scene/transform.h"
#include "engine/widgets/controls/button.h"
#include "engine/widgets/controls/scroll_view.h"
#include "engine/widgets/image.h"
#include "engine/widgets/label.h"
#include "engine/widgets/rect_transform.h"
#include "engine/widgets/widget_system.h"
#include "framework/core/utils/big_numbers.h"
#include "framework/localization/localization.h"
#include "framework/ui/layout/distributors.h"
#include "framework/ui/motion/tween_groups.h"
#include "framework/ui/popups/popup_factory.h"
#include "framework/ui/screens/screen_view_presenter.h"
#include "game/achievements/achievements_app_delegate.h"
#include "game/achievements/core/achievement.h"
#include "game/achievements/core/achievement_rewards.h"
#include "game/achievements/core/achievements.h"
#include "game/achievements/dataaccess/achievement_information.h"
#include "game/achievements/view/road_map_popup.h"
#include "game/app/app.h"
#include "game/app/services/routine_runner.h"
#include "game/bundles/bundle_downloader_factory.h"
#include "game/bundles/bundle_names.h"
#include "game/bundles/bundles.h"
#include "game/bundles/composite_bundle_downloader.h"
#include "game/bundles/views/bundle_download_status_view.h"
#include "game/economy/rewards/popups/collect_rewards_popup_player.h"
#include "game/menus/popups/dialog_popup.h"
#include "game/store/multipliers.h"

namespace karvex::achievements {

using localization::Localization;

KARVEX_COMPONENT(CardContextualButton);
KARVEX_COMPONENT(IncompleteAchievementView);
KARVEX_COMPONENT(CompletedAchievementView);
KARVEX_COMPONENT(AchievementStepIconView);
KARVEX_COMPONENT(AchievementProgressionView);
KARVEX_COMPONENT(AchievementCardView);
KARVEX_COMPONENT(TopBarBadgeView);
KARVEX_COMPONENT(BadgeContainerView);
KARVEX_COMPONENT(AchievementsTabViewComposer);

namespace {

void ApplyGradient(const Ref<Image>& target, Color top, Color bottom) {
    target->SetColor(top);
    target->SetGradient(bottom);
}

Color WithAlpha(Color color, float alpha) {
    return {color.r, color.g, color.b, alpha};
}

}  // namespace

std::string StepRewardsCurrencyIconChooser::IconNameFromRewards(const metagame::CurrencyReward& rewards) {
    if (rewards.gems > 0) return "DiamondIcon";
    if (rewards.gold > 0) return "CoinIcon";
    if (rewards.tokens > 0) return "pvpCurrency";
    return "";
}

// The amount beside the icon is that of the icon's own currency. Taking the largest of the three amounts instead would
// put, for a step of 10 gems and 3000 gold, "3000" beside the gem icon: a prize the step does not give. The other
// currencies of the step are listed apart (OtherPrizes), so that none of the prize goes unshown.
std::string StepRewardsCurrencyIconChooser::AmountOfIconCurrency(const metagame::CurrencyReward& rewards) {
    if (rewards.gems > 0) return core::FormattedString(App::UiHardCurrencyMultiplier().GetDisplayValue(rewards.gems));
    if (rewards.gold > 0) return core::FormattedString(rewards.gold);
    return core::FormattedString(rewards.tokens);
}

std::vector<std::pair<std::string, std::string>> StepRewardsCurrencyIconChooser::OtherPrizes(
    const metagame::CurrencyReward& rewards) {
    std::vector<std::pair<std::string, std::string>> prizes;
    if (rewards.gems > 0)
        prizes.emplace_back("DiamondIcon",
                            core::FormattedString(App::UiHardCurrencyMultiplier().GetDisplayValue(rewards.gems)));
    if (rewards.gold > 0) prizes.emplace_back("CoinIcon", core::FormattedString(rewards.gold));
    if (rewards.tokens > 0) prizes.emplace_back("pvpCurrency", core::FormattedString(rewards.tokens));
    // The first is the main prize, shown with the icon that the chooser names.
    if (!prizes.empty()) prizes.erase(prizes.begin());
    return prizes;
}

void AchievementRewardsCollector::Collect(const std::string& title, const metagame::CurrencyReward& rewards) {
    if (rewards.gems > 0) _collectRewardsPlayer.CollectHardCurrency(rewards.gems);
    if (rewards.tokens > 0) _collectRewardsPlayer.CollectPvpCurrency(rewards.tokens);
    if (rewards.gold > 0) _collectRewardsPlayer.CollectSoftCurrency(rewards.gold);
    _collectRewardsPlayer.Play(title);
}

void AchievementRewardsCollector::CollectBadge(const std::string& title, const Ref<Texture>& texture,
                                               const std::string& text) {
    _collectRewardsPlayer.CollectGeneric(title, texture, text);
    _collectRewardsPlayer.Play("");
}

AchievementCardCentralizer::~AchievementCardCentralizer() {
    if (_centerOnChild) _centerOnChild->SpringFinished.UnsubscribeAll(this);
}

void AchievementCardCentralizer::FocusOnAchievement(AchievementType type) {
    if (!_centerOnChild) return;
    // A type without a card (an indicator pointing at nothing any more) leaves the list where it is.
    const auto found = _typeToControllerMap.find(type);
    if (found == _typeToControllerMap.end() || !found->second) return;
    _centerOnChild->SetCenterOnChild(true);
    _centerOnChild->SpringFinished.UnsubscribeAll(this);
    _centerOnChild->SpringFinished.Subscribe(this, &AchievementCardCentralizer::FireCentered);
    _centerOnChild->CenterOn(found->second->Rect());
}

void AchievementCardCentralizer::FireCentered() {
    if (!_centerOnChild) return;
    _centerOnChild->SpringFinished.UnsubscribeAll(this);
    _centerOnChild->SetCenterOnChild(false);
}

void CardContextualButton::Describe(Fields& fields) {
    Component::Describe(fields);
    fields.Required("button", _button);
    fields.Required("equipContext", _equipContext);
    fields.Required("equipIcon", _equipIcon);
    fields.Required("claimRewardsContext", _claimRewardsContext);
    fields.Required("rewardsIconSprite", _rewardsIconSprite);
    fields.Required("rewardsLabel", _rewardsLabel);
    fields.Required("unlockAchievementContext", _unlockAchievementContext);
    fields.Required("contextButtonDisplaySequencer", _contextButtonDisplaySequencer);
}

void CardContextualButton::OnStart() {
    _button->Clicked.Subscribe(this, &CardContextualButton::FireActionButtonClick);
}

void CardContextualButton::DisableAll() {
    _contextButtonDisplaySequencer->ResetToStart();
    _equipContext->SetActive(false);
    _claimRewardsContext->SetActive(false);
    _unlockAchievementContext->SetActive(false);
    // Without a context there is nothing to press: the last face's action would run again.
    _button->GetSceneObject().SetActive(false);
}

void CardContextualButton::PlaySequencer() {
    _button->GetSceneObject().SetActive(true);
    _contextButtonDisplaySequencer->PlayForward();
}

void CardContextualButton::SetEquipBadgeContext(bool equipped) {
    DisableAll();
    _equipIcon->SetActive(equipped);
    _equipContext->SetActive(true);
    PlaySequencer();
}

void CardContextualButton::SetClaimRewardsContext(const std::string& rewardsAmount, const std::string& rewardsSprite) {
    DisableAll();
    _rewardsLabel->SetText(rewardsAmount);
    _rewardsIconSprite->SetSprite(Sprite(rewardsSprite));
    _claimRewardsContext->SetActive(true);
    PlaySequencer();
}

void CardContextualButton::SetUnlockAchievementContext() {
    DisableAll();
    _unlockAchievementContext->SetActive(true);
    PlaySequencer();
}

void IncompleteAchievementView::SetGradient(const Ref<Image>& target, Color top, Color bottom) {
    ApplyGradient(target, top, bottom);
}

void CompletedAchievementView::SetGradient(const Ref<Image>& target, Color top, Color bottom) {
    ApplyGradient(target, top, bottom);
}

void IncompleteAchievementView::Describe(Fields& fields) {
    Component::Describe(fields);
    fields.Required("emblem", _emblem);
    fields.Required("title", _title);
    fields.Required("nextGoal", _nextGoal);
    fields.Required("prizeIcon", _prizeIcon);
    fields.Required("prizeAmount", _prizeAmount);
    fields("otherPrizeIcon1", _otherPrizeIcons[0]);
    fields("otherPrizeAmount1", _otherPrizeAmounts[0]);
    fields("otherPrizeIcon2", _otherPrizeIcons[1]);
    fields("otherPrizeAmount2", _otherPrizeAmounts[1]);
    fields.Required("rarityTag", _rarityTag);
    fields.Required("rarityLabel", _rarityLabel);
    fields.Required("border", _border);
    fields.Required("badgeRadialGradient", _badgeRadialGradient);
}

void IncompleteAchievementView::SetView(const Data& inputViewData) {
    // A type whose data asset has no picture keeps the frame's own rather than showing an empty one.
    if (inputViewData.Badge) _emblem->SetTexture(inputViewData.Badge);
    _title->SetText(inputViewData.LocalizedTitle);
    _nextGoal->SetText(inputViewData.LocalizedGoalDescription);
    _prizeIcon->SetSprite(Sprite(inputViewData.PrizeIconName));
    _prizeAmount->SetText(inputViewData.PrizeAmount);
    // A step that pays in several currencies shows each of them, not only the main one.
    for (std::size_t i = 0; i < _otherPrizeIcons.size(); ++i) {
        const bool shown = i < inputViewData.OtherPrizes.size();
        if (_otherPrizeIcons[i]) {
            _otherPrizeIcons[i]->GetSceneObject().SetActive(shown);
            if (shown) _otherPrizeIcons[i]->SetSprite(Sprite(inputViewData.OtherPrizes[i].first));
        }
        if (_otherPrizeAmounts[i]) {
            _otherPrizeAmounts[i]->GetSceneObject().SetActive(shown);
            _otherPrizeAmounts[i]->SetText(shown ? inputViewData.OtherPrizes[i].second : "");
        }
    }
    _rarityLabel->SetText(inputViewData.RarityTitle);
    SetGradient(_rarityTag, inputViewData.RarityLighterTone, inputViewData.RarityDarkerTone);
    SetGradient(_border, inputViewData.RarityLighterTone, inputViewData.RarityDarkerTone);
    SetBadgeHeaderColor(inputViewData.RarityDarkerTone);
}

void IncompleteAchievementView::SetBadgeHeaderColor(Color color) {
    _badgeRadialGradient->SetColor(WithAlpha(color, 0.8f));
}

void CompletedAchievementView::Describe(Fields& fields) {
    Component::Describe(fields);
    fields.Required("emblem", _emblem);
    fields.Required("title", _title);
    fields.Required("rarityTitle", _rarityTitle);
    fields.Required("rarityTag", _rarityTag);
    fields.Required("border", _border);
    fields.Required("header", _header);
}

void CompletedAchievementView::SetView(const Data& viewData) {
    // No emblem while the badge's bundle is not on the device: the download shows in its place.
    _emblem->GetSceneObject().SetActive(static_cast<bool>(viewData.Badge));
    if (viewData.Badge) _emblem->SetTexture(viewData.Badge);
    _title->SetText(viewData.LocalizedTitle);
    _rarityTitle->SetText(viewData.RarityTitle);
    SetGradient(_rarityTag, viewData.RarityLightTone, viewData.RarityDarkTone);
    SetGradient(_border, viewData.RarityLightTone, viewData.RarityDarkTone);
    SetBadgeHeaderColor(viewData.RarityDarkTone);
}

void CompletedAchievementView::SetBadgeHeaderColor(Color color) {
    _header->SetColor(WithAlpha(color, 0.8f));
}

void AchievementStepIconView::Describe(Fields& fields) {
    Component::Describe(fields);
    fields.Required("completedSequencer", _completedSequencer);
    fields.Required("claimAvailableSequencer", _claimAvailableSequencer);
    fields.Required("stepNumberLabel", _stepNumberLabel);
}

void AchievementStepIconView::SetStepNumber(int step) {
    _stepNumberLabel->SetText(localization::Number(step));
}

void AchievementStepIconView::ResetAllToBeginning() {
    // The completed look first: the claim-available one, sampled last, is the mark's first look.
    _completedSequencer->ResetToStart();
    _claimAvailableSequencer->ResetToStart();
}

void AchievementStepIconView::SetAvailableRewards() {
    ResetAllToBeginning();
    _claimAvailableSequencer->PlayForward();
}

void AchievementStepIconView::SetComplete() {
    ResetAllToBeginning();
    _completedSequencer->PlayForward();
}

void AchievementProgressionView::Describe(Fields& fields) {
    Component::Describe(fields);
    fields.Required("stepIconsParent", _stepIconsParent);
    fields.Required("stepIconTemplate", _stepIconTemplate);
    fields.Required("progressBar", _progressBar);
    fields.Required("claimBadgeLocked", _claimBadgeLocked);
    fields.Required("claimBadgeUnlocked", _claimBadgeUnlocked);
}

void AchievementProgressionView::CreateStepIcons(int iconsToCreate, int totalSteps) {
    if (!_iconViews) _iconViews.emplace();
    for (int i = 1; i <= iconsToCreate; ++i) {
        const Ref<SceneObject> object = Instantiate(_stepIconTemplate, _stepIconsParent->GetTransform());
        object->SetActive(true);
        const float at = static_cast<float>(i) / static_cast<float>(totalSteps);
        if (const Ref<RectTransform> rect = object->GetComponent<RectTransform>())
            rect->SetAnchors({at, 0.5f}, {at, 0.5f});
        const Ref<AchievementStepIconView> icon = object->GetComponent<AchievementStepIconView>();
        icon->SetStepNumber(i);
        _iconViews->push_back(icon);
    }
}

void AchievementProgressionView::SetViewData(const Data& data) {
    // The marks are made once, on the first data; the last step has the badge at the bar's end instead.
    const int steps = static_cast<int>(data.Steps.size());
    if (!_iconViews) CreateStepIcons(std::max(steps - 1, 0), std::max(steps, 1));
    for (std::size_t k = 0; k < _iconViews->size() && k < data.Steps.size(); ++k) {
        if (data.Steps[k].HasRewardsToCollect) (*_iconViews)[k]->SetAvailableRewards();
        if (data.Steps[k].IsCompleted) (*_iconViews)[k]->SetComplete();
    }
    SetOverallProgress(data.OverallProgress);
    _claimBadgeLocked->SetActive(!data.IsPendingBadgeClaim);
    _claimBadgeUnlocked->SetActive(data.IsPendingBadgeClaim);
}

void AchievementProgressionView::SetOverallProgress(float progress) {
    _progressBar->SetFillAmount(progress);
}

void AchievementCardView::Describe(Fields& fields) {
    Component::Describe(fields);
    fields.Required("contextualButton", _contextualButton);
    fields.Required("incompleteAchievement", _incompleteAchievement);
    fields.Required("completeAchievementView", _completeAchievementView);
    fields.Required("progressionView", _progressionView);
    fields.Required("cardButton", _cardButton);
    fields.Required("mainContainer", _mainContainer);
    fields.Required("lowerDownloadWidget", _lowerDownloadWidget);
    fields.Required("upperDownloadWidget", _upperDownloadWidget);
}

void AchievementCardView::OnStart() {
    _cardButton->Clicked.Subscribe(this, &AchievementCardView::TriggerCardClick);
    _contextualButton->ActionButtonClick.Subscribe(this, &AchievementCardView::ActionButtonClick);
}

void AchievementCardView::OnDestroy() {
    _contextualButton->ActionButtonClick.UnsubscribeAll(this);
}

void AchievementCardView::ActionButtonClick() {
    if (_contextEventTrigger) (this->*_contextEventTrigger)();
}

Vector3 AchievementCardView::MainContainerCenter() const {
    // Halfway between its lower left and upper right corners, wherever its pivot lies.
    const auto corners = _mainContainer->WorldCorners();
    return (corners[0] + corners[2]) * 0.5f;
}

RectTransform& AchievementCardView::Rect() const {
    return *GetSceneObject().GetComponent<RectTransform>();
}

void AchievementCardView::SetProgression(const IncompleteAchievementView::Data& incompleteAchievementViewData,
                                         const AchievementProgressionView::Data& data, StepIdentifier stepInProgress,
                                         bool hasRewardsToCollect, bool hasAchievementBadgeToCollect) {
    _contextualButton->DisableAll();
    if (hasRewardsToCollect) {
        // The button offers the first completed step's prize, which is also the step the card shows.
        _stepIdentifier = stepInProgress;
        _contextEventTrigger = &AchievementCardView::FireCollectRewards;
        _contextualButton->SetClaimRewardsContext(incompleteAchievementViewData.PrizeAmount,
                                                  incompleteAchievementViewData.PrizeIconName);
    } else if (hasAchievementBadgeToCollect) {
        _contextEventTrigger = &AchievementCardView::FireUnlockAchievement;
        _contextualButton->SetUnlockAchievementContext();
    }
    _progressionView->SetViewData(data);
    _completeAchievementView->GetSceneObject().SetActive(false);
    _incompleteAchievement->GetSceneObject().SetActive(true);
    _incompleteAchievement->SetView(incompleteAchievementViewData);
}

void AchievementCardView::SetComplete(const CompletedAchievementView::Data& viewData, bool equipped) {
    _contextualButton->SetEquipBadgeContext(equipped);
    _incompleteAchievement->GetSceneObject().SetActive(false);
    _completeAchievementView->GetSceneObject().SetActive(true);
    _completeAchievementView->SetView(viewData);
    _contextEventTrigger = &AchievementCardView::FireEquipBadge;
}

AchievementCardViewController::AchievementCardViewController(
    Ref<AchievementCardView> view, const AchievementData& achievementInfo, IAchievement* targetedAchievement,
    RoadMapPopupViewController* roadMapPopupViewController, AchievementRewardsCollector& rewardsCollector,
    AchievementBadgesAggregate& badgesAggregate, AchievementRewards& achievementRewards)
    : _view(std::move(view)),
      _achievementInfo(achievementInfo),
      _targetedAchievement(targetedAchievement),
      _roadMapPopupViewController(roadMapPopupViewController),
      _rewardsCollector(rewardsCollector),
      _badgesAggregate(&badgesAggregate),
      _achievementRewards(achievementRewards) {}

AchievementCardViewController::~AchievementCardViewController() = default;

Signal<StepIdentifier>& AchievementCardViewController::ClaimRewards() {
    return _view->CollectRewardsClick;
}

AchievementType AchievementCardViewController::Type() const {
    return _achievementInfo.Type();
}

void AchievementCardViewController::OnPresent() {
    // A type that the achievements lack has no steps or badge events to hear; its card keeps its template's look.
    if (_targetedAchievement) {
        _targetedAchievement->Collected().Subscribe(this, &AchievementCardViewController::OnRewardsCollected);
        _targetedAchievement->BadgeStatusChanged().Subscribe(this,
                                                             &AchievementCardViewController::OnBadgeStatusChanged);
    }
    _view->UnlockAchievementClick.Subscribe(this, &AchievementCardViewController::OnClaimBadge);
    _view->EquipBadgeClick.Subscribe(this, &AchievementCardViewController::OnEquipBadge);
    _view->CardBodyClick.Subscribe(this, &AchievementCardViewController::AchievementRoadMapClick);
    if (_badgesAggregate)
        _badgesAggregate->BadgeUnlocked.Subscribe(this, &AchievementCardViewController::OnBadgeUnlocked);
    // As in OnDismiss: a card shown without the game around it has no bundle manager to hear.
    if (app::App::IsValid())
        app::App::Bundles().BundleReady.Subscribe(this, &AchievementCardViewController::OnBundleReady);
    Update();
}

void AchievementCardViewController::OnBadgeStatusChanged(AchievementBadge& /*sender*/, BadgeState /*previous*/) {
    Update();
}

void AchievementCardViewController::OnBundleReady(const std::string& bundleName) {
    // The bundle is named after the high-definition badge, as the downloader asks for it: the small texture's name,
    // which ships with the game, names no bundle, and a notice under it would never come.
    if (bundleName == bundles::BundleNames::AchievementBadge(_achievementInfo.BadgeHighDefName())) Update();
}

void AchievementCardViewController::OnClaimBadge() {
    // Until the badge is on the device the upper widget shows its download, and the press does nothing.
    if (IsBadgeBundleReady()) ClaimBadge(*this);
}

void AchievementCardViewController::OnEquipBadge() {
    EquipBadge(*this);
}

void AchievementCardViewController::AchievementRoadMapClick() {
    if (_targetedAchievement) _roadMapPopupViewController->Show(*_targetedAchievement);
}

void AchievementCardViewController::OnDismiss() {
    if (_targetedAchievement) {
        _targetedAchievement->Collected().UnsubscribeAll(this);
        _targetedAchievement->BadgeStatusChanged().UnsubscribeAll(this);
    }
    if (_view) {
        _view->UnlockAchievementClick.UnsubscribeAll(this);
        _view->EquipBadgeClick.UnsubscribeAll(this);
        _view->CardBodyClick.UnsubscribeAll(this);
    }
    if (_badgesAggregate) _badgesAggregate->BadgeUnlocked.UnsubscribeAll(this);
    if (app::App::IsValid()) app::App::Bundles().BundleReady.UnsubscribeAll(this);
    _roadMapPopupViewController->UnsubscribeFromAchievementCollectedEvent();
}

std::shared_ptr<bundles::IBundleDownloader> AchievementCardViewController::SetBadgeBundleDownloader() const {
    // An achievement without a high-definition badge has no bundle to wait for, and a card shown without the game
    // around it has no bundle manager: either way there is nothing to download, and a claim need not wait.
    if (_achievementInfo.BadgeHighDefName().empty() || !app::App::IsValid()) return nullptr;
    return app::App::BundleDownloaderFactory().CreateAchievementsBundleDownloader(_achievementInfo);
}

bool AchievementCardViewController::IsBadgeBundleReady() const {
    const std::shared_ptr<bundles::IBundleDownloader> downloader = SetBadgeBundleDownloader();
    return !downloader || downloader->IsReady();
}

void AchievementCardViewController::CheckAndTriggerDownloadBundle(bundles::BundleDownloadStatusView& status) const {
    // A badge without a bundle of its own, or one already here, has nothing to download.
    const std::shared_ptr<bundles::IBundleDownloader> downloader = SetBadgeBundleDownloader();
    if (!downloader || downloader->IsReady()) return;
    downloader->Request();
    status.SetSelectedBundle(downloader);
    status.GetSceneObject().SetActive(true);
}

void AchievementCardViewController::Update() {
    // A type that the achievements lack has no steps or badge to show; its card keeps its template's look.
    if (!_view || !_targetedAchievement) return;
    const AchievementType type = _achievementInfo.Type();
    const AchievementBadge& badge = _targetedAchievement->Badge();
    // The tier is the server's; a type that its answer leaves out takes the shipped data's, rather than no colours.
    const AchievementRarity* tier = _achievementRewards.GetAchievementTier(type);
    const AchievementRarity& rarity = tier ? *tier : _achievementInfo.Rarity();
    if (badge.IsClaimed()) {
        // No emblem until the high-definition badge's bundle is on the device: the lower widget shows its download.
        _view->SetComplete({.Badge = _achievementInfo.BadgeHighDef(),
                            .LocalizedTitle = _achievementInfo.UpperCaseTitle(),
                            .RarityTitle = Localization::Get(rarity.ShortNameKey()),
                            .RarityLightTone = rarity.LightTone(),
                            .RarityDarkTone = rarity.DarkTone()},
                           badge.IsEquipped());
        CheckAndTriggerDownloadBundle(_view->LowerDownloadWidget());
        return;
    }
    const std::vector<AchievementStepReport> report = _targetedAchievement->CollectStepStateList();
    int firstCompleted = -1;
    int lastInProgress = 0;
    for (int i = 0; i < static_cast<int>(report.size()); ++i) {
        if (report[i].Status == StepStatus::Completed && firstCompleted < 0) firstCompleted = i;
        if (report[i].Status == StepStatus::InProgress) lastInProgress = i;
    }
    const bool hasRewardsToCollect = firstCompleted >= 0;
    const int shown = hasRewardsToCollect ? firstCompleted : lastInProgress;
    const StepInformation* step = _achievementInfo.GetStepInformation(shown);
    const IncompleteAchievementView::Data incomplete =
        GetIncompleteAchievementViewFromStaticInfo({type, shown}, step ? step->Description() : "");
    const bool badgeToCollect = badge.IsClaimAvailable();
    _view->SetProgression(incomplete, GetProgressionDataFromAchievement(report), {type, firstCompleted},
                          hasRewardsToCollect, badgeToCollect);
    if (badgeToCollect) CheckAndTriggerDownloadBundle(_view->UpperDownloadWidget());
}

IncompleteAchievementView::Data AchievementCardViewController::GetIncompleteAchievementViewFromStaticInfo(
    StepIdentifier stepId, const std::string& description) const {
    // As on the completed face: the shipped tier for a type that the server's answer leaves out.
    const AchievementRarity* tier = _achievementRewards.GetAchievementTier(stepId.Type);
    const AchievementRarity& rarity = tier ? *tier : _achievementInfo.Rarity();
    IncompleteAchievementView::Data data{.Badge = _achievementInfo.Badge(),
                                         .LocalizedTitle = _achievementInfo.UpperCaseTitle(),
                                         .LocalizedGoalDescription = description,
                                         .RarityLighterTone = rarity.LightTone(),
                                         .RarityDarkerTone = rarity.DarkTone(),
                                         .RarityTitle = Localization::Get(rarity.ShortNameKey())};
    // A step that the server gives no reward for shows no prize.
    if (const auto rewards = _achievementRewards.GetRewardsForAchievementStep(stepId)) {
        data.PrizeAmount = StepRewardsCurrencyIconChooser::AmountOfIconCurrency(*rewards);
        data.PrizeIconName = StepRewardsCurrencyIconChooser::IconNameFromRewards(*rewards);
        data.OtherPrizes = StepRewardsCurrencyIconChooser::OtherPrizes(*rewards);
    }
    return data;
}

AchievementProgressionView::Data AchievementCardViewController::GetProgressionDataFromAchievement(
    const std::vector<AchievementStepReport>& achievementStateReport) {
    AchievementProgressionView::Data data;
    float sum = 0;
    data.IsPendingBadgeClaim = true;
    for (const AchievementStepReport& step : achievementStateReport) {
        data.Steps.push_back({step.Status == StepStatus::Collected, step.Status == StepStatus::Completed});
        data.IsPendingBadgeClaim = data.IsPendingBadgeClaim && step.Status == StepStatus::Collected;
        sum += step.Progress;
    }
    // A chain of no step would divide by nothing: its bar stays empty.
    data.OverallProgress = achievementStateReport.empty() ? 0 : sum / static_cast<float>(achievementStateReport.size());
    return data;
}

void AchievementCardViewController::OnRewardsCollected(StepIdentifier stepId) {
    // While the road map shows this achievement it presents the step's prize itself: once is enough.
    const bool shownByRoadMap = _roadMapPopupViewController->IsShowing(Type());
    const auto rewards = _achievementRewards.GetRewardsForAchievementStep(stepId);
    if (rewards && !shownByRoadMap) _rewardsCollector.Collect(_achievementInfo.UpperCaseTitle(), *rewards);
    Update();
}

void AchievementCardViewController::OnBadgeUnlocked(const AchievementBadgesAggregate::BadgeUnlockedData& data) {
    if (data.Current.GetAchievementType() != _achievementInfo.Type()) return;
    // A badge that the server reports claimed (from another device) may come before its bundle: the shipped picture
    // then stands in, so that the popup never shows an empty frame.
    const Ref<Texture> picture =
        _achievementInfo.BadgeHighDef() ? _achievementInfo.BadgeHighDef() : _achievementInfo.Badge();
    _rewardsCollector.CollectBadge(_achievementInfo.Title(), picture, "");
}

void TopBarBadgeView::Describe(Fields& fields) {
    Component::Describe(fields);
    fields.Required("button", _button);
    fields("lockedBadgeMaterial", _lockedBadgeMaterial);
    fields.Required("badgeTexture", _badgeTexture);
}

void TopBarBadgeView::OnStart() {
    _button->Clicked.Subscribe(this, &TopBarBadgeView::FireOnClick);
}

void TopBarBadgeView::UpdateView(const Data& data) {
    GetSceneObject().SetActive(true);
    _identifier = data.IdentifierType;
    // A type without static data has no badge picture: the frame keeps what it showed rather than going blank.
    if (data.Badge) _badgeTexture->SetTexture(data.Badge);
    _badgeTexture->SetMaterial(data.HasBeenConquered ? Ref<Material>() : _lockedBadgeMaterial);
}

void BadgeContainerView::Describe(Fields& fields) {
    Component::Describe(fields);
    fields.Required("distribute", _distribute);
    fields.Required("badgeParent", _badgeParent);
    fields.Required("badgesConqueredLabel", _badgesConqueredLabel);
    fields.Required("badgesConqueredFill", _badgesConqueredFill);
    fields.Required("badgeTemplate", _badgeTemplate);
}

void BadgeContainerView::UpdateView(const Data& data) {
    if (!_badgeViews)
        _badgeViews.emplace(_badgeTemplate->GetComponent<TopBarBadgeView>(),
                            Ref<Transform>(&_badgeParent->GetTransform()));
    _badgeViews->EnsureSpawned(static_cast<int>(data.Badges.size()));
    for (int i = 0; i < static_cast<int>(data.Badges.size()); ++i) {
        TopBarBadgeView& badge = (*_badgeViews)[i];
        // Its own UpdateView switches the copy on (the template waits switched off).
        badge.UpdateView(data.Badges[i]);
        badge.OnClick.UnsubscribeAll(this);
        badge.OnClick.Subscribe(this, &BadgeContainerView::FireOnClick);
        AddToTypeToBadgeMap(data.Badges[i].IdentifierType, Ref<TopBarBadgeView>(&badge));
    }
    _badgesConqueredLabel->SetText(data.ConqueredAchievementsCount);
    _badgesConqueredFill->SetFillAmount(data.ConquerProgress);
    _distribute->Reposition();
}

void BadgeContainerView::AddToTypeToBadgeMap(AchievementType type, const Ref<TopBarBadgeView>& badgeView) {
    _typeToBadgeMap[type] = badgeView;
}

void BadgeContainerView::UpdateViewFor(AchievementType type, const TopBarBadgeView::Data& badgeData) {
    const auto found = _typeToBadgeMap.find(type);
    if (found != _typeToBadgeMap.end() && found->second) found->second->UpdateView(badgeData);
}

BadgeContainerViewController::BadgeContainerViewController(Ref<BadgeContainerView> view,
                                                           const AchievementInformationRepository& repository,
                                                           AchievementCardCentralizer& cardCentralizer,
                                                           AchievementBadgesAggregate& badgesAggregate)
    : _view(std::move(view)),
      _repository(repository),
      _cardCentralizer(cardCentralizer),
      _badgesAggregate(&badgesAggregate) {
    _view->OnBadgeClick.Subscribe(this, &BadgeContainerViewController::OnClick);
    _badgesAggregate->BadgeUnlocked.Subscribe(this, &BadgeContainerViewController::OnBadgeUnlocked);
}

BadgeContainerViewController::~BadgeContainerViewController() {
    Dispose();
}

void BadgeContainerViewController::Dispose() {
    if (_badgesAggregate) _badgesAggregate->BadgeUnlocked.UnsubscribeAll(this);
}

void BadgeContainerViewController::Update(const std::vector<std::unique_ptr<IAchievement>>& achievements) {
    BadgeContainerView::Data data;
    int conquered = 0;
    for (const auto& achievement : achievements) {
        const bool done = achievement->IsEntirelyCollected();
        const AchievementData* info = _repository.GetInformationFor(achievement->Type());
        // A type the shipped data does not list still takes its place in the strip and the count, without a picture.
        data.Badges.push_back({achievement->Type(), info ? info->Badge() : Ref<Texture>(), done});
        if (done) ++conquered;
    }
    const int total = static_cast<int>(achievements.size());
    data.ConqueredAchievementsCount = Format(completedAchievementsFormat, conquered, total);
    // With no achievements at all the bar stays empty rather than taking a ratio that is not a number.
    data.ConquerProgress = total == 0 ? 0 : static_cast<float>(conquered) / static_cast<float>(total);
    _view->UpdateView(data);
}

void BadgeContainerViewController::OnClick(AchievementType type) {
    _cardCentralizer.FocusOnAchievement(type);
}

void BadgeContainerViewController::OnBadgeUnlocked(const AchievementBadgesAggregate::BadgeUnlockedData& badgeData) {
    const AchievementBadge& badge = badgeData.Current;
    const AchievementData* info = _repository.GetInformationFor(badge.GetAchievementType());
    _view->UpdateViewFor(badge.GetAchievementType(),
                         {badge.GetAchievementType(), info ? info->Badge() : Ref<Texture>(), true});
}

// The list's centring on a card is the scroll view's own (`SetCenterOnChild`, `CenterOn`) and the row of cards is laid
// out by the widget system, so the tab names no centring or table component of its own.
void AchievementsTabViewComposer::Describe(Fields& fields) {
    DezivesNestTabView::Describe(fields);
    fields.Required("achievementCardViewTemplate", _achievementCardViewTemplate);
    fields.Required("achievementsCardParent", _achievementsCardParent);
    fields.Required("badgeView", _badgeView);
    fields.Required("achievementRepository", _achievementRepository);
    fields.Required("leftwardsRewardsIndicator", _leftwardsRewardsIndicator);
    fields.Required("rightwardsRewardsIndicator", _rightwardsRewardsIndicator);
    fields.Required("scrollView", _scrollView);
    fields.Required("loadingContainer", _loadingContainer);
}

AchievementsTabViewComposer::~AchievementsTabViewComposer() = default;

AchievementsAppDelegate& AchievementsTabViewComposer::AchievementApplication() {
    return app::App::AchievementsApplication();
}

AchievementRewards& AchievementsTabViewComposer::RewardsRepository() {
    return AchievementApplication().RewardsRepository();
}

void AchievementsTabViewComposer::OnWillShow() {
    _loadingContainer->SetActive(true);
    SubscribeToInfoFetchingEvents();
}

void AchievementsTabViewComposer::OnShown() {
    RewardsRepository().RequestInformation();
}

void AchievementsTabViewComposer::SubscribeToInfoFetchingEvents() {
    UnsubscribeFromInfoFetchingEvents();
    AchievementRewards& rewards = RewardsRepository();
    rewards.InformationAvailable.Subscribe(this, &AchievementsTabViewComposer::OnRewardsInformationAvailable);
    rewards.InformationFetchFailed.Subscribe(this, &AchievementsTabViewComposer::OnRewardsInformationFetchFailed);
}

void AchievementsTabViewComposer::UnsubscribeFromInfoFetchingEvents() {
    // At shutdown, or before the achievements were set up, there is no repository that could hold our handlers.
    if (!app::App::IsValid() || !AchievementApplication().IsInitialized()) return;
    AchievementRewards& rewards = RewardsRepository();
    rewards.InformationAvailable.UnsubscribeAll(this);
    rewards.InformationFetchFailed.UnsubscribeAll(this);
}

void AchievementsTabViewComposer::OnRewardsInformationAvailable() {
    // The tab's view has gone (the Nest closed while the table was fetched): nothing to build.
    if (!_loadingContainer) return;
    _loadingContainer->SetActive(false);
    Initialize();
    UpdateTopBarBadges();
    SubscribeControllerEvents();
    InvokeAndResetRewardsInfoAvailableAction();
}

void AchievementsTabViewComposer::InvokeAndResetRewardsInfoAvailableAction() {
    const std::function<void()> action = std::exchange(_runWhenRewardsInfoAreAvailable, {});
    if (action) action();
}

void AchievementsTabViewComposer::OnRewardsInformationFetchFailed() {
    // With the popups gone with the scene there is no one to tell.
    if (!PopupFactory()) return;
    PopupFactory()
        ->Get<menus::DialogPopup>()
        ->SetInfo("ErrorConnectionTitle", "ErrorConnectionText",
                  Guard(this, &AchievementsTabViewComposer::OnNoConnectionPopupDismissed))
        .Show();
}

void AchievementsTabViewComposer::OnNoConnectionPopupDismissed() {
    // The presenter goes with the hub's screen; a dialog closed after it has nothing left to dismiss.
    if (ui::ScreenViewPresenter* presenter = ViewPresenter()) presenter->DismissCurrentScreenViewController();
}

void AchievementsTabViewComposer::Initialize() {
    if (_initialized) return;
    _initialized = true;
    AchievementsAppDelegate& root = AchievementApplication();
    SpawnViews();
    _routineRunner = std::make_unique<app::RoutineRunner>();
    _rewardsCollector =
        std::make_unique<AchievementRewardsCollector>(economy::CollectRewardsPopupPlayer::Of(*PopupFactory()));
    _centralizer = std::make_unique<AchievementCardCentralizer>(_scrollView, _typeToViewDictionary);
    CreateAchievementRoadMapViewController();
    SpawnControllers();
    _routineRunner->StartRoutine(RepositionTable());
    _badgeContainerViewController = std::make_unique<BadgeContainerViewController>(
        _badgeView, *_achievementRepository, *_centralizer, root.BadgesAggregate());
    // The root makes its pending rewards the first time they are asked for.
    _availableRewardsIndicator = std::make_unique<AvailableRewardsIndicatorViewController>(
        _typeToViewDictionary, root.AchievementsWithPendingRewards(), _leftwardsRewardsIndicator,
        _rightwardsRewardsIndicator, *_centralizer, _scrollView, RewardsRepository());
}

void AchievementsTabViewComposer::SpawnViews() {
    for (const AchievementType type : _achievementRepository->AllTypes()) {
        const Ref<SceneObject> card =
            Instantiate(_achievementCardViewTemplate, _achievementsCardParent->GetTransform());
        // Named by its type, the handle by which the game's driver and its tests find and press a card.
        card->SetName("Card" + EnumName(type));
        card->SetActive(true);
        _typeToViewDictionary[type] = card->GetComponent<AchievementCardView>();
    }
}

void AchievementsTabViewComposer::CreateAchievementRoadMapViewController() {
    std::vector<IAchievement*> all;
    for (const auto& achievement : AchievementApplication().GetAchievements().All()) all.push_back(achievement.get());
    _roadMapPopupViewController = std::make_unique<RoadMapPopupViewController>(
        PopupFactory()->GetLazy<RoadMapPopupView>(), *_achievementRepository, *_rewardsCollector, *_centralizer,
        std::move(all), RewardsRepository());
}

void AchievementsTabViewComposer::SpawnControllers() {
    AchievementsAppDelegate& root = AchievementApplication();
    for (const auto& [type, card] : _typeToViewDictionary) {
        const AchievementData* info = _achievementRepository->GetInformationFor(type);
        // The types come from the same repository, so each has its data; a card whose data went missing from the
        // content is left without a controller rather than built over nothing.
        if (!info) continue;
        _controllers.emplace_back(
            std::make_unique<AchievementCardViewController>(card, *info, root.GetAchievements().GetByType(type),
                                                            _roadMapPopupViewController.get(), *_rewardsCollector,
                                                            root.BadgesAggregate(), RewardsRepository()),
            type);
    }
}

Routine AchievementsTabViewComposer::RepositionTable() {
    co_await Seconds(0.05f);
    WidgetSystem::UpdateNow();
}

void AchievementsTabViewComposer::UpdateTopBarBadges() {
    if (_badgeContainerViewController)
        _badgeContainerViewController->Update(AchievementApplication().GetAchievements().All());
}

void AchievementsTabViewComposer::SubscribeControllerEvents() {
    UnsubscribeControllerEvents();
    for (const auto& [controller, type] : _controllers) {
        controller->OnPresent();
        controller->ClaimRewards().Subscribe(this, &AchievementsTabViewComposer::OnClaimRewards);
        controller->ClaimBadge.Subscribe(this, &AchievementsTabViewComposer::ClaimBadge);
        controller->EquipBadge.Subscribe(this, &AchievementsTabViewComposer::EquipBadge);
    }
    _roadMapPopupViewController->ClaimReward().Subscribe(this, &AchievementsTabViewComposer::OnClaimRewards);
    // The scroll view tells when a drag starts, not when momentum moves it: the player's drag, which every fling
    // begins with, stands for the fling.
    _scrollView->DragStarted.Subscribe(this, &AchievementsTabViewComposer::OnDragScroll);
}

void AchievementsTabViewComposer::UnsubscribeControllerEvents() {
    for (const auto& [controller, type] : _controllers) {
        controller->ClaimRewards().UnsubscribeAll(this);
        controller->ClaimBadge.UnsubscribeAll(this);
        controller->EquipBadge.UnsubscribeAll(this);
        controller->OnDismiss();
    }
    if (_roadMapPopupViewController) _roadMapPopupViewController->ClaimReward().UnsubscribeAll(this);
    if (_scrollView) _scrollView->DragStarted.UnsubscribeAll(this);
}

void AchievementsTabViewComposer::OnClaimRewards(StepIdentifier stepId) {
    AchievementApplication().GetAchievements().CollectStepRewards(stepId);
}

// Only the tab's own controllers are subscribed to these two; a sender it does not hold (one dismissed and let go of
// while its event ran) is passed over rather than read past the list's end.
void AchievementsTabViewComposer::ClaimBadge(AchievementCardViewController& sender) {
    const auto found = std::find_if(_controllers.begin(), _controllers.end(),
                                    [&](const auto& entry) { return entry.first.get() == &sender; });
    if (found == _controllers.end()) return;
    AchievementApplication().GetAchievements().ClaimBadge(found->second);
    // The strip shows the conquest at once, before the server has answered.
    UpdateTopBarBadges();
}

void AchievementsTabViewComposer::EquipBadge(AchievementCardViewController& sender) {
    const auto found = std::find_if(_controllers.begin(), _controllers.end(),
                                    [&](const auto& entry) { return entry.first.get() == &sender; });
    if (found != _controllers.end()) AchievementApplication().GetAchievements().EquipBadge(found->second);
}

void AchievementsTabViewComposer::OnDragScroll() {
    // A list that the player has moved is not pulled back to the card nearest the middle.
    _scrollView->SetCenterOnChild(false);
}

void AchievementsTabViewComposer::FocusOnAchievementCard(AchievementType type) {
    if (IsActiveAndEnabled()) {
        // Not before the rewards table has come and the cards are made.
        if (_centralizer) _centralizer->FocusOnAchievement(type);
        return;
    }
    _runWhenRewardsInfoAreAvailable = [this, type] { _routineRunner->StartRoutine(FocusLater(type)); };
}

Routine AchievementsTabViewComposer::FocusLater(AchievementType type) {
    co_await Seconds(0.5f);
    _centralizer->FocusOnAchievement(type);
}

void AchievementsTabViewComposer::OnDisable() {
    UnsubscribeFromInfoFetchingEvents();
    if (_initialized) {
        _routineRunner->Dispose();
        UnsubscribeControllerEvents();
    }
}

void AchievementsTabViewComposer::OnDestroy() {
    UnsubscribeFromInfoFetchingEvents();
    if (_initialized) {
        _availableRewardsIndicator->Dispose();
        _badgeContainerViewController->Dispose();
        _routineRunner.reset();
    }
}

}  // namespace karvex::achievements
