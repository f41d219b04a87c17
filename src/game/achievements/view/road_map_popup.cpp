/*
 * Draws an achievement's road map as a popup with one column per step, and drives it from the
 * achievement's state. The controller turns step reports, shipped information and rewards into
 * plain data records; the popup view matches its columns to them and each column draws its own
 * record. Clicks travel the other way as signals: a column's claim is relayed by the popup, and an
 * arrow press reaches the controller once the popup has faded out. The controller listens to one
 * achievement at a time, the current one, and redraws when a step of it is collected while the
 * popup is up.
 */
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
#include "framework/core/tasks/routine_utils.h"
#include "framework/core/utils/big_numbers.h"
#include "framework/localization/localization.h"
#include "game/achievements/core/achievement.h"
#include "game/achievements/core/achievement_rewards.h"
#include "game/achievements/dataaccess/achievement_information.h"
#include "game/achievements/view/achievements_tab.h"
#include "game/app/app.h"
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
    fields.Required("stepLabels", _stepLabels);
    fields.Required("rewardLabels", _rewardLabels);
    fields.Required("descriptionLabel", _descriptionLabel);
    fields.Required("inProgressStepRewards", _inProgressStepRewards);
    fields.Required("completeStepRewards", _completeStepRewards);
    fields("bigTokensIcon", _bigTokensIcon);
    fields("bigGemsIcon", _bigGemsIcon);
    fields("bigGoldIcon", _bigGoldIcon);
    fields("smallTokensIcon", _smallTokensIcon);
    fields("smallGemsIcon", _smallGemsIcon);
    fields("smallGoldIcon", _smallGoldIcon);
}

// Subscribed once per column, not per update: the handler reads the stored identifier at click
// time, so a column reused for another achievement claims the step it shows now.
void RoadMapStepInformationView::OnStart() {
    _collectRewardsButton->Clicked.Subscribe(this, &RoadMapStepInformationView::FireClaimReward);
}

void RoadMapStepInformationView::FireClaimReward() {
    ClaimRewardClick(_stepIdentifier);
}

// The flags are tested in a fixed order, complete before collected before in progress, so a record
// with several set shows the first. With none set the state icons, button and container stay as
// the previous record left them. GetStepData derives all three from one status, so it sets at most
// one.
void RoadMapStepInformationView::UpdateView(const Data& data) {
    _stepIdentifier = data.Step;
    SetStep(data.DisplayStepNumber);
    SetDescription(data.Description);
    SetRewards(data.CurrencyAmount);
    SetRewardsIcon(data.RewardsType);
    if (data.IsComplete) {
        SetComplete();
    } else if (data.IsCollected) {
        SetCollected();
    } else if (data.IsInProgress) {
        SetInProgress();
    }
}

void RoadMapStepInformationView::SetStep(const std::string& step) {
    for (const Ref<Label>& label : _stepLabels) label->SetText(step);
}

void RoadMapStepInformationView::SetDescription(const std::string& description) {
    _descriptionLabel->SetText(description);
}

void RoadMapStepInformationView::SetRewards(const std::string& rewards) {
    for (const Ref<Label>& label : _rewardLabels) label->SetText(rewards);
}

// The big sprite goes to the in-progress picture and the small one to the completed picture,
// whichever state the step is in, so the state methods need not know the currency.
void RoadMapStepInformationView::SetRewardsIcon(Data::Reward reward) {
    using Reward = Data::Reward;
    const bool pays = reward != Reward::None;
    // Set on each update, in both directions: a reused column that last showed a step without a
    // prize must get its pictures back, and one that now pays nothing must lose them.
    _inProgressStepRewards->GetSceneObject().SetActive(pays);
    _completeStepRewards->GetSceneObject().SetActive(pays);
    switch (reward) {
        case Reward::Tokens:
            _inProgressStepRewards->SetSprite(_bigTokensIcon);
            _completeStepRewards->SetSprite(_smallTokensIcon);
            break;
        case Reward::Gems:
            _inProgressStepRewards->SetSprite(_bigGemsIcon);
            _completeStepRewards->SetSprite(_smallGemsIcon);
            break;
        case Reward::Gold:
            _inProgressStepRewards->SetSprite(_bigGoldIcon);
            _completeStepRewards->SetSprite(_smallGoldIcon);
            break;
        // The old sprites may stay, since both pictures were switched off above.
        case Reward::None: break;
    }
}

