#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "base/enum.h"
#include "base/signal.h"
#include "engine/math/color.h"
#include "engine/tween/tween.h"
#include "engine/widgets/sprite.h"
#include "framework/ui/views/component_view.h"
#include "game/clans/game_countries.h"
#include "game/pvp/hub/endmatch/end_match_cards.h"

namespace karvex {
class Button;
class CanvasGroup;
class Image;
class Label;
class RectTransform;
class Texture;
}  // namespace karvex
namespace karvex::bundles {
class BundleDownloadUtilView;
class BundleDownloadUtilViewController;
class LoadingWidget;
}  // namespace karvex::bundles
namespace karvex::gear {
class MiniSeasonalTemporaryBoost;
}
namespace karvex::weapons {
class WeaponData;
}

namespace karvex::pvp {

/// The reward page: ranking, trophies, match score, PvP coins and the offer to double them, with its buttons.
class PvpEndMatchRewardView : public ui::ComponentView {
public:
    struct LabelsData {
        std::string Title;
        std::string PlayAgainButton;
        std::string ExitButton;
        std::string RankingCardTitle;
        std::string TrophiesCardTitle;
        std::string MatchScoreCardTitle;
        std::string MatchScoreCardSubtitle;
        std::string MatchScoreCardBaseRewardTitle;
        std::string MatchScoreCardLeagueRewardTitle;
        std::string PvpCoinsCardTitle;
        std::string PvpCoinsCardSubtitle;
        std::string PvpCoinsCardBaseRewardTitle;
        std::string PvpCoinsCardScoreRewardTitle;
        std::string PvpCoinsCardLeagueRewardTitle;
        std::string PvpDoubleRewardHeaderMessage;
        std::string PvpDoubleRewardConfirmationButtonText;
    };
    struct ValuesData {
        int Ranking = 0;
        int Trophies = 0;
        int MatchScore = 0;
        int MatchScoreBaseReward = 0;
        int MatchScoreLeagueReward = 0;
        int PvpCoinsBaseReward = 0;
        int PvpCoinsScoreReward = 0;
        int PvpCoinsLeagueReward = 0;
        int PvpDoubleRewardMultiplier = 0;

        int PvpCoinsTotalReward() const { return PvpCoinsBaseReward + PvpCoinsScoreReward + PvpCoinsLeagueReward; }
        int MatchScoreTotalReward() const { return MatchScoreBaseReward + MatchScoreLeagueReward; }
        int PvpDoubleRewardMultipliedValue() const { return PvpDoubleRewardMultiplier * PvpCoinsTotalReward(); }
    };
    struct Data {
        LabelsData Label;
        ValuesData Value;
        bool showDetailedScore = false;
        bool IsPremiumPlusSubscriber = false;
    };
    struct PvpCardIcon {
        Sprite IconSprite;
        float PositionX = 0;
        float PositionY = 0;
        float Width = 48;
        float Height = 48;

        void Describe(Fields& fields);
    };
    using ActionSetData = std::function<void(Data&)>;

    Signal<> PlayAgainButtonPressed;
    Signal<> ExitButtonPressed;

    void Describe(Fields& fields) override;
    void SetData(const ActionSetData& action);
    void SetData(const Data& data);
    Data CurrentData() const { return _data; }
    /// Applies the data, as `SetData` does.
    void SetCurrentData(const Data& data) { SetData(data); }
    void SetupTitleText(const Data& data);
    void SetupPlayAgainButtonText(const Data& data);
    void SetupExitButtonText(const Data& data);
    /// The doubled-coins card's confirmation.
    Signal<>& DoubleRewardConfirmationButtonPressed() const;
    static std::string GetNumberSignal(int number) { return number < 0 ? "-" : "+"; }

private:
    void OnCreate() override;
    void OnDestroy() override;
    void OnPlayAgain() { PlayAgainButtonPressed(); }
    void OnExit() { ExitButtonPressed(); }

