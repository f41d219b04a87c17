#pragma once

#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "base/ref.h"
#include "base/signal.h"
#include "engine/math/color.h"
#include "engine/math/vector.h"
#include "engine/widgets/sprite.h"
#include "framework/ui/views/component_view.h"
#include "game/pvp/hub/data/league_progress.h"

namespace karvex {
class Button;
class Image;
class Label;
class RectTransform;
class ScrollView;
}  // namespace karvex

namespace karvex::pvp {

class ICurrencySpriteProvider;
class DiamondUiMultiplier;
class FeatureNameLocalizationProvider;
class IFeatureSpriteProvider;
class IOnboardingStep;
class ILeagueProgressProvider;
class ILeagueSpriteProvider;
class SoftCurrencyRewardMultiplier;

/// A place on the league bar where the trophy marker can sit.
class IProgressIndicatorPositionProvider {
public:
    virtual ~IProgressIndicatorPositionProvider() = default;
    /// The x of the place within the bar's content.
    virtual float GetPosition() const = 0;
    virtual int GetChildIndex() const = 0;
};

/// One segment of the bar between two thresholds: its fill up to the trophies, a striped fill up to the best ever.
class Bar : public ui::ComponentView, public IProgressIndicatorPositionProvider {
public:
    void Describe(Fields& fields) override;
    void Set(float width, float fillRatio, float stripedRatio, bool showWithSprite);
    float GetPosition() const override;
    int GetChildIndex() const override;
    /// The filled width, and the fill's height.
    Vector2 Progress;

private:
    Ref<SceneObject> _outline;
    Ref<RectTransform> _progressFillRectTransform;
    Ref<RectTransform> _stripedProgressFillRectTransform;
};

/// Where the bar begins.
class LeagueProgressStartMarkerView : public Component, public IProgressIndicatorPositionProvider {
public:
    float GetPosition() const override;
    int GetChildIndex() const override;
};

/// A league step of the bar: its league, division and threshold, the matches of its promotion series, and its reward.
class LeaguePromotionView : public ui::ComponentView, public IProgressIndicatorPositionProvider {
public:
    struct ViewInfo {
        std::string ID;
        int PointsToUnlock = 0;
        LeagueType League = LeagueType::Steel;
        std::string LeagueTitle;
        bool IsGoingOn = false;
        bool SeriesWon = false;
        PromotionSeries::SeriesType Type = PromotionSeries::SeriesType::PromotionSeriesNone;
        bool CollectedReward = false;
        bool HasReward = false;
        std::vector<bool> MatchesWon;
        std::optional<Sprite> LeagueImage;
        std::optional<Sprite> CurrencyIconSprite;
        std::int64_t CurrencyAmount = 0;
        std::string CollectText;
        /// Whether the trophies reach it, so that its reward can be collected.
        bool Reachable = false;
        bool IsFirstDivisionInHigherLeague = false;
    };

    Signal<> Clicked;

    void Describe(Fields& fields) override;
    void Set(const ViewInfo& info, int printedPoints, PromotionSeries::SeriesType kind);
    /// Its reward and collect button, which the onboarding points at.
    const Ref<SceneObject>& RewardToCollectView() const { return _reward; }
    /// Where the onboarding puts its arrow and its text beside it.
    const Ref<RectTransform>& TooltipArrowReference() const { return _tooltipArrowReference; }
    const Ref<RectTransform>& TooltipReference() const { return _tooltipReference; }
    /// A pulse that draws the eye, then the callback.
    void AnimateOnboarding(std::function<void()> callback);
    float GetPosition() const override;
    int GetChildIndex() const override;

private:
    void OnClick() { Clicked(); }

    Ref<Image> _leagueImage;
    Ref<Label> _leagueTitle;
    Ref<Label> _points;
    Ref<SceneObject> _series;
    std::vector<Ref<Image>> _seriesMatches;
    Color _rewardCollected = Color::Rgb(0x6fd66b);
    Color _rewardAvailableToCollect = Color::Rgb(0xffc107);
    Color _promotionSeriesMatchWon = Color::Rgb(0x6fd66b);
    Color _promotionSeriesMatchLost = Color::Rgb(0xe0524a);
    Color _promotionSeriesMatchNotPlayed = Color::Rgb(0x3a4654);
    Ref<SceneObject> _reward;
    Ref<Image> _currencyIcon;
    Ref<Label> _currencyAmount;
    Ref<SceneObject> _collect;
    Ref<Label> _collectLabel;
    Ref<SceneObject> _collected;
    Ref<SceneObject> _newLeague;
    Ref<RectTransform> _tooltipArrowReference;
    Ref<RectTransform> _tooltipReference;
};

/// A feature that trophies unlock, on the bar.
class FeatureRewardView : public ui::ComponentView, public IProgressIndicatorPositionProvider {
public:
    enum class State { NotAvailable, AvailableNotCollected, Collected };