void RoadMapStepInformationView::DisableAllStepIcons() {
    _completeStep->SetActive(false);
    _collectedStep->SetActive(false);
    _inProgressStep->SetActive(false);
}

// The one state that turns the collect button on; the other two turn it off, so a reused column
// can't keep offering a claim for a step that isn't waiting for one.
void RoadMapStepInformationView::SetComplete() {
    DisableAllStepIcons();
    _completeStep->SetActive(true);
    _collectRewardsButton->GetSceneObject().SetActive(true);
    _futureRewardsContainer->SetActive(false);
}

void RoadMapStepInformationView::SetCollected() {
    DisableAllStepIcons();
    _collectedStep->SetActive(true);
    _collectRewardsButton->GetSceneObject().SetActive(false);
    _futureRewardsContainer->SetActive(false);
}

// Also the state for a step not yet started, as GetStepData maps both statuses here. The container
// of future rewards is shown in this state alone.
void RoadMapStepInformationView::SetInProgress() {
    DisableAllStepIcons();
    _inProgressStep->SetActive(true);
    _collectRewardsButton->GetSceneObject().SetActive(false);
    _futureRewardsContainer->SetActive(true);
}

// Each step weighs the same, however long it takes: steps at 1, 0.5 and 0 give 1.5 / 3 = 0.5.
float ProgressCalculator::GetProgress(const std::vector<AchievementStepReport>& report) const {
    // A chain of no step would divide by nothing: its bar stays empty, as on the cards.
    if (report.empty()) return 0;
    float sum = 0;
    for (const AchievementStepReport& step : report) sum += step.Progress;
    return sum / static_cast<float>(report.size());
}

void RoadMapPopupView::Describe(Fields& fields) {
    PopupView::Describe(fields);
    fields.Required("titleLabel", _titleLabel);
    fields.Required("badge", _badge);
    fields.Required("progressContainer", _progressContainer);
    fields.Required("progressFill", _progressFill);
    fields.Required("stepInformationContainer", _stepInformationContainer);
    fields.Required("stepTemplate", _stepTemplate);
    fields.Required("previousButton", _previousButton);
    fields.Required("nextButton", _nextButton);
    fields.Required("header", _header);
    fields.Required("border", _border);
    fields.Required("rarityTag", _rarityTag);
    fields.Required("rarityTitle", _rarityTitle);
    fields.Required("canvasGroup", _canvasGroup);
}

void RoadMapPopupView::OnStart() {
    _previousButton->Clicked.Subscribe(this, &RoadMapPopupView::FirePreviousAchievement);
    _nextButton->Clicked.Subscribe(this, &RoadMapPopupView::FireNextAchievement);
}

// Unsubscribes from the columns and destroys them while the list still holds them.
void RoadMapPopupView::OnDestroy() {
    ClearSteps();
}

void RoadMapPopupView::OnWillDismiss() {
    PopupView::OnWillDismiss();
    StopAllRoutines();
    _canvasGroup->SetAlpha(1);
}

float RoadMapPopupView::Alpha() const {
    return _canvasGroup->Alpha();
}

// The signal is raised from inside the fade rather than on the press, so that the controller swaps
// the contents while the popup is faded out.
void RoadMapPopupView::FirePreviousAchievement() {
    StartRoutine(FadePopupOutAndIn([this] { PreviousAchievement(); }));
}

void RoadMapPopupView::FireNextAchievement() {
    StartRoutine(FadePopupOutAndIn([this] { NextAchievement(); }));
}

// Passes a column's claim on as the popup's own signal. Listeners subscribe to the popup once and
// needn't follow the columns, which are destroyed and made again as the step count changes.
void RoadMapPopupView::FireClaimReward(StepIdentifier stepIdentifier) {
    ClaimReward(stepIdentifier);
}