    Ref<PvpEndMatchCard> _rankingCard;
    Ref<PvpEndMatchCard> _trophiesCard;
    Ref<PvpEndMatchCard> _matchScoreCard;
    Ref<PvpEndMatchCard> _pvpCoinsCard;
    Ref<PvpEndMatchCard> _pvpDoubleRewardCard;
    Ref<Label> _titleText;
    Ref<Label> _playAgainButtonText;
    Ref<Label> _exitButtonText;
    Ref<Button> _playAgainButton;
    Ref<Button> _exitButton;
    PvpCardIcon _pvpCardDefaultIcon;
    PvpCardIcon _pvpCardPremiumPlusIcon;
    Data _data;
};

/// The reveal of the reward page: the title, the cards one after the other, the breakdowns folding into totals, the
/// doubled coins, the exit. A tap finishes it; a press on a broken-down card flips it between its parts and its total.
class PvpEndMatchRewardViewEffects : public Component {
public:
    static constexpr float DoubleRewardSlide = 107;

    /// Raised only when the reveal is cut short.
    Signal<> FinishedAnimation;

    void Describe(Fields& fields) override;
    void SetAudioController(const PvpAudioMatchRewardsController* controller) { _matchRewardsAudio = controller; }
    /// Builds the reveal and marks it running; the caller plays it.
    Sequence ShowView(bool showPvpCoinDoubleReward, bool showDetailedScore);
    /// Completes the reveal with its callbacks.
    void SkipAnimation();
    /// Whether the reveal, or a card's flip, runs; read by the tests, which wait for them.
    bool IsPlayingAnimation() const { return _isPlayingAnimation; }
    bool IsPlayingCardAnimation() const { return _isPlayingCardAnimation; }

    // The pieces of the reveal, each built and not started.
    Sequence ShowTitle();
    Sequence ShowCards(bool showPvpCoinDoubleReward, bool showDetailedScore);
    Sequence ShowButtons();
    Sequence ShowRankingCard();
    Sequence ShowTrophiesCard();
    Sequence ShowMatchScoreCard(bool showDetailedScore);
    Sequence ShowPvpCoinsCard();
    /// With no audio the card shows silently.
    Sequence ShowStandardCard(PvpEndMatchCardEffects& effects, PvpEndMatchCard& card,
                              const PvpAudioMatchRewardsController* audio = nullptr, std::function<void()> sound = {});
    Sequence ShowDetailedCard(PvpEndMatchCardEffects& effects, PvpEndMatchCard& card);
    Sequence ShowConsolidatedCards(bool showDetailedScore);
    /// The breakdown folds into its total.
    Sequence ShowConsolidatedAmountCard(PvpEndMatchCardEffects& effects, PvpEndMatchCard& card);
    Sequence MoveCardsToLeft();
    Sequence ShowPvpDoubleRewardCard();

private:
    void OnCreate() override;
    void OnDestroy() override;
    void OnUpdate() override;
    void FlipCard(PvpEndMatchCardEffects& effects, PvpEndMatchCard& card);
    PvpEndMatchEffectsHelper& Helper();

    float _fadeInDuration = 0.5F;
    Ref<Label> _titleText;
    Ref<Image> _playAgainButtonImage;
    Ref<Image> _exitButtonImage;
    Ref<Button> _playAgainButton;
    Ref<Button> _exitButton;
    Ref<PvpEndMatchCard> _rankingCard;
    Ref<PvpEndMatchCard> _trophiesCard;
    Ref<PvpEndMatchCard> _matchScoreCard;
    Ref<PvpEndMatchCard> _pvpCoinsCard;
    Ref<PvpEndMatchCard> _pvpDoubleRewardCard;
    Ref<PvpEndMatchCardEffects> _rankingCardEffects;
    Ref<PvpEndMatchCardEffects> _trophiesCardEffects;
    Ref<PvpEndMatchCardEffects> _matchScoreCardEffects;
    Ref<PvpEndMatchCardEffects> _pvpCoinsCardEffects;
    Ref<PvpEndMatchCardEffects> _pvpDoubleRewardCardEffects;
    bool _isPlayingAnimation = false;
    bool _isPlayingCardAnimation = false;
    /// The touches there when the reveal began. The scoreboard's next button answers a finger's lift, and the reveal
    /// starts in that frame: without this, the update of the same frame would read that lift as a tap and skip the
    /// whole reveal at once.
    std::set<int> _touchesBeforeReveal;
    bool _showDetailedScore = false;
    /// Where each card stood when the reveal was built: the slides of the doubled coins start from there.
    std::vector<Vector3> _cardPlaces;
    Sequence _currentAnimationTween;
    std::optional<PvpEndMatchEffectsHelper> _helper;
    // The popup passes on the audio it was given with the scoreboard's data; shown without it, the reveal is silent.
    const PvpAudioMatchRewardsController* _matchRewardsAudio = nullptr;
};

/// Shrinks the cards on screens narrower than 5:3; it never grows them.
class PvpEndMatchCardsContainerFitter : public Component {
public:
    static constexpr float TargetAspect = 1.6666666F;
    static float ScaleFor(float screenAspect) { return screenAspect / TargetAspect; }

private:
    void OnCreate() override;
};

struct ReportPlayerInfo {
    std::string PlayerID;
    std::string PlayerName;
};

/// What the scoreboard asks of its column titles.
class IEndOfMatchScoreBoardHeaderView {
public:
    struct LocalizationInfo {
        std::string RankLabel;
        std::string PlayerLabel;
        std::string ReportLabel;
        std::string DefensePointsLabel;
        std::string WeaponDamageLabel;
        std::string KillDeathRatioLabel;
        std::string ScoreLabel;
        std::string PatternLabel;
        std::string DecalLabel;
    };

