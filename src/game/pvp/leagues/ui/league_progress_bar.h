#pragma once

#include <array>
#include <concepts>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "base/ref.h"
#include "base/signal.h"
#include "engine/math/color.h"
#include "engine/math/vector.h"
#include "engine/routines/routine.h"
#include "engine/tween/tween.h"
#include "engine/widgets/sprite.h"
#include "framework/ui/layout/widget_helpers.h"
#include "framework/ui/views/component_view.h"
#include "game/pvp/hub/data/league_progress.h"

namespace karvex {
class Button;
class CanvasGroup;
class Image;
class Label;
class RectTransform;
class ScrollView;
}  // namespace karvex

namespace karvex::pvp {

class ICurrencySpriteProvider;
class IDiamondUiMultiplier;
class IFeatureNameLocalizationProvider;
class IFeatureSpriteProvider;
class IFeatureLockedInteractionListener;
class IOnboardingStep;
class ILeagueProgressProvider;
class ILeagueSpriteProvider;
class ISoftCurrencyRewardMultiplier;

/// A place on the league bar where the trophy marker can sit.
class IProgressIndicatorPositionProvider {
public:
    virtual ~IProgressIndicatorPositionProvider() = default;
    /// The x of the place in the space of the bar's content. Only x: the strip runs and scrolls along x alone, and its
    /// elements sit under differently anchored parents, so the centre in the content's space stands in for an
    /// element's own anchored position.
    virtual float GetPosition() const = 0;
    virtual int GetChildIndex() const = 0;
};

/// A place of the strip held weakly: it reads as none once its component is destroyed.
class PositionProviderRef {
public:
    PositionProviderRef() = default;
    template <class View>
        requires std::derived_from<View, Component> && std::derived_from<View, IProgressIndicatorPositionProvider>
    PositionProviderRef(const Ref<View>& view) : _life(view.Get()), _provider(view.Get()) {}

    const IProgressIndicatorPositionProvider* Get() const { return _life ? _provider : nullptr; }
    const IProgressIndicatorPositionProvider* operator->() const { return Get(); }
    explicit operator bool() const { return Get() != nullptr; }

private:
    Ref<Component> _life;
    const IProgressIndicatorPositionProvider* _provider = nullptr;
};

/// One segment of the bar between two thresholds: its fill up to the trophies, a striped fill up to the best ever.
class Bar : public ui::ComponentView, public IProgressIndicatorPositionProvider {
public:
    void Describe(Fields& fields) override;
    void Set(float width, float fillRatio, float stripedRatio, bool showWithSprite);
    /// The end of its fill.
    float GetPosition() const override;
    int GetChildIndex() const override;
    /// The filled width, and the fill's height.
    Vector2 Progress;
    /// The segment's rectangle, found on first use.
    RectTransform& GetRectTransform() const;

private:
    mutable Ref<RectTransform> _rectTransform;
    // Shown only on the segment that holds the trophies.
    Ref<SceneObject> _outlineTop;
    Ref<SceneObject> _outlineBottom;
    Ref<SceneObject> _progressWithSprite;
    Ref<RectTransform> _progressFillRectTransform;
    Ref<RectTransform> _stripedProgressFillRectTransform;
};

/// Where the bar begins.
class LeagueProgressStartMarkerView : public Component, public IProgressIndicatorPositionProvider {
public:
    float GetPosition() const override;
    int GetChildIndex() const override;
    /// The marker's rectangle, found on first use.
    RectTransform& GetRectTransform() const;

private:
    mutable Ref<RectTransform> _rectTransform;
};

/// What a league step of the bar shows. `LeagueProgressBarView::LeagueRewardViewInfo` names it; it is declared out
/// here because the step's views, declared before the bar, take it.
struct LeagueRewardViewInfo {
    PvpProgressReward::Id ID;
    int PointsToUnlock = 0;
    /// Its series is under way; the views do not read it.
    bool IsGoingOn = false;
    LeagueType League = LeagueType::Steel;
    /// The division, under the emblem.
    std::string LeagueTitle;
    /// One for each played match of a series under way, true for a won one.
    std::vector<bool> MatchesWon;
    std::optional<Sprite> LeagueImage;
    bool SeriesWon = false;
    /// It gives a currency; the views do not read it.
    bool HasReward = false;
    bool CollectedReward = false;
    PromotionSeries::SeriesType Type = PromotionSeries::SeriesType::PromotionSeriesNone;
    std::optional<Sprite> CurrencySprite;
    std::optional<Sprite> CurrencyIconSprite;
    /// The views do not read it.
    Color RewardColor = Color::White;
    std::int64_t CurrencyAmount = 0;
    std::string CollectText;
    /// Set by the bar as it draws.
    bool IsFirstDivisionInHigherLeague = false;
};

/// A league step's reward, in one of three looks: to collect, collected, not yet available.
class RewardToCollectView : public Component {
public:
    enum class ClaimedState { NOT_COLLECTED, COLLECTED, NOT_AVAILABLE };