    struct ViewInfo {
        State state = State::NotAvailable;
        std::string LocalizedNewModeLabel;
        std::string LocalizedFeatureName;
        std::string LocalizedUnlockLabel;
        std::string Points;
        std::optional<Sprite> FeatureSprite;
    };

    Signal<> Clicked;

    void Describe(Fields& fields) override;
    void Set(const ViewInfo& info);
    float GetPosition() const override;
    int GetChildIndex() const override;

private:
    void OnClick() { Clicked(); }

    Ref<Image> _featureIcon;
    Ref<Image> _innerCircle;
    Ref<Label> _pointsLabel;
    Ref<SceneObject> _toBeCollected;
    Ref<Label> _toBeCollectedNewMode;
    Ref<Label> _toBeCollectedName;
    Ref<Label> _unlockLabel;
    Ref<SceneObject> _unavailable;
    Ref<Label> _unavailableNewMode;
    Ref<Label> _unavailableName;
    Color _notAvailableColor = Color::Gray;
    Color _availableNotCollectedColor = Color::Yellow;
    Color _collectedColor = Color::Green;
};

/// The marker of the player's trophies, with the league's bonuses.
class TrophyCountIndicatorView : public Component {
public:
    Signal<> Clicked;

    void Describe(Fields& fields) override;
    void Set(int trophies, const std::string& battleTokensMultiplier, const std::string& scoreMultiplier,
             bool isScoreMultiplierEnabled, const Ref<Component>& positionProvider);
    RectTransform& BackgroundRectTransform() const;

private:
    void OnUpdate() override;
    void OnClick() { Clicked(); }

    Ref<Label> _trophyCount;
    Ref<Label> _battleTokensMultiplierOld;
    Ref<Label> _battleTokensMultiplier;
    Ref<Label> _scoreMultiplier;
    Ref<RectTransform> _background;
    /// A component that is an `IProgressIndicatorPositionProvider`.
    Ref<Component> _positionProvider;
};

/// The league bar: one element for each league reward and for each feature that trophies unlock, in the order of
/// their thresholds, each after a segment, with the trophy marker where the trophies are.
class LeagueProgressBarView : public ui::ComponentView {
public:
    struct UnlockableFeatureViewInfo {
        std::string ID;
        FeatureRewardView::State state = FeatureRewardView::State::NotAvailable;
        std::string NewModeLabelTitle;
        std::string FeatureNameTitle;
        std::string FeatureUnlockTitle;
        int PointsToUnlock = 0;
        std::optional<Sprite> featureSprite;
        UnlockableFeature::FeatureType featureType = UnlockableFeature::FeatureType::Squad;
    };

    struct ViewInfo {
        int CurrentTrophyCount = 0;
        int AllTimeHighestTrophyCount = 0;
        std::string BattleTokensMultiplier;
        std::string ScoreMultiplier;
        bool IsScoreMultiplierEnabled = false;
        std::vector<LeaguePromotionView::ViewInfo> LeagueRewardViewInfos;
        std::vector<UnlockableFeatureViewInfo> UnlockedFeatureViewInfos;
        std::optional<LeaguePromotionView::ViewInfo> FirstBo3;
    };

    static constexpr int firstLeaguePointsToUnlock = 20;

    Signal<const std::string&> OnElementClicked;
    Signal<> TrophyIndicatorClicked;

    void Describe(Fields& fields) override;
    void Draw(ViewInfo viewInfo);
    bool IsBuilt() const;
    void CleanLeagueProgressBar();
    void UpdateLeagueRewardView(const LeaguePromotionView::ViewInfo& info);
    void UpdateFeatureUnlockedView(const UnlockableFeatureViewInfo& info);
    void AnimateCentralizeToTrophyCount();
    void AnimateCentralizeToFeatureReward(UnlockableFeature::FeatureType featureType);
    void AnimateCentralizeFirstBo3();
    /// Brings the first reward into the middle, then calls back once the strip has stopped.
    void AnimateCentralizeToOnboardFirstReward(std::function<void()> callback);
    /// The same for the first best-of-3 series, after a delay.
    void AnimateCentralizeFirstBo3(float delay, std::function<void()> callback);
    /// On the next frame, once the content is arranged.
    void CentralizeToTrophyCountDelayed(std::function<void()> callback);
    Ref<LeaguePromotionView> FirstLeaguePromotionView() const { return _firstLeaguePromotionView; }
    Ref<LeaguePromotionView> FirstBo3() const { return _firstBo3View; }
    /// How many objects the last drawing made.
    int DrawnObjectCount() const { return _drawnObjectCount; }

private:
    void OnUpdate() override;
    void CentreOn(const Component* element);
    Routine CentreAndCallBack(Ref<Component> element, float delay, std::function<void()> callback);
    void UpdateOffscreenIndicators();