    virtual ~IEndOfMatchScoreBoardHeaderView() = default;

    /// Upper-cased.
    virtual void Localize(const LocalizationInfo& info) = 0;
    virtual void ToggleVisibility(bool isVisible, float delay) = 0;
};

/// One player's row, as the scoreboard drives it.
class IEndOfMatchScoreBoardItemView {
public:
    struct ViewInfo {
        std::string PlayerID;
        std::string PositionLabel;
        Ref<Texture> Patent;
        /// None hides the flag.
        Ref<clans::FlagData> CountryFlag;
        std::string PlayerNameWithClan;
        int GearRating = 0;
        Ref<weapons::WeaponData> WeaponData;
        int WeaponDamage = 0;
        std::string KillDeathRatio;
        std::string Score;
        std::string PatternDescription;
        Ref<Texture> PatternTexture;
        bool IsPatternSeasonal = false;
        std::string DecalDescription;
        Ref<Texture> DecalTexture;
        bool IsDecalSeasonal = false;
        bool IsLocalPlayer = false;
    };
    KARVEX_ENUM(ReportButtonState, Enabled = 0, Disabled = 1, Invisible = 2);
    struct ScoreItemViewColors {
        Color HeaderColor;
        Color BackgroundColor;
    };
    /// The colours of a row by whose it is.
    struct ScoreItemViewColorSet {
        ScoreItemViewColors PlayerFocused;
        ScoreItemViewColors FirstPlace;
        ScoreItemViewColors Regular;
    };

    virtual ~IEndOfMatchScoreBoardItemView() = default;

    virtual void SetData(const ViewInfo& viewInfo, std::function<void()> onReportClickHandler) = 0;
    virtual void SetWeaponImage() = 0;
    virtual void SetColors(const ScoreItemViewColors& colors) = 0;
    virtual void ToggleVisibility(bool isVisible, float delay) = 0;
    virtual void ToggleReportButton(ReportButtonState state) = 0;
};

/// One player's row of the scoreboard.
class PvpEndMatchScoreBoardItemView : public ui::ComponentView, public IEndOfMatchScoreBoardItemView {
public:
    Signal<> ReportClicked;

    void Describe(Fields& fields) override;
    void SetData(const ViewInfo& viewInfo, std::function<void()> onReportClickHandler) override;
    void SetWeaponImage() override;
    void SetColors(const ScoreItemViewColors& colors) override;
    void ToggleVisibility(bool isVisible, float delay) override;
    void ToggleReportButton(ReportButtonState state) override;
    const std::string& PlayerID() const { return _playerId; }
    bool IsLocalPlayer() const { return _isLocalPlayer; }

private:
    void OnCreate() override;
    void OnDestroy() override;
    void OnReport() { ReportClicked(); }