// A page turn takes about 0.6 s: 0.25 s out, a 0.1 s pause, 0.25 s in. The callback is taken by
// value so that the coroutine owns it after the caller has returned.
Routine RoadMapPopupView::FadePopupOutAndIn(std::function<void()> runWhenFaded) {
    constexpr float FadeSeconds = 0.25f;
    co_await StartRoutine(core::RoutineUtils::RunOverTime(
        FadeSeconds, [this](float f) { _canvasGroup->SetAlpha(1 - f); }, std::move(runWhenFaded)));
    co_await Seconds(0.1f);
    co_await StartRoutine(core::RoutineUtils::RunOverTime(FadeSeconds, [this](float f) { _canvasGroup->SetAlpha(f); }));
}

// Columns are kept when the count is unchanged, and then just their contents are rewritten. Paging
// from a chain of 5 steps to another of 5 makes no objects; from 5 to 3 destroys all five and
// makes three.
void RoadMapPopupView::ReSpawnStepsIfNecessary(const Data& data) {
    if (_spawnedStepInfo.size() == data.Steps.size()) return;
    ClearSteps();
    SpawnSteps(static_cast<int>(data.Steps.size()));
}

void RoadMapPopupView::SpawnSteps(int count) {
    const float width = _stepInformationContainer->Width();
    for (int i = 0; i < count; ++i) {
        const Ref<SceneObject> object = Instantiate(_stepTemplate, _stepInformationContainer->GetTransform());
        // Named by its number, the handle by which the game's driver and its tests find a column.
        object->SetName("Step" + std::to_string(i + 1));
        object->SetActive(true);
        const Ref<RoadMapStepInformationView> step = object->GetComponent<RoadMapStepInformationView>();
        step->ClaimRewardClick.Subscribe(this, &RoadMapPopupView::FireClaimReward);
        // Each column's right edge at its share of the width: the last one at the container's right edge.
        object->GetComponent<RectTransform>()->SetAnchoredPosition(
            {static_cast<float>(i + 1) / static_cast<float>(count) * width, 0});
        _spawnedStepInfo.push_back(step);
    }
}

// Leaves the list empty, so calling it again does nothing and the next size comparison in
// ReSpawnStepsIfNecessary starts from zero.
void RoadMapPopupView::ClearSteps() {
    // The columns are made under the popup's own container and destroyed only here, so they are all still there, also
    // as the popup is destroyed.
    for (const auto& step : _spawnedStepInfo) {
        step->ClaimRewardClick.UnsubscribeAll(this);
        Destroy(step->GetSceneObject());
    }
    _spawnedStepInfo.clear();
}

// Indexes the records by column, so it relies on ReSpawnStepsIfNecessary having made the two
// counts equal just before.
void RoadMapPopupView::UpdateStepsInformation(const Data& data) {
    for (std::size_t k = 0; k < _spawnedStepInfo.size(); ++k) _spawnedStepInfo[k]->UpdateView(data.Steps[k]);
}

// Takes the hue alone from the tone: its own alpha is replaced by 0.8, whereas the border and the
// rarity tag use their tone unchanged.
void RoadMapPopupView::SetHeaderColor(Color color) {
    _header->SetColor({color.r, color.g, color.b, 0.8f});
}