    Ref<SceneObject> _content;
    Ref<ScrollView> _scrollRect;
    Ref<SceneObject> _barTemplate;
    Ref<SceneObject> _startMarkerTemplate;
    Ref<SceneObject> _promotionSeriesTemplate;
    Ref<SceneObject> _featureRewardTemplate;
    Ref<SceneObject> _trophyCountIndicatorTemplate;
    Ref<SceneObject> _leftTrophyOffscreenIndicator;
    Ref<SceneObject> _rightTrophyOffscreenIndicator;
    float _firstBarWidth = 50;
    float _barWidth = 200;

    std::map<std::string, Ref<LeaguePromotionView>> _leaguePromotionViews;
    std::map<std::string, Ref<FeatureRewardView>> _featureRewardViews;
    std::map<UnlockableFeature::FeatureType, Ref<FeatureRewardView>> _featureByType;
    Ref<Component> _positionProvider;
    Ref<TrophyCountIndicatorView> _trophyMarker;
    Ref<LeaguePromotionView> _firstLeaguePromotionView;
    Ref<LeaguePromotionView> _firstBo3View;
    std::function<void()> _centreCallback;
    RoutineHandle _onboardingCentring;
    int _framesToCentre = -1;
    int _drawnObjectCount = 0;
};

/// Turns the league progress into the bar's records, and the bar's taps into requests to collect.
class LeagueProgressBarPresenter : public Tracked {
public:
    LeagueProgressBarPresenter(LeagueProgressBarView& view, const FeatureNameLocalizationProvider& featureNames,
                               const ILeagueProgressProvider& progress, const ILeagueSpriteProvider& leagueSprites,
                               const IFeatureSpriteProvider& featureSprites,
                               const ICurrencySpriteProvider& currencySprites, const DiamondUiMultiplier& diamonds,
                               const SoftCurrencyRewardMultiplier& softCurrency);
    ~LeagueProgressBarPresenter() override;

    Signal<const LeagueReward&> LeagueRewardCollectRequest;
    Signal<const UnlockableFeature&> FeatureUnlockedRewardCollectRequest;

    void Present();
    void Dispose();
    void UpdateLeagueReward(const LeagueReward& reward);
    void UpdateUnlockedFeature(const UnlockableFeature& feature);
    void AnimateCentralizeToSquadFeatureReward();
    void OnWeeklyCompetitionInteraction();
    void OnArenaChallengeInteraction();
    void OnLockedGearsInteraction();
    void CollectReward(const std::string& id);
    /// The onboarding steps of the bar, run in this order each time the bar has centred itself after a presentation;
    /// collecting the first reward completes the first, and disposing dismisses them all.
    void SetOnboardingSteps(IOnboardingStep* firstReward, IOnboardingStep* firstBo3, IOnboardingStep* secondBo3);

    LeaguePromotionView::ViewInfo LeagueRewardToViewInfo(const LeagueReward& reward) const;
    LeagueProgressBarView::UnlockableFeatureViewInfo UnlockableFeatureToViewInfo(
        int currentTrophyCount, const UnlockableFeature& feature) const;

private:
    Ref<LeagueProgressBarView> _view;
    const FeatureNameLocalizationProvider& _featureNames;
    const ILeagueProgressProvider& _progress;
    const ILeagueSpriteProvider& _leagueSprites;
    const IFeatureSpriteProvider& _featureSprites;
    const ICurrencySpriteProvider& _currencySprites;
    const DiamondUiMultiplier& _diamonds;
    const SoftCurrencyRewardMultiplier& _softCurrency;
    std::optional<LeagueProgress> _presentedProgress;
    IOnboardingStep* _firstRewardOnboarding = nullptr;
    IOnboardingStep* _firstBo3Onboarding = nullptr;
    IOnboardingStep* _secondBo3Onboarding = nullptr;
};

}  // namespace karvex::pvp