    Ref<Label> _positionLabel;
    Ref<Label> _playerNameLabel;
    Ref<Button> _reportPlayerButton;
    Ref<Label> _gearRatingLabel;
    Ref<Label> _weaponDamageLabel;
    Ref<Label> _killDeathRatioLabel;
    Ref<Label> _scoreLabel;
    Ref<Label> _patternDescriptionLabel;
    Ref<Label> _decalDescriptionLabel;
    Ref<Image> _patentIcon;
    Ref<Image> _weaponThumbnail;
    Ref<Image> _countryIcon;
    Ref<gear::MiniSeasonalTemporaryBoost> _miniSeasonalPattern;
    Ref<gear::MiniSeasonalTemporaryBoost> _miniSeasonalDecal;
    Ref<CanvasGroup> _canvasGroup;
    Ref<Image> _headerBackground;
    Ref<Image> _background;
    Ref<bundles::BundleDownloadUtilView> _bundleDownloadUtilView;
    std::unique_ptr<bundles::BundleDownloadUtilViewController> _download;
    Ref<weapons::WeaponData> _weaponData;
    std::string _playerId;
    bool _isLocalPlayer = false;
};

class PvpEndMatchScoreBoardHeaderView : public ui::ComponentView, public IEndOfMatchScoreBoardHeaderView {
public:
    void Describe(Fields& fields) override;
    void Localize(const LocalizationInfo& info) override;
    void ToggleVisibility(bool isVisible, float delay) override;

private:
    void OnCreate() override;

    Ref<CanvasGroup> _canvasGroup;
    Ref<Label> _rankLabel;
    Ref<Label> _playerLabel;
    Ref<Label> _reportLabel;
    Ref<Label> _defensePointsLabel;
    Ref<Label> _weaponDamageLabel;
    Ref<Label> _killDeathRatioLabel;
    Ref<Label> _scoreLabel;
    Ref<Label> _patternLabel;
    Ref<Label> _decalLabel;
};

/// The first page: every player's row, the title and the way on to the rewards.
class PvpEndMatchScoreboardView : public ui::ComponentView {
public:
    struct Data {
        /// The page waits on the server's result until the popup says otherwise.
        bool NextButtonLoading = true;
        struct LabelsData {
            std::string Title;
            std::string NextButton;
        } Label;
    };
    using ActionSetData = std::function<void(Data&)>;
    struct ViewInfo {
        std::vector<PvpEndMatchScoreBoardItemView::ViewInfo> OrderedMatchPlayerScores;
        std::function<void(const ReportPlayerInfo&)> OnReportClick;
        const PvpAudioMatchRewardsController* MatchRewardsAudio = nullptr;
    };

    Signal<> NextButtonPressed;

    void Describe(Fields& fields) override;
    void SetData(const ActionSetData& action);
    void SetData(const Data& data);
    Data CurrentData() const { return _data; }
    /// Applies the data, as `SetData` does.
    void SetCurrentData(const Data& data) { SetData(data); }
    void SetupTitleText();
    void SetupNextButton();
    void SetupNextButtonText();
    void SetupLoadingImage();
    void LocalizeHeader(const IEndOfMatchScoreBoardHeaderView::LocalizationInfo& info);
    /// Builds the rows once; later calls only show the next button.
    void SetScoreboardViewInfo(const ViewInfo& viewInfo);
    void ToggleReportButtons(const std::set<std::string>& reportedPlayers);
    const std::vector<Ref<PvpEndMatchScoreBoardItemView>>& Rows() const { return _views; }

private:
    void OnCreate() override;
    void OnDestroy() override;
    void OnNext() { NextButtonPressed(); }
    void AnimateScoreBoard(const PvpAudioMatchRewardsController* audio);

    Ref<Label> _titleText;
    Ref<Label> _nextButtonText;
    Ref<Button> _nextButton;
    Ref<SceneObject> _loadingImage;
    Ref<PvpEndMatchScoreBoardHeaderView> _header;
    Ref<SceneObject> _playerInfoTemplate;
    Ref<Transform> _playerInfoContainer;
    float _startDelay = 0.15F;
    float _fadeInDelayBetweenElements = 0.3F;
    Ref<SceneObject> _loadingWidgetTemplate;
    Ref<bundles::LoadingWidget> _loadingWidget;
    std::vector<Ref<PvpEndMatchScoreBoardItemView>> _views;
    bool _isMatchScoreboardInitialized = false;
    Data _data;
};

}  // namespace karvex::pvp