    struct RewardNotAvailableLayout {
        Ref<SceneObject> LayoutContainer;
        Ref<Image> currencyImage;
        Ref<Image> currencyIcon;
        Ref<Label> currencyLabel;

        void Describe(Fields& fields);
        /// Fills it, shown or not.
        void SetData(bool shown, const std::optional<Sprite>& image, const std::optional<Sprite>& icon,
                     const std::string& reward) const;
    };
    using RewardCollectedLayout = RewardNotAvailableLayout;

    struct RewardToCollectLayout : RewardNotAvailableLayout {
        Ref<Label> collectLabel;

        void Describe(Fields& fields);
        void SetData(bool shown, const std::optional<Sprite>& image, const std::optional<Sprite>& icon,
                     const std::string& reward, const std::string& collectText) const;
    };

    void Describe(Fields& fields) override;
    void Set(ClaimedState claimedState, const std::optional<Sprite>& rewardImage,
             const std::optional<Sprite>& rewardIcon, const std::string& reward, const std::string& collectText);

private:
    RewardToCollectLayout _rewardToCollectLayout;
    RewardCollectedLayout _rewardCollectedView;
    RewardNotAvailableLayout _rewardNotAvailableView;
};

/// A league step of the bar: its emblem, division and threshold, the circles of its promotion series, and its reward.
class LeaguePromotionView : public ui::ComponentView, public IProgressIndicatorPositionProvider {
public:
    /// The look of one kind of series.
    struct PromotionSeriesLayout {
        Ref<SceneObject> container;
        /// One for each match of the series. The list is authored; an entry that names no image is passed over.
        std::vector<Ref<Image>> circleFragments;
        /// Of the whole step.
        Vector2 size = {80, 80};

        void Describe(Fields& fields);
    };

    void Describe(Fields& fields) override;
    /// A series not yet won: each played match won or lost, the rest not played.
    void SetPromotionSeries(int points, const std::optional<Sprite>& leagueImage, const std::string& division,
                            PromotionSeries::SeriesType seriesType, const std::vector<bool>& matchResults);
    /// A won series: every circle in the colour of its reward, collected or not.
    void SetPromotionSeriesFinished(int points, const std::optional<Sprite>& leagueImage, const std::string& division,
                                    PromotionSeries::SeriesType seriesType, bool hasCollected);
    /// Makes its reward's badge from the template, below the step.
    void CreateRewardView(const Ref<RewardToCollectView>& rewardToCollectViewTemplate,
                          const LeagueRewardViewInfo& info);
    void UpdateRewardToCollectViewInfo(const LeagueRewardViewInfo& info);
    /// A tap on the step or on its badge.
    void SetClickListener(std::function<void()> action);
    float GetPosition() const override;
    int GetChildIndex() const override;
    /// Lights the best-of-3 circles one after the other, then calls back.
    void AnimateOnboarding(std::function<void()> callback);
    /// Where the onboarding puts its arrow and its text beside it.
    const Ref<RectTransform>& TooltipReference() const { return _tooltipReference; }
    const Ref<RectTransform>& TooltipArrowReference() const { return _tooltipArrowReference; }
    /// Its reward's badge, which the onboarding points at.
    const Ref<RewardToCollectView>& RewardToCollect() const { return _rewardToCollectView; }
    /// The element's rectangle, found on first use.
    RectTransform& GetRectTransform() const;

private:
    /// The layout of a kind of series shown, the others hidden; none for an unknown kind.
    const PromotionSeriesLayout& ShowLayout(PromotionSeries::SeriesType seriesType);
    /// Of the whole element, by whether it opens a new league.
    void SetSize();
    void SetPoints(int points);
    Routine AnimateOnboardingRoutine(std::function<void()> callback);