// The columns must be matched to the data before they are filled; the other parts don't depend on
// that order.
void RoadMapPopupView::UpdateView(const Data& data) {
    ReSpawnStepsIfNecessary(data);
    UpdateStepsInformation(data);
    // A type whose data asset has no picture keeps the frame's own rather than showing an empty one.
    if (data.Badge) _badge->SetTexture(data.Badge);
    _titleLabel->SetText(data.Title);
    SetHeaderColor(data.TierDarkerTone);
    _border->SetColor(data.TierLighterTone);
    _rarityTag->SetColor(data.TierLighterTone);
    _rarityTitle->SetText(data.RarityTitle);
    // The fill is sized from its container: a container 400 wide at progress 0.25 gives a fill of
    // 100.
    _progressFill->SetWidth(_progressContainer->Width() * data.Progress);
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
      _allAchievements(std::move(allAchievements)),
      _cardCentralizer(cardCentralizer),
      _achievementRewards(achievementRewards) {
    // The claim signal isn't handled here: ClaimReward() hands it out for others to subscribe to.
    _view->NextAchievement.Subscribe(this, &RoadMapPopupViewController::OnNextAchievement);
    _view->PreviousAchievement.Subscribe(this, &RoadMapPopupViewController::OnPreviousAchievement);
}

RoadMapPopupViewController::~RoadMapPopupViewController() {
    // Goes through Value(), which may give nothing, and then there is no view to unsubscribe from.
    if (const Ref<RoadMapPopupView> view = _view.Value()) {
        view->NextAchievement.UnsubscribeAll(this);
        view->PreviousAchievement.UnsubscribeAll(this);
    }
}

void RoadMapPopupViewController::Show(IAchievement& targetAchievement) {
    _view->Show();
    Update(targetAchievement);
}

// Retargets the popup without showing it, which is all the arrows need. The target has to change
// first because UpdateView draws whatever _achievement points to. The list behind is focused on
// the same achievement, so it follows the paging.
void RoadMapPopupViewController::Update(IAchievement& targetAchievement) {
    ChangeTargetAchievement(targetAchievement);
    _cardCentralizer.FocusOnAchievement(targetAchievement.Type());
    UpdateView();
}

// The old subscription goes before the pointer is overwritten, since afterwards the old
// achievement couldn't be reached and its collections would still arrive here. It also keeps
// showing the same achievement twice from subscribing twice. The pointer is borrowed, so the
// achievement must outlive its time as target.
void RoadMapPopupViewController::ChangeTargetAchievement(IAchievement& newAchievement) {
    UnsubscribeFromAchievementCollectedEvent();
    _achievement = &newAchievement;
    _achievement->Collected().Subscribe(this, &RoadMapPopupViewController::OnCollected);
}

// The target itself stays set: IsShowing and the arrows go on working, but collections go
// unnoticed until the next Update subscribes again.
void RoadMapPopupViewController::UnsubscribeFromAchievementCollectedEvent() {
    if (_achievement) _achievement->Collected().UnsubscribeAll(this);
}

bool RoadMapPopupViewController::IsShowing(AchievementType type) const {
    const Ref<RoadMapPopupView> view = _view.Value();
    return view && view->IsShowing() && _achievement && _achievement->Type() == type;
}

void RoadMapPopupViewController::DisplaceCurrentAchievement(int displace) {
    // The arrows are only on screen once a road map is shown, so there is always a current achievement in the ring;
    // this only keeps a press that races the popup's first show from paging through nothing.
    if (_allAchievements.empty() || !_achievement) return;
    // Found by pointer, not by type, so the target has to be one of the very objects in the list
    // given to the constructor.
    const auto position = std::find(_allAchievements.begin(), _allAchievements.end(), _achievement);
    const int count = static_cast<int>(_allAchievements.size());
    // The remainder wraps forwards: with 5 achievements, index 4 plus 1 gives 5 % 5 = 0.
    int index = (static_cast<int>(position - _allAchievements.begin()) + displace) % count;
    // C++ keeps the sign of the dividend, so index 0 minus 1 gives -1 % 5 = -1, which becomes 4,
    // the last. The two callers move by one, so -1 is the one negative value that occurs.
    if (index < 0) index = count - 1;
    Update(*_allAchievements[index]);
}

void RoadMapPopupViewController::OnNextAchievement() {
    DisplaceCurrentAchievement(1);
}

void RoadMapPopupViewController::OnPreviousAchievement() {
    DisplaceCurrentAchievement(-1);
}

void RoadMapPopupViewController::OnCollected(StepIdentifier stepId) {
    const Ref<RoadMapPopupView> view = _view.Value();
    // A collection made while the popup is closed is presented by whoever asked for it.
    if (!view || !view->IsShowing()) return;
    const AchievementData* info = _achievementInformation.GetInformationFor(stepId.Type);
    // A type missing from the shipped information has no title to present the rewards under.
    if (!info) return;
    // A step without rewards skips the presentation, but the redraw below still runs, because its
    // column has to change to collected.
    if (const auto rewards = _achievementRewards.GetRewardsForAchievementStep(stepId))
        _rewardsCollector.Collect(info->UpperCaseTitle(), *rewards);
    UpdateView();
}

std::string RoadMapPopupViewController::MaxRewardedCurrency(const metagame::CurrencyReward& rewards) {
    // The amount of the currency whose icon the step shows (`GetRewardType`), not the largest of them: the largest
    // would put, for a step of 1,000 gold and 2 diamonds, "1,000" beside the diamond icon, a prize the step does not
    // give.
    switch (GetRewardType(rewards)) {
        case RoadMapStepInformationView::Data::Reward::Gems:
            // Gems pass through the hard currency multiplier before formatting; tokens and gold
            // are shown as they are.
            return core::FormattedString(App::UiHardCurrencyMultiplier().GetDisplayValue(rewards.gems));
        case RoadMapStepInformationView::Data::Reward::Tokens: return core::FormattedString(rewards.tokens);
        // Also covers a reward of nothing, where the gold amount is formatted although no icon
        // stands beside it.
        default: return core::FormattedString(rewards.gold);
    }
}

RoadMapStepInformationView::Data::Reward RoadMapPopupViewController::GetRewardType(
    const metagame::CurrencyReward& rewards) {
    using Reward = RoadMapStepInformationView::Data::Reward;
    // The order of the tests is the precedence when a step pays several currencies: 5 tokens and
    // 300 gold show as tokens, with 5 as the amount.
    if (rewards.gems > 0) return Reward::Gems;
    if (rewards.tokens > 0) return Reward::Tokens;
    if (rewards.gold > 0) return Reward::Gold;
    // A step that pays nothing is a configuration error; the popup still shows its other steps.
    Log::Error("achievement gives no rewards");
    return Reward::None;
}

void RoadMapPopupViewController::UpdateView() {
    // Before an achievement is given there is no road to draw.
    if (!_achievement) return;
    const std::vector<AchievementStepReport> report = _achievement->CollectStepStateList();
    const AchievementData* info = _achievementInformation.GetInformationFor(_achievement->Type());
    // As for a collection: without its shipped information the popup keeps what it shows.
    if (!info) return;
    // The tier is the server's; a type that its answer leaves out takes the shipped data's, as on the cards.
    const AchievementRarity* tier = _achievementRewards.GetAchievementTier(_achievement->Type());
    const AchievementRarity& rarity = tier ? *tier : info->Rarity();
    // Every field is given anew on each refresh, so nothing of the previous achievement carries
    // over except a badge when this one has none.
    _view->UpdateView({.Title = info->UpperCaseTitle(),
                       .Progress = _progressCalculator.GetProgress(report),
                       .Badge = info->Badge(),
                       .TierLighterTone = rarity.LightTone(),
                       .TierDarkerTone = rarity.DarkTone(),
                       .RarityTitle = Localization::Get(rarity.ShortNameKey()),
                       .Steps = GetStepData(*_achievement, *info)});
}

std::vector<RoadMapStepInformationView::Data> RoadMapPopupViewController::GetStepData(
    const IAchievement& targetAchievement, const AchievementData& achievementInfo) const {
    const std::vector<AchievementStepReport> report = targetAchievement.CollectStepStateList();
    std::vector<RoadMapStepInformationView::Data> steps;
    for (int i = 0; i < static_cast<int>(report.size()); ++i) {
        // The steps are counted by the game's own rules for each type, the descriptions come from the shipped
        // information: a step that it lacks is drawn without one.
        const StepInformation* step = achievementInfo.GetStepInformation(i);
        // Identifiers count from 0 and the displayed numbers from 1: the step with index 2 is
        // shown as "3". A step awaiting its start counts as in progress, so the three flags
        // exclude each other.
        RoadMapStepInformationView::Data stepData{
            .Step = {targetAchievement.Type(), i},
            .DisplayStepNumber = std::to_string(i + 1),
            .Description = step ? step->Description() : "",
            .IsInProgress = report[i].Status == StepStatus::AwaitingStart || report[i].Status == StepStatus::InProgress,
            .IsCollected = report[i].Status == StepStatus::Collected,
            .IsComplete = report[i].Status == StepStatus::Completed};
        // Without rewards the record keeps its defaults, an empty amount and Reward::None, and the
        // column hides its prize pictures.
        if (const auto rewards = _achievementRewards.GetRewardsForAchievementStep(targetAchievement.Type(), i)) {
            stepData.CurrencyAmount = MaxRewardedCurrency(*rewards);
            stepData.RewardsType = GetRewardType(*rewards);
        }
        steps.push_back(std::move(stepData));
    }
    return steps;
}

}  // namespace karvex::achievements
