#include "game/pvp/leagues/ui/league_progress_bar.h"

#include <fmt/format.h>

#include <algorithm>
#include <climits>
#include <cmath>

#include "base/guard.h"
#include "engine/routines/waits.h"
#include "engine/scene/time.h"
#include "engine/scene/transform.h"
#include "engine/widgets/controls/scroll_view.h"
#include "engine/widgets/image.h"
#include "engine/widgets/label.h"
#include "engine/widgets/rect_transform.h"
#include "framework/localization/localization.h"
#include "game/app/app.h"
#include "game/app/services/service_provider.h"
#include "game/pvp/arenachallenge/arena_challenge_presenters.h"
#include "game/pvp/hub/data/pvp_info_service.h"
#include "game/pvp/hub/onboarding/pvp_menu_onboarding.h"
#include "game/pvp/hub/screens/ranking_sprites.h"
#include "game/pvp/hub/texts/pvp_revamp_localization.h"
#include "game/pvp/leagues/data/league_providers.h"
#include "game/pvp/leagues/ui/league_info_popup.h"
#include "game/pvp/leagues/ui/league_rewards.h"

namespace karvex::pvp {

using localization::Localization;

KARVEX_COMPONENT(Bar);
KARVEX_COMPONENT(LeagueProgressStartMarkerView);
KARVEX_COMPONENT(LeaguePromotionView);
KARVEX_COMPONENT(FeatureRewardView);
KARVEX_COMPONENT(TrophyCountIndicatorView);
KARVEX_COMPONENT(LeagueProgressBarView);

namespace {

RectTransform& RectOf(const Component& component) {
    return *component.GetComponent<RectTransform>();
}

/// The x of a rectangle's centre in its parent's space.
float CentreX(const Component& component) {
    const Rect rect = RectOf(component).RectInParent();
    return rect.x + rect.width / 2;
}

void SetImage(const Ref<Image>& image, const std::optional<Sprite>& sprite) {
    if (!image) return;
    image->GetSceneObject().SetActive(sprite.has_value());
    if (sprite) image->SetSprite(*sprite);
}

template <class View>
Ref<View> Make(const Ref<SceneObject>& original, const Ref<SceneObject>& parent) {
    const Ref<SceneObject> made = Instantiate(original, parent->GetTransform());
    made->SetActive(true);
    return made->GetComponent<View>();
}

/// "+10%", "+12.5%".
std::string Percent(float value) {
    return "+" + fmt::format("{}", value) + "%";
}

}  // namespace

void Bar::Describe(Fields& fields) {
    ComponentView::Describe(fields);
    fields.Required("outline", _outline);
    fields.Required("progressFillRectTransform", _progressFillRectTransform);
    fields.Required("stripedProgressFillRectTransform", _stripedProgressFillRectTransform);
}

void Bar::Set(float width, float fillRatio, float stripedRatio, bool showWithSprite) {
    RectOf(*this).SetWidth(width);
    Progress = {width * fillRatio, _progressFillRectTransform->Height()};
    _progressFillRectTransform->SetWidth(Progress.x);
    _stripedProgressFillRectTransform->SetWidth(width * std::clamp(stripedRatio, 0.0F, 1.0F));
    _outline->SetActive(showWithSprite);
}

float Bar::GetPosition() const {
    return RectOf(*this).RectInParent().x + Progress.x;
}

int Bar::GetChildIndex() const {
    return GetTransform().SiblingIndex() + 1;
}

float LeagueProgressStartMarkerView::GetPosition() const {
    return CentreX(*this);
}

int LeagueProgressStartMarkerView::GetChildIndex() const {
    return GetTransform().SiblingIndex();
}

void LeaguePromotionView::Describe(Fields& fields) {
    ComponentView::Describe(fields);
    fields.Required("leagueImage", _leagueImage);
    fields.Required("leagueTitle", _leagueTitle);
    fields.Required("points", _points);
    fields.Required("series", _series);
    fields("seriesMatches", _seriesMatches);
    fields("rewardCollected", _rewardCollected);
    fields("rewardAvailableToCollect", _rewardAvailableToCollect);
    fields("promotionSeriesMatchWon", _promotionSeriesMatchWon);
    fields("promotionSeriesMatchLost", _promotionSeriesMatchLost);
    fields("promotionSeriesMatchNotPlayed", _promotionSeriesMatchNotPlayed);
    fields.Required("reward", _reward);
    fields.Required("currencyIcon", _currencyIcon);
    fields.Required("currencyAmount", _currencyAmount);
    fields.Required("collect", _collect);
    fields.Required("collectLabel", _collectLabel);
    fields.Required("collected", _collected);
    fields.Required("newLeague", _newLeague);
    fields("tooltipArrowReference", _tooltipArrowReference);
    fields("tooltipReference", _tooltipReference);
    fields.Method("OnClick", &LeaguePromotionView::OnClick);
}

void LeaguePromotionView::AnimateOnboarding(std::function<void()> callback) {
    StartRoutine([](Ref<LeaguePromotionView> view, std::function<void()> done) -> Routine {
        constexpr float Duration = 0.8F;
        float elapsed = 0;
        while (view && elapsed < Duration) {
            elapsed += Time::DeltaTime();
            // Up and back down once.
            const float pulse = std::sin(std::min(elapsed / Duration, 1.0F) * 3.14159265F);
            view->GetTransform().SetLocalScale(Vector3(1, 1, 1) * (1 + 0.15F * pulse));
            co_await NextFrame();
        }
        if (view) view->GetTransform().SetLocalScale(Vector3(1, 1, 1));
        if (done) done();
    }(Ref<LeaguePromotionView>(this), std::move(callback)));
}

void LeaguePromotionView::Set(const ViewInfo& info, int printedPoints, PromotionSeries::SeriesType kind) {
    SetImage(_leagueImage, info.LeagueImage);
    _leagueTitle->SetText(info.LeagueTitle);
    _points->SetText(std::to_string(printedPoints));
    _newLeague->SetActive(info.IsFirstDivisionInHigherLeague);
    // A series' circles: a won series' all in the reward's colour; otherwise each played match won or lost, the rest
    // not played.
    _series->SetActive(kind != PromotionSeries::SeriesType::PromotionSeriesNone);
    const std::size_t length = kind == PromotionSeries::SeriesType::BestOf5 ? 5 : 3;
    for (std::size_t index = 0; index < _seriesMatches.size(); ++index) {
        if (!_seriesMatches[index]) continue;
        _seriesMatches[index]->GetSceneObject().SetActive(index < length);
        Color tint = _promotionSeriesMatchNotPlayed;
        if (info.SeriesWon) {
            tint = info.CollectedReward ? _rewardCollected : _rewardAvailableToCollect;
        } else if (index < info.MatchesWon.size()) {
            tint = info.MatchesWon[index] ? _promotionSeriesMatchWon : _promotionSeriesMatchLost;
        }
        _seriesMatches[index]->SetColor(tint);
    }
    _reward->SetActive(info.HasReward);
    SetImage(_currencyIcon, info.CurrencyIconSprite);
    _currencyAmount->SetText(std::to_string(info.CurrencyAmount));
    _collected->SetActive(info.CollectedReward);
    _collect->SetActive(!info.CollectedReward && info.Reachable && info.HasReward);
    _collectLabel->SetText(info.CollectText);
}

float LeaguePromotionView::GetPosition() const {
    return CentreX(*this);
}

int LeaguePromotionView::GetChildIndex() const {
    return GetTransform().SiblingIndex();
}

void FeatureRewardView::Describe(Fields& fields) {
    ComponentView::Describe(fields);
    fields.Required("featureIcon", _featureIcon);
    fields.Required("innerCircle", _innerCircle);
    fields.Required("pointsLabel", _pointsLabel);
    fields.Required("toBeCollected", _toBeCollected);
    fields.Required("toBeCollectedNewMode", _toBeCollectedNewMode);
    fields.Required("toBeCollectedName", _toBeCollectedName);
    fields.Required("unlockLabel", _unlockLabel);
    fields.Required("unavailable", _unavailable);
    fields.Required("unavailableNewMode", _unavailableNewMode);
    fields.Required("unavailableName", _unavailableName);
    fields("notAvailableColor", _notAvailableColor);
    fields("availableNotCollectedColor", _availableNotCollectedColor);
    fields("collectedColor", _collectedColor);
    fields.Method("OnClick", &FeatureRewardView::OnClick);
}

void FeatureRewardView::Set(const ViewInfo& info) {
    SetImage(_featureIcon, info.FeatureSprite);
    _pointsLabel->SetText(info.Points);
    const bool toCollect = info.state == State::AvailableNotCollected;
    _innerCircle->SetColor(info.state == State::NotAvailable ? _notAvailableColor
                           : toCollect                       ? _availableNotCollectedColor
                                                             : _collectedColor);
    _toBeCollected->SetActive(toCollect);
    _unavailable->SetActive(!toCollect);
    if (toCollect) {
        _toBeCollectedNewMode->SetText(info.LocalizedNewModeLabel);
        _toBeCollectedName->SetText(info.LocalizedFeatureName);
        _unlockLabel->SetText(info.LocalizedUnlockLabel);
    } else {
        _unavailableNewMode->SetText(info.LocalizedNewModeLabel);
        _unavailableName->SetText(info.LocalizedFeatureName);
    }
}

float FeatureRewardView::GetPosition() const {
    return CentreX(*this);
}

int FeatureRewardView::GetChildIndex() const {
    return GetTransform().SiblingIndex();
}

void TrophyCountIndicatorView::Describe(Fields& fields) {
    Component::Describe(fields);
    fields.Required("trophyCount", _trophyCount);
    fields.Required("battleTokensMultiplierOld", _battleTokensMultiplierOld);
    fields.Required("battleTokensMultiplier", _battleTokensMultiplier);
    fields.Required("scoreMultiplier", _scoreMultiplier);
    fields.Required("backgroundRectTransform", _background);
    fields.Method("OnClick", &TrophyCountIndicatorView::OnClick);
}

void TrophyCountIndicatorView::Set(int trophies, const std::string& battleTokensMultiplier,
                                   const std::string& scoreMultiplier, bool isScoreMultiplierEnabled,
                                   const Ref<Component>& positionProvider) {
    _trophyCount->SetText(std::to_string(trophies));
    _battleTokensMultiplierOld->SetText(battleTokensMultiplier);
    _battleTokensMultiplier->SetText(battleTokensMultiplier);
    _scoreMultiplier->SetText(scoreMultiplier);
    _battleTokensMultiplierOld->GetSceneObject().SetActive(!isScoreMultiplierEnabled);
    _battleTokensMultiplier->GetSceneObject().SetActive(isScoreMultiplierEnabled);
    _scoreMultiplier->GetSceneObject().SetActive(isScoreMultiplierEnabled);
    _positionProvider = positionProvider;
    // Drawn over the strip, the last of the content's children: at the provider's own index the step that it sits on
    // would cover it. It floats, so that its index changes nothing else.
    GetTransform().SetAsLastSibling();
    OnUpdate();
}

RectTransform& TrophyCountIndicatorView::BackgroundRectTransform() const {
    return *_background;
}

void TrophyCountIndicatorView::OnUpdate() {
    // Follows its place as the content arranges itself.
    const auto* provider = dynamic_cast<const IProgressIndicatorPositionProvider*>(_positionProvider.Get());
    if (!provider) return;
    RectTransform& rect = RectOf(*this);
    const Rect placed = rect.RectInParent();
    const float x = provider->GetPosition();
    rect.SetAnchoredPosition(
        {rect.AnchoredPosition().x + x - (placed.x + placed.width / 2), rect.AnchoredPosition().y});
}

void LeagueProgressBarView::Describe(Fields& fields) {
    ComponentView::Describe(fields);
    fields.Required("contentRectTransform", _content);
    fields.Required("scrollRect", _scrollRect);
    fields.Required("barTemplate", _barTemplate);
    fields.Required("startMarkerTemplate", _startMarkerTemplate);
    fields.Required("promotionSeriesTemplate", _promotionSeriesTemplate);
    fields.Required("featureRewardView", _featureRewardTemplate);
    fields.Required("trophyCountIndicatorTemplate", _trophyCountIndicatorTemplate);
    fields.Required("leftTrophyOffscreenIndicator", _leftTrophyOffscreenIndicator);
    fields.Required("rightTrophyOffscreenIndicator", _rightTrophyOffscreenIndicator);
    fields("firstBarWidth", _firstBarWidth);
    fields("barWidth", _barWidth);
    fields.Method("AnimateCentralizeToTrophyCount", &LeagueProgressBarView::AnimateCentralizeToTrophyCount);
}

bool LeagueProgressBarView::IsBuilt() const {
    return _content && !_content->GetTransform().Children().empty();
}

void LeagueProgressBarView::CleanLeagueProgressBar() {
    for (const Ref<Transform>& child : _content->GetTransform().Children()) {
        child->GetSceneObject().SetActive(false);
        Destroy(child->GetSceneObject());
    }
    _trophyMarker = {};
    _positionProvider = {};
}

void LeagueProgressBarView::Draw(ViewInfo viewInfo) {
    _leaguePromotionViews.clear();
    _featureRewardViews.clear();
    _featureByType.clear();
    _firstLeaguePromotionView = {};
    _firstBo3View = {};
    _drawnObjectCount = 0;
    auto& leagues = viewInfo.LeagueRewardViewInfos;
    auto& features = viewInfo.UnlockedFeatureViewInfos;
    const auto byPoints = [](const auto& a, const auto& b) { return a.PointsToUnlock < b.PointsToUnlock; };
    std::sort(leagues.begin(), leagues.end(), byPoints);
    std::sort(features.begin(), features.end(), byPoints);

    const auto start = Make<LeagueProgressStartMarkerView>(_startMarkerTemplate, _content);
    ++_drawnObjectCount;
    Ref<Component> provider = start;
    const int t = viewInfo.CurrentTrophyCount;
    const int h = viewInfo.AllTimeHighestTrophyCount;
    const std::size_t total = leagues.size() + features.size();
    std::size_t nextLeague = 0;
    std::size_t nextFeature = 0;
    int prev = 0;
    const LeaguePromotionView::ViewInfo* previousLeague = nullptr;
    for (std::size_t k = 0; k < total; ++k) {
        const int leaguePoints = nextLeague < leagues.size() ? leagues[nextLeague].PointsToUnlock : INT_MAX;
        const int featurePoints = nextFeature < features.size() ? features[nextFeature].PointsToUnlock : INT_MAX;
        // On equal thresholds the feature comes first.
        const bool isLeague = leaguePoints < featurePoints;
        const int d = isLeague ? leaguePoints : featurePoints;
        float fill = 0;
        float striped = 0;
        if (d != prev) {
            fill = t < prev ? 0 : static_cast<float>(std::min(t - prev, d - prev)) / static_cast<float>(d - prev);
            striped = static_cast<float>(h - prev) / static_cast<float>(d - prev);
        }
        if (k == 0) fill = 1;
        const bool holdsTrophies = prev < t && t <= d;
        const auto bar = Make<Bar>(_barTemplate, _content);
        bar->Set(k == 0 ? _firstBarWidth : _barWidth, fill, striped, holdsTrophies);
        ++_drawnObjectCount;
        if (holdsTrophies) provider = bar;
        Ref<Component> element;
        if (isLeague) {
            LeaguePromotionView::ViewInfo& info = leagues[nextLeague++];
            const bool first = previousLeague == nullptr;
            info.IsFirstDivisionInHigherLeague = !first && info.League != previousLeague->League;
            const auto view = Make<LeaguePromotionView>(_promotionSeriesTemplate, _content);
            view->Set(info, first ? firstLeaguePointsToUnlock : info.PointsToUnlock,
                      first ? PromotionSeries::SeriesType::PromotionSeriesNone : info.Type);
            const std::string id = info.ID;
            view->GetSceneObject().SetName(id);
            view->Clicked.Subscribe(this, [this, id] { OnElementClicked(id); });
            _leaguePromotionViews[id] = view;
            if (first) _firstLeaguePromotionView = view;
            previousLeague = &info;
            element = view;
        } else {
            const UnlockableFeatureViewInfo& info = features[nextFeature++];
            const auto view = Make<FeatureRewardView>(_featureRewardTemplate, _content);
            view->Set({info.state, info.NewModeLabelTitle, info.FeatureNameTitle, info.FeatureUnlockTitle,
                       std::to_string(info.PointsToUnlock), info.featureSprite});
            const std::string id = info.ID;
            view->GetSceneObject().SetName(id);
            view->Clicked.Subscribe(this, [this, id] { OnElementClicked(id); });
            _featureRewardViews[id] = view;
            _featureByType[info.featureType] = view;
            element = view;
        }
        ++_drawnObjectCount;
        if (t == d || (k + 1 == total && t > d)) provider = element;
        prev = d;
    }
    if (viewInfo.FirstBo3) {
        const auto found = _leaguePromotionViews.find(viewInfo.FirstBo3->ID);
        if (found != _leaguePromotionViews.end()) _firstBo3View = found->second;
    }
    _positionProvider = provider;
    _trophyMarker = Make<TrophyCountIndicatorView>(_trophyCountIndicatorTemplate, _content);
    _trophyMarker->GetSceneObject().SetName("TrophyMarker");
    ++_drawnObjectCount;
    _trophyMarker->Set(t, viewInfo.BattleTokensMultiplier, viewInfo.ScoreMultiplier, viewInfo.IsScoreMultiplierEnabled,
                       provider);
    _trophyMarker->Clicked.Subscribe(this, [this] { TrophyIndicatorClicked(); });
}

void LeagueProgressBarView::UpdateLeagueRewardView(const LeaguePromotionView::ViewInfo& info) {
    const auto found = _leaguePromotionViews.find(info.ID);
    if (found == _leaguePromotionViews.end() || !found->second) return;
    const bool first = found->second == _firstLeaguePromotionView;
    found->second->Set(info, first ? firstLeaguePointsToUnlock : info.PointsToUnlock,
                       first ? PromotionSeries::SeriesType::PromotionSeriesNone : info.Type);
}

void LeagueProgressBarView::UpdateFeatureUnlockedView(const UnlockableFeatureViewInfo& info) {
    const auto found = _featureRewardViews.find(info.ID);
    if (found == _featureRewardViews.end() || !found->second) return;
    found->second->Set({info.state, info.NewModeLabelTitle, info.FeatureNameTitle, info.FeatureUnlockTitle,
                        std::to_string(info.PointsToUnlock), info.featureSprite});
}

void LeagueProgressBarView::CentreOn(const Component* element) {
    if (!element || !_scrollRect) return;
    _scrollRect->StopMovement();
    _scrollRect->CenterOn(RectOf(*element));
}

void LeagueProgressBarView::AnimateCentralizeToTrophyCount() {
    // The marker's place, which the content's own layout has placed, unlike the marker that follows it.
    CentreOn(_positionProvider.Get());
}

void LeagueProgressBarView::AnimateCentralizeToFeatureReward(UnlockableFeature::FeatureType featureType) {
    const auto found = _featureByType.find(featureType);
    if (found != _featureByType.end()) CentreOn(found->second.Get());
}

void LeagueProgressBarView::AnimateCentralizeFirstBo3() {
    CentreOn(_firstBo3View.Get());
}

void LeagueProgressBarView::AnimateCentralizeToOnboardFirstReward(std::function<void()> callback) {
    _onboardingCentring.Stop();
    _onboardingCentring =
        StartRoutine(CentreAndCallBack(Ref<Component>(_firstLeaguePromotionView.Get()), 0, std::move(callback)));
}

void LeagueProgressBarView::AnimateCentralizeFirstBo3(float delay, std::function<void()> callback) {
    _onboardingCentring.Stop();
    _onboardingCentring =
        StartRoutine(CentreAndCallBack(Ref<Component>(_firstBo3View.Get()), delay, std::move(callback)));
}

Routine LeagueProgressBarView::CentreAndCallBack(Ref<Component> element, float delay, std::function<void()> callback) {
    if (delay > 0) co_await Seconds(delay);
    if (!element) co_return;
    CentreOn(element.Get());
    // The strip glides there; a player's drag may stop it early.
    for (float waited = 0; _scrollRect && _scrollRect->IsMoving() && waited < 2; waited += Time::DeltaTime())
        co_await NextFrame();
    if (callback) callback();
}

void LeagueProgressBarView::CentralizeToTrophyCountDelayed(std::function<void()> callback) {
    _centreCallback = std::move(callback);
    // The content arranges what was made over the next frames.
    _framesToCentre = 2;
}

void LeagueProgressBarView::OnUpdate() {
    UpdateOffscreenIndicators();
    if (_framesToCentre < 0) return;
    // The content arranges its children in the frame after they are made.
    if (_framesToCentre-- > 0) return;
    AnimateCentralizeToTrophyCount();
    if (auto callback = std::move(_centreCallback)) callback();
}

void LeagueProgressBarView::UpdateOffscreenIndicators() {
    if (!_trophyMarker || !_scrollRect || !_positionProvider) {
        _leftTrophyOffscreenIndicator->SetActive(false);
        _rightTrophyOffscreenIndicator->SetActive(false);
        return;
    }
    // The marker's place, as the content has laid it out.
    const Rect viewport = RectOf(*_scrollRect).ScreenRect();
    const Rect marker = RectOf(*_positionProvider).ScreenRect();
    _leftTrophyOffscreenIndicator->SetActive(marker.x + marker.width < viewport.x);
    _rightTrophyOffscreenIndicator->SetActive(marker.x > viewport.x + viewport.width);
}

LeagueProgressBarPresenter::LeagueProgressBarPresenter(
    LeagueProgressBarView& view, const FeatureNameLocalizationProvider& featureNames,
    const ILeagueProgressProvider& progress, const ILeagueSpriteProvider& leagueSprites,
    const IFeatureSpriteProvider& featureSprites, const ICurrencySpriteProvider& currencySprites,
    const DiamondUiMultiplier& diamonds, const SoftCurrencyRewardMultiplier& softCurrency)
    : _view(&view),
      _featureNames(featureNames),
      _progress(progress),
      _leagueSprites(leagueSprites),
      _featureSprites(featureSprites),
      _currencySprites(currencySprites),
      _diamonds(diamonds),
      _softCurrency(softCurrency) {}

LeagueProgressBarPresenter::~LeagueProgressBarPresenter() {
    Dispose();
}

void LeagueProgressBarPresenter::Present() {
    const LeagueProgress* progress = _progress.GetProgress();
    if (!progress || !_view) return;
    _presentedProgress = *progress;
    if (_view->IsBuilt()) _view->CleanLeagueProgressBar();
    _view->OnElementClicked.UnsubscribeAll(this);
    LeagueProgressBarView::ViewInfo info;
    info.CurrentTrophyCount = progress->currentTrophyCount;
    info.AllTimeHighestTrophyCount = progress->allTimeHighestProgress;
    info.BattleTokensMultiplier = Percent(progress->extraBattleTokensPercent);
    info.ScoreMultiplier = "+" + std::to_string(progress->extraScorePercent) + "%";
    info.IsScoreMultiplierEnabled = App::ServicesProvider()
                                        .GetPvpInfoService()
                                        .GetScoreMultiplierConfig()
                                        .value_or(ScoreMultiplierConfig{})
                                        .Enabled;
    for (const LeagueReward& reward : progress->leagueRewards)
        info.LeagueRewardViewInfos.push_back(LeagueRewardToViewInfo(reward));
    for (const UnlockableFeature& feature : progress->featureUnlockedRewards)
        info.UnlockedFeatureViewInfos.push_back(UnlockableFeatureToViewInfo(progress->currentTrophyCount, feature));
    if (const LeagueReward* first = progress->GetFirstBestOf3()) info.FirstBo3 = LeagueRewardToViewInfo(*first);
    _view->Draw(std::move(info));
    _view->OnElementClicked.Subscribe(this, &LeagueProgressBarPresenter::CollectReward);
    _view->CentralizeToTrophyCountDelayed(Guard(this, [this] {
        for (IOnboardingStep* step : {_firstRewardOnboarding, _firstBo3Onboarding, _secondBo3Onboarding}) {
            if (step) step->Execute();
        }
    }));
}

void LeagueProgressBarPresenter::SetOnboardingSteps(IOnboardingStep* firstReward, IOnboardingStep* firstBo3,
                                                    IOnboardingStep* secondBo3) {
    _firstRewardOnboarding = firstReward;
    _firstBo3Onboarding = firstBo3;
    _secondBo3Onboarding = secondBo3;
}

void LeagueProgressBarPresenter::Dispose() {
    for (IOnboardingStep* step : {_firstRewardOnboarding, _firstBo3Onboarding, _secondBo3Onboarding}) {
        if (step) step->Dismiss();
    }
    _firstRewardOnboarding = _firstBo3Onboarding = _secondBo3Onboarding = nullptr;
    if (_view) _view->OnElementClicked.UnsubscribeAll(this);
}

LeaguePromotionView::ViewInfo LeagueProgressBarPresenter::LeagueRewardToViewInfo(const LeagueReward& reward) const {
    LeaguePromotionView::ViewInfo info;
    info.ID = reward.rewardId;
    info.PointsToUnlock = reward.pointsToUnlock;
    info.League = reward.league;
    info.LeagueTitle = reward.division;
    info.IsGoingOn = reward.promotionSeries.isActive;
    info.SeriesWon = reward.promotionSeries.hasWon;
    info.Type = reward.promotionSeries.type;
    info.CollectedReward = reward.hasCollected;
    info.HasReward = !reward.reward.IsEmpty();
    if (reward.promotionSeries.isActive) {
        const auto& results = reward.promotionSeries.matchResults;
        for (int i = 0; i < reward.promotionSeries.numberOfPlayedMatches; ++i)
            info.MatchesWon.push_back(i < static_cast<int>(results.size()) &&
                                      results[static_cast<std::size_t>(i)] == PromotionSeries::MatchResult::Won);
    }
    info.LeagueImage = _leagueSprites.GetLeagueSprite(reward.league);
    const metagame::CurrencyReward& amounts =
        reward.hasCollected && reward.collectedReward ? *reward.collectedReward : reward.reward;
    const store::CurrencyType kind = amounts.gems >= 1     ? store::CurrencyType::HardCurrency
                                     : amounts.tokens >= 1 ? store::CurrencyType::PVPCurrency
                                                           : store::CurrencyType::SoftCurrency;
    info.CurrencyIconSprite = _currencySprites.GetCurrencySprite(
        kind, reward.hasCollected ? CurrencySpriteType::IconGrayScale : CurrencySpriteType::IconRegular);
    if (amounts.gems >= 1) {
        info.CurrencyAmount = _diamonds.GetDisplayValue(amounts.gems);
    } else if (amounts.tokens >= 1) {
        info.CurrencyAmount = amounts.tokens;
    } else if (reward.hasCollected) {
        info.CurrencyAmount = amounts.gold;
    } else {
        info.CurrencyAmount = _softCurrency.GetSoftCurrencyRewardAmount(amounts.gold);
    }
    info.CollectText = PvpRevampLocalization::Collect();
    const LeagueProgress* progress = _progress.GetProgress();
    info.Reachable = progress && progress->currentTrophyCount >= reward.pointsToUnlock && reward.promotionSeries.hasWon;
    return info;
}

LeagueProgressBarView::UnlockableFeatureViewInfo LeagueProgressBarPresenter::UnlockableFeatureToViewInfo(
    int currentTrophyCount, const UnlockableFeature& feature) const {
    LeagueProgressBarView::UnlockableFeatureViewInfo info;
    info.ID = feature.rewardId;
    info.PointsToUnlock = feature.pointsToUnlock;
    info.featureType = feature.featureType;
    info.NewModeLabelTitle = feature.hasCollected ? std::string() : PvpRevampLocalization::NewModeTitle();
    info.FeatureNameTitle = _featureNames.GetFeatureName(feature.featureType);
    info.FeatureUnlockTitle = PvpRevampLocalization::NewFeatureUnlock();
    info.featureSprite = _featureSprites.GetFeatureIconSprite(feature.featureType);
    info.state = currentTrophyCount < feature.pointsToUnlock ? FeatureRewardView::State::NotAvailable
                 : feature.hasCollected                      ? FeatureRewardView::State::Collected
                                                             : FeatureRewardView::State::AvailableNotCollected;
    return info;
}

void LeagueProgressBarPresenter::UpdateLeagueReward(const LeagueReward& reward) {
    if (_presentedProgress && reward.hasCollected && _firstRewardOnboarding) {
        const LeagueReward* first = _presentedProgress->GetFirstReward();
        if (first && first->rewardId == reward.rewardId) _firstRewardOnboarding->Complete();
    }
    if (_presentedProgress) {
        for (LeagueReward& presented : _presentedProgress->leagueRewards) {
            if (presented.rewardId == reward.rewardId) presented = reward;
        }
    }
    if (_view) _view->UpdateLeagueRewardView(LeagueRewardToViewInfo(reward));
}

void LeagueProgressBarPresenter::UpdateUnlockedFeature(const UnlockableFeature& feature) {
    if (!_presentedProgress || !_view) return;
    for (UnlockableFeature& presented : _presentedProgress->featureUnlockedRewards) {
        if (presented.rewardId == feature.rewardId) presented = feature;
    }
    _view->UpdateFeatureUnlockedView(UnlockableFeatureToViewInfo(_presentedProgress->currentTrophyCount, feature));
}

void LeagueProgressBarPresenter::AnimateCentralizeToSquadFeatureReward() {
    if (_view) _view->AnimateCentralizeToFeatureReward(UnlockableFeature::FeatureType::Squad);
}

void LeagueProgressBarPresenter::OnWeeklyCompetitionInteraction() {
    if (_view) _view->AnimateCentralizeToFeatureReward(UnlockableFeature::FeatureType::WeeklyCompetition);
}

void LeagueProgressBarPresenter::OnArenaChallengeInteraction() {
    if (_view) _view->AnimateCentralizeToFeatureReward(UnlockableFeature::FeatureType::ArenaChallenge);
}

void LeagueProgressBarPresenter::OnLockedGearsInteraction() {
    if (_view) _view->AnimateCentralizeFirstBo3();
}

void LeagueProgressBarPresenter::CollectReward(const std::string& id) {
    if (!_presentedProgress) return;
    for (const LeagueReward& reward : _presentedProgress->leagueRewards) {
        if (reward.rewardId != id) continue;
        if (LeagueRewardCollectRequest.HasSubscribers()) LeagueRewardCollectRequest(reward);
        return;
    }
    for (const UnlockableFeature& feature : _presentedProgress->featureUnlockedRewards) {
        if (feature.rewardId != id) continue;
        if (FeatureUnlockedRewardCollectRequest.HasSubscribers()) FeatureUnlockedRewardCollectRequest(feature);
        return;
    }
}

}  // namespace karvex::pvp