    PromotionSeriesLayout _allOrNothing;
    PromotionSeriesLayout _bestOf3;
    PromotionSeriesLayout _bestOf5;
    Ref<Image> _leagueSprite;
    Ref<Label> _divisionLabel;
    Ref<Label> _pointsToUnlockLabel;
    Color _rewardCollected = Color::Rgb(0x6fd66b);
    Color _rewardAvailableToCollect = Color::Rgb(0xffc107);
    Color _promotionSeriesMatchWon = Color::Rgb(0x6fd66b);
    Color _promotionSeriesMatchLost = Color::Rgb(0xe0524a);
    Color _promotionSeriesMatchNotPlayed = Color::Rgb(0x3a4654);
    Color _onboardingHighlightMatchColor = Color::White;
    Ref<RectTransform> _tooltipArrowReference;
    Ref<RectTransform> _tooltipReference;
    bool _isFirstDivisionInHigherLeague = false;
    Ref<RewardToCollectView> _rewardToCollectView;
    mutable Ref<RectTransform> _rectTransform;
};

/// A button at an edge of the bar that brings the trophy marker back into view while it is scrolled away.
class TrophyOffscreenIndicatorButtonView : public ui::ComponentView {
public:
    Signal<> Click;

    void Describe(Fields& fields) override;
    CanvasGroup& Group() const { return *_canvasGroup; }

protected:
    /// Listens to its button.
    void OnCreate() override;

private:
    Ref<Button> _button;
    Ref<CanvasGroup> _canvasGroup;
};

/// A feature that trophies unlock, on the bar.
class FeatureRewardView : public ui::ComponentView, public IProgressIndicatorPositionProvider {
public:
    enum class State { NotAvailable, AvailableNotCollected, Collected };

    struct ViewInfo {
        /// Lower-case only because a member may not share its enumeration's name here.
        State state = State::NotAvailable;
        std::string LocalizedNewModeLabel;
        std::string LocalizedFeatureName;
        std::string LocalizedUnlockLabel;
        std::string Points;
        std::optional<Sprite> FeatureSprite;
    };

    /// The texts of a feature that may be unlocked now, with the word that asks for it.
    struct ToBeCollectedLayoutView {
        Ref<SceneObject> layoutContainer;
        Ref<Label> newModeLabel;
        Ref<Label> featureNameLabel;
        Ref<Label> unlockLabel;

        void Describe(Fields& fields);
        void Enable(bool enable) const;
        void SetData(const std::string& newMode, const std::string& featureName, const std::string& unlock) const;
    };

    /// The texts of a feature not reached yet, or already unlocked.
    struct UnavailableToCollectLayoutView {
        Ref<SceneObject> layoutContainer;
        Ref<Label> newModeLabel;
        Ref<Label> featureNameLabel;

        void Describe(Fields& fields);
        void Enable(bool enable) const;
        void SetData(const std::string& newMode, const std::string& featureName) const;
    };

