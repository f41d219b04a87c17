#include "game/achievements/view/road_map_popup.h"

#include <algorithm>

#include "base/fields.h"
#include "base/guard.h"
#include "base/log.h"
#include "engine/render/texture.h"
#include "engine/routines/routine.h"
#include "engine/scene/scene_object.h"
#include "engine/scene/time.h"
#include "engine/scene/transform.h"
#include "engine/widgets/canvas.h"
#include "engine/widgets/controls/button.h"
#include "engine/widgets/image.h"
#include "engine/widgets/label.h"
#include "engine/widgets/rect_transform.h"
#include "framework/core/utils/big_numbers.h"
#include "framework/localization/localization.h"
#include "game/achievements/core/achievement.h"
#include "game/achievements/core/achievement_rewards.h"
#include "game/achievements/dataaccess/achievement_information.h"
#include "game/achievements/view/achievements_tab.h"
#include "game/store/multipliers.h"

namespace karvex::achievements {

using localization::Localization;

KARVEX_COMPONENT(RoadMapStepInformationView);
KARVEX_COMPONENT(RoadMapPopupView);

void RoadMapStepInformationView::Describe(Fields& fields) {
    Component::Describe(fields);
    fields.Required("completeStep", _completeStep);
    fields.Required("collectedStep", _collectedStep);
    fields.Required("inProgressStep", _inProgressStep);
    fields.Required("collectRewardsButton", _collectRewardsButton);
    fields.Required("futureRewardsContainer", _futureRewardsContainer);
    fields.Required("stepLabel", _stepLabel);
    fields.Required("rewardLabel", _rewardLabel);
    fields.Required("descriptionLabel", _descriptionLabel);
    fields.Required("rewardIcon", _rewardIcon);
}

void RoadMapStepInformationView::OnCreate() {
    _collectRewardsButton->Clicked.Subscribe(this, [this] { ClaimRewardClick(_stepIdentifier); });
}

void RoadMapStepInformationView::UpdateView(const Data& data) {
    _stepIdentifier = data.Step;
    _stepLabel->SetText(data.DisplayStepNumber);
    _descriptionLabel->SetText(data.Description);
    _rewardLabel->SetText(data.CurrencyAmount);
    SetRewardsIcon(data.RewardsType);
    _completeStep->SetActive(data.IsComplete);
    _collectedStep->SetActive(!data.IsComplete && data.IsCollected);
    _inProgressStep->SetActive(!data.IsComplete && !data.IsCollected && data.IsInProgress);
    _collectRewardsButton->GetSceneObject().SetActive(data.IsComplete);
    _futureRewardsContainer->SetActive(!data.IsComplete && !data.IsCollected);
}

void RoadMapStepInformationView::SetRewardsIcon(Reward reward) {
    _rewardIcon->GetSceneObject().SetActive(reward != Reward::None);
    switch (reward) {
        case Reward::Gold: _rewardIcon->SetSprite(Sprite("CoinIcon")); break;
        case Reward::Gems: _rewardIcon->SetSprite(Sprite("DiamondIcon")); break;
        case Reward::Tokens: _rewardIcon->SetSprite(Sprite("pvpCurrency")); break;
        case Reward::None: break;
    }
}

void RoadMapPopupView::Describe(Fields& fields) {
    PopupView::Describe(fields);
    fields.Required("titleLabel", _titleLabel);
    fields.Required("badge", _badge);
    fields.Required("progressFill", _progressFill);
    fields.Required("stepInformationContainer", _stepInformationContainer);
    fields.Required("stepTemplate", _stepTemplate);
    fields.Required("previousButton", _previousButton);
    fields.Required("nextButton", _nextButton);
    fields("header", _header);
    fields.Required("rarityTag", _rarityTag);
    fields.Required("rarityTitle", _rarityTitle);
    fields.Required("canvasGroup", _canvasGroup);
}

void RoadMapPopupView::OnCreate() {
    PopupView::OnCreate();
    _previousButton->Clicked.Subscribe(this, [this] { StartRoutine(FadePopupOutAndIn(PreviousAchievement)); });
    _nextButton->Clicked.Subscribe(this, [this] { StartRoutine(FadePopupOutAndIn(NextAchievement)); });
}

void RoadMapPopupView::OnDestroy() {
    ClearSteps();
}

void RoadMapPopupView::OnWillDismiss() {
    PopupView::OnWillDismiss();
    StopAllRoutines();
    _canvasGroup->SetAlpha(1);
}

Routine RoadMapPopupView::FadePopupOutAndIn(Signal<>& raised) {
    constexpr float FadeSeconds = 0.25f;
    for (float elapsed = 0; elapsed <= FadeSeconds; elapsed += Time::DeltaTime()) {
        _canvasGroup->SetAlpha(1 - elapsed / FadeSeconds);
        co_await NextFrame();
    }
    _canvasGroup->SetAlpha(0);
    raised();
    co_await Seconds(0.1f);
    for (float elapsed = 0; elapsed <= FadeSeconds; elapsed += Time::DeltaTime()) {
        _canvasGroup->SetAlpha(elapsed / FadeSeconds);
        co_await NextFrame();
    }
    _canvasGroup->SetAlpha(1);
}

void RoadMapPopupView::ClearSteps() {
    for (const auto& step : _spawnedStepInfo) {
        if (!step) continue;
        step->ClaimRewardClick.UnsubscribeAll(this);
        Destroy(step->GetSceneObject());
    }
    _spawnedStepInfo.clear();
}

void RoadMapPopupView::UpdateView(const Data& data) {
    if (_spawnedStepInfo.size() != data.Steps.size()) {
        ClearSteps();
        for (std::size_t i = 0; i < data.Steps.size(); ++i) {
            const Ref<SceneObject> object = Instantiate(_stepTemplate, _stepInformationContainer->GetTransform());
            object->SetName("Step" + std::to_string(i + 1));
            object->SetActive(true);
            const Ref<RoadMapStepInformationView> step = object->GetComponent<RoadMapStepInformationView>();
            step->ClaimRewardClick.Subscribe(this, [this](StepIdentifier id) { ClaimReward(id); });
            _spawnedStepInfo.push_back(step);
        }
    }
    for (std::size_t k = 0; k < _spawnedStepInfo.size(); ++k) _spawnedStepInfo[k]->UpdateView(data.Steps[k]);
    if (data.Badge) _badge->SetTexture(data.Badge);
    _titleLabel->SetText(data.Title);
    if (_header) _header->SetColor({data.TierDarkerTone.r, data.TierDarkerTone.g, data.TierDarkerTone.b, 0.8f});
    _rarityTag->SetColor(data.TierLighterTone);
    _rarityTitle->SetText(data.RarityTitle);
    _progressFill->SetFillAmount(data.Progress);
}

RoadMapPopupViewController::RoadMapPopupViewController(ui::LazyViewReference<RoadMapPopupView> view,
                                                       const AchievementInformationRepository& achievementInformation,
                                                       AchievementRewardsCollector& rewardsCollector,
                                                       AchievementCardCentralizer& cardCentralizer,
                                                       std::vector<IAchievement*> allAchievements,
                                                       AchievementRewards& achievementRewards)
    : _view(std::move(view)),
      _achievementInformation(achievementInformation),
      _rewardsCollector(rewardsCollector),
      _cardCentralizer(cardCentralizer),
      _allAchievements(std::move(allAchievements)),
      _achievementRewards(achievementRewards) {
    _view->NextAchievement.Subscribe(this, [this] { DisplaceCurrentAchievement(1); });
    _view->PreviousAchievement.Subscribe(this, [this] { DisplaceCurrentAchievement(-1); });
}

RoadMapPopupViewController::~RoadMapPopupViewController() {
    if (const Ref<RoadMapPopupView> view = _view.Value()) {
        view->NextAchievement.UnsubscribeAll(this);
        view->PreviousAchievement.UnsubscribeAll(this);
    }
}

void RoadMapPopupViewController::Show(IAchievement& targetAchievement) {
    _view->Show();
    Update(targetAchievement);
}

void RoadMapPopupViewController::Update(IAchievement& targetAchievement) {
    UnsubscribeFromAchievementCollectedEvent();
    _achievement = &targetAchievement;
    _achievement->Collected().Subscribe(this, [this] { UpdateView(); });
    _cardCentralizer.FocusOnAchievement(targetAchievement.Type());
    UpdateView();
}

void RoadMapPopupViewController::UnsubscribeFromAchievementCollectedEvent() {
    if (_achievement) _achievement->Collected().UnsubscribeAll(this);
}

void RoadMapPopupViewController::DisplaceCurrentAchievement(int displace) {
    if (_allAchievements.empty() || !_achievement) return;
    const auto position = std::find(_allAchievements.begin(), _allAchievements.end(), _achievement);
    const int count = static_cast<int>(_allAchievements.size());
    int index = (static_cast<int>(position - _allAchievements.begin()) + displace) % count;
    if (index < 0) index = count - 1;
    Update(*_allAchievements[index]);
}

std::string RoadMapPopupViewController::MaxRewardedCurrency(const metagame::CurrencyReward& rewards) {
    const float amount = std::max({static_cast<float>(store::UiHardCurrencyMultiplier::GetDisplayValue(rewards.gems)),
                                   static_cast<float>(rewards.gold), static_cast<float>(rewards.tokens)});
    return core::FormattedString(static_cast<std::int64_t>(amount));
}

RoadMapStepInformationView::Reward RoadMapPopupViewController::GetRewardType(const metagame::CurrencyReward& rewards) {
    using Reward = RoadMapStepInformationView::Reward;
    if (rewards.gems > 0) return Reward::Gems;
    if (rewards.tokens > 0) return Reward::Tokens;
    if (rewards.gold > 0) return Reward::Gold;
    // A step that pays nothing is a configuration error; the popup still shows its other steps.
    Log::Error("achievement gives no rewards");
    return Reward::None;
}

void RoadMapPopupViewController::UpdateView() {
    if (!_achievement) return;
    const std::vector<AchievementStepReport> report = _achievement->CollectStepStateList();
    float sum = 0;
    for (const AchievementStepReport& step : report) sum += step.Progress;
    const AchievementData* info = _achievementInformation.GetInformationFor(_achievement->Type());
    if (!info) return;
    const AchievementRarity* tier = _achievementRewards.GetAchievementTier(_achievement->Type());
    const AchievementRarity& rarity = tier ? *tier : info->Rarity();
    RoadMapPopupView::Data data{.Title = info->UpperCaseTitle(),
                                .Progress = report.empty() ? 0 : sum / static_cast<float>(report.size()),
                                .Badge = info->Badge(),
                                .TierLighterTone = rarity.LightTone(),
                                .TierDarkerTone = rarity.DarkTone(),
                                .RarityTitle = Localization::Get(rarity.ShortNameKey())};
    for (int i = 0; i < static_cast<int>(report.size()); ++i) {
        const StepInformation* step = info->GetStepInformation(i);
        RoadMapStepInformationView::Data stepData{
            .Step = {_achievement->Type(), i},
            .DisplayStepNumber = std::to_string(i + 1),
            .Description = step ? step->Description() : "",
            .IsInProgress = report[i].Status == StepStatus::AwaitingStart || report[i].Status == StepStatus::InProgress,
            .IsCollected = report[i].Status == StepStatus::Collected,
            .IsComplete = report[i].Status == StepStatus::Completed};
        if (const auto rewards = _achievementRewards.GetRewardsForAchievementStep(_achievement->Type(), i)) {
            stepData.CurrencyAmount = MaxRewardedCurrency(*rewards);
            stepData.RewardsType = GetRewardType(*rewards);
        }
        data.Steps.push_back(std::move(stepData));
    }
    _view->UpdateView(data);
}

}  // namespace karvex::achievements