    void Describe(Fields& fields) override;
    void Set(const ViewInfo& info);
    /// Adds the action to the click of the button on the element's own object.
    void SetClickListener(std::function<void()> action);
    float GetPosition() const override;
    int GetChildIndex() const override;
    /// The element's rectangle, found on first use. Not `RectTransform`: a member may not share the name of its type.
    RectTransform& GetRectTransform() const;

private:
    Ref<Image> _featureIcon;
    Ref<Image> _innerCircle;
    Ref<Label> _pointsLabel;
    ToBeCollectedLayoutView _toBeCollectedLayoutView;
    UnavailableToCollectLayoutView _unavailableToCollectLayoutView;
    Color _notAvailableColor = Color::Gray;
    Color _availableNotCollectedColor = Color::Yellow;
    Color _collectedColor = Color::Green;
    mutable Ref<RectTransform> _rectTransform;
};

/// The marker of the player's trophies, with the league's bonuses.
class TrophyCountIndicatorView : public Component {
public:
    Signal<> Clicked;

    void Describe(Fields& fields) override;
    void Set(int trophies, const std::string& battleTokensMultiplierString, const std::string& scoreMultiplierString,
             bool isScoreMultiplierEnabled, PositionProviderRef positionProvider);
    RectTransform& BackgroundRectTransform() const { return *_backgroundRectTransform; }
    /// The marker's rectangle, found on first use.
    RectTransform& GetRectTransform() const;

private:
    void OnCreate() override;
    void OnUpdate() override;
    void OnClick() { Clicked(); }

    Ref<Label> _trophyCount;
    Ref<Label> _battleTokensMultiplierOld;
    Ref<Label> _battleTokensMultiplier;
    Ref<Label> _scoreMultiplier;
    Ref<RectTransform> _backgroundRectTransform;
    Ref<Button> _trophyButton;
    PositionProviderRef _positionProvider;
    mutable Ref<RectTransform> _rectTransform;
};

/// The league bar: one element for each league reward and for each feature that trophies unlock, in the order of
/// their thresholds, each after a segment, with the trophy marker where the trophies are.
class LeagueProgressBarView : public ui::ComponentView {
public:
    using LeagueRewardViewInfo = pvp::LeagueRewardViewInfo;

    struct UnlockableFeatureViewInfo {
        PvpProgressReward::Id ID;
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
        std::vector<LeagueRewardViewInfo> LeagueRewardViewInfos;
        std::vector<UnlockableFeatureViewInfo> UnlockedFeatureViewInfos;
        std::optional<LeagueRewardViewInfo> FirstBo3;
    };

    struct LeagueRewardElementClickData {
        PvpProgressReward::Id ProgressRewardId;
    };

    /// Of the off-screen buttons' fades, in seconds.
    static constexpr float trophyOffscreenIndicatorFadeDuration = 0.15F;
    /// Printed on the first league step, whatever its data.
    static constexpr int firstLeaguePointsToUnlock = 20;

    Signal<const LeagueRewardElementClickData&> OnElementClicked;
    Signal<> TrophyIndicatorClicked;

    void Describe(Fields& fields) override;
    void Draw(ViewInfo viewInfo);
    bool IsBuilt() const;
    void CleanLeagueProgressBar();
    void UpdateLeagueRewardView(const LeagueRewardViewInfo& info);
    void UpdateFeatureUnlockedView(const UnlockableFeatureViewInfo& info);
    /// Waits a frame for the content to be arranged, then centres on the trophy marker's place.
    Routine CentralizeToTrophyCountDelayed(std::function<void()> callback);
    void AnimateCentralizeToTrophyCountDelayed(std::function<void()> callback);
    void AnimateCentralizeToTrophyCount();
    void AnimateCentralizeToSquadFeatureReward();
    void AnimateCentralizeToWeeklyCompetitionFeatureReward();
    void AnimateCentralizeToArenaChallengeFeatureReward();
    /// The content's shift that brings a place to the middle of the strip.
    Vector2 CentralizedScrollPositionWithProvider(const IProgressIndicatorPositionProvider& provider) const;
    /// Nothing without a place.
    void AnimateCentralizeToPositionProvider(PositionProviderRef provider, std::function<void()> callback);
    /// Brings the first reward into view, then calls back once the strip has stopped.
    void AnimateCentralizeToOnboardFirstReward(std::function<void()> callback);
    /// The same for the first best-of-3 series, after a delay.
    void AnimateCentralizeFirstBo3(float delay, std::function<void()> callback);
    Ref<LeaguePromotionView> FirstLeaguePromotionView() const { return _firstLeaguePromotionView; }
    Ref<LeaguePromotionView> FirstBo3() const { return _firstBo3View; }

private:
    void InstantiateStartMarker();
    Ref<Bar> InstantiateBar(float fillRatio, float stripedRatio, float width, bool showWithSprite);
    Ref<LeaguePromotionView> InstantiateLeaguePromotionIndicator(const LeagueRewardViewInfo& info, bool isFirstLeague);
    Ref<FeatureRewardView> InstantiateFeatureReward(const UnlockableFeatureViewInfo& info);
    void InstantiateTrophyCountIndicator(int currentProgress, const std::string& battleTokensMultiplier,
                                         const std::string& scoreMultiplier, bool isScoreMultiplierEnabled,
                                         PositionProviderRef positionProvider);
    void UpdateLeagueRewardViewWithViewInfo(const LeagueRewardViewInfo& info, LeaguePromotionView& view,
                                            bool isFirstLeague);
    void SetupTrophyOffscreenButtons();
    void OnScrollRectValueChanged(Vector2 position);
    void ShowTrophyOffscreenIndicator(TrophyOffscreenIndicatorButtonView& button);
    void DismissTrophyOffscreenIndicator(TrophyOffscreenIndicatorButtonView& button);
    Routine DelayedSetSeparatorAnchors();
    Routine AnimateCentralizeFirstBo3Routine(float delay, std::function<void()> callback);
    void ScrollTo(Vector2 target, float seconds, float delay, std::function<void()> callback);
    void RaiseElementClicked(const PvpProgressReward::Id& id);

    Ref<RectTransform> _contentRectTransform;
    Ref<ScrollView> _scrollRect;
    Ref<Bar> _barTemplate;
    Ref<RectTransform> _leagueSeparatorBackgroundTemplate;
    Ref<LeagueProgressStartMarkerView> _startMarkerTemplate;
    Ref<LeaguePromotionView> _promotionSeriesTemplate;
    Ref<TrophyCountIndicatorView> _trophyCountIndicatorTemplate;
    Ref<RewardToCollectView> _rewardToCollectTemplate;
    Ref<FeatureRewardView> _featureRewardView;
    Ref<TrophyOffscreenIndicatorButtonView> _leftTrophyOffscreenIndicator;
    Ref<TrophyOffscreenIndicatorButtonView> _rightTrophyOffscreenIndicator;
    float _firstBarWidth = 50;
    float _barWidth = 200;

    /// By the text of the reward's id.
    std::map<std::string, Ref<LeaguePromotionView>> _leaguePromotionViews;
    std::map<std::string, Ref<FeatureRewardView>> _featureRewardViews;
    /// Each best-of-5 step's background, kept under the step.
    std::map<Ref<RectTransform>, Ref<LeaguePromotionView>> _leagueSeparatorBackgroundViews;
    PositionProviderRef _positionProvider;
    PositionProviderRef _squadFeatureRewardPositionProvider;
    PositionProviderRef _weeklyFeatureRewardPositionProvider;
    PositionProviderRef _arenaChallengeFeatureRewardPositionProvider;
    std::optional<ui::RectVisibilityTracker> _trophyCountVisibilityTracker;
    float _viewportHalfWidth = 0;
    Ref<LeaguePromotionView> _firstLeaguePromotionView;
    Ref<LeaguePromotionView> _firstBo3View;
    Ref<TrophyCountIndicatorView> _trophyCountIndicator;
    // No drawn flag is kept, nor a previous place on the trophy marker: nothing sets or reads either, and the build
    // refuses a private field that nothing reads.
    bool _offscreenButtonsSetUp = false;
    Tween _centring;
    RoutineHandle _centringRoutine;
    RoutineHandle _separatorAnchoring;
};

/// Turns the league progress into the bar's records, and the bar's taps into requests to collect.
class LeagueProgressBarPresenter : public Tracked {
public:
    LeagueProgressBarPresenter(LeagueProgressBarView& leaguePromotionView,
                               const IFeatureNameLocalizationProvider& featureNameLocalizationProvider,
                               const ILeagueProgressProvider& leagueProgressProvider,
                               const ILeagueSpriteProvider& leagueSpriteProvider,
                               const IFeatureSpriteProvider& featureSpriteProvider,
                               const ICurrencySpriteProvider& currencySpriteProvider,
                               const IDiamondUiMultiplier& diamondUiMultiplier,
                               const ISoftCurrencyRewardMultiplier& softCurrencyRewardMultiplier,
                               IOnboardingStep& firstRewardOnboarding, IOnboardingStep& firstBestOf3Onboarding,
                               IOnboardingStep& secondBestOf3Onboarding,
                               IFeatureLockedInteractionListener& gearsFeatureLockedInteractionListener,
                               IFeatureLockedInteractionListener& arenaChallengeFeatureLockedInteractionListener,
                               IFeatureLockedInteractionListener& weeklyCompetitionFeatureLockedInteractionListener);
    ~LeagueProgressBarPresenter() override;

    Signal<const LeagueReward&> LeagueRewardCollectRequest;
    Signal<const UnlockableFeature&> FeatureUnlockedRewardCollectRequest;
    /// The view's own event.
    Signal<>& TrophyIndicatorClicked() const { return _leaguePromotionView->TrophyIndicatorClicked; }

    void Present();
    void Dispose();
    void UpdateLeagueReward(const LeagueReward& reward);
    void UpdateUnlockedFeature(const UnlockableFeature& feature);
    void AnimateCentralizeToSquadFeatureReward();
    void OnWeeklyCompetitionInteraction();
    void OnArenaChallengeInteraction();
    void OnLockedGearsInteraction();
    void CollectReward(const LeagueProgressBarView::LeagueRewardElementClickData& clickData);

    LeagueRewardViewInfo LeagueRewardToViewInfo(const LeagueReward& reward) const;
    LeagueProgressBarView::UnlockableFeatureViewInfo UnlockableFeatureToViewInfo(
        int currentTrophyCount, const UnlockableFeature& feature) const;
    /// Of the reward collected, else of the one to collect: diamonds as shown, else PvP coins, else gold, multiplied
    /// while not yet collected.
    std::int64_t GetCurrencyRewardAmount(const LeagueReward& reward) const;
    /// One for each played match of a series under way, true for a won one.
    static std::vector<bool> BuildMatchesWonArray(const PromotionSeries& series);

private:
    std::array<IOnboardingStep*, 3> OnboardingSteps() const;
    std::array<IFeatureLockedInteractionListener*, 3> LockedFeatureListeners() const;

    /// The tab's view, which goes with the hub's scene: a claim's answer or a dismissal can come after it.
    Ref<LeagueProgressBarView> _leaguePromotionView;
    const IFeatureNameLocalizationProvider& _featureNameLocalizationProvider;
    const ILeagueProgressProvider& _leagueProgressProvider;
    const ILeagueSpriteProvider& _leagueSpriteProvider;
    const IFeatureSpriteProvider& _featureSpriteProvider;
    const ICurrencySpriteProvider& _currencySpriteProvider;
    const IDiamondUiMultiplier& _diamondUiMultiplier;
    const ISoftCurrencyRewardMultiplier& _softCurrencyRewardMultiplier;
    IOnboardingStep& _firstRewardOnboarding;
    IOnboardingStep& _firstBestOf3Onboarding;
    IOnboardingStep& _secondBestOf3Onboarding;
    IFeatureLockedInteractionListener& _gearsFeatureLockedInteractionListener;
    IFeatureLockedInteractionListener& _arenaChallengeFeatureLockedInteractionListener;
    IFeatureLockedInteractionListener& _weeklyCompetitionFeatureLockedInteractionListener;
    std::optional<LeagueProgress> _presentedProgress;
};

}  // namespace karvex::pvp
