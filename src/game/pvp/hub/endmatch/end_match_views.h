#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "base/signal.h"
#include "engine/tween/tween.h"
#include "engine/widgets/sprite.h"
#include "framework/ui/views/component_view.h"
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
}  // namespace karvex::bundles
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
    };

    Signal<> PlayAgainButtonPressed;
    Signal<> ExitButtonPressed;

    void Describe(Fields& fields) override;
    void SetData(const std::function<void(Data&)>& action);
    void SetData(const Data& data);
    Data CurrentData() const { return _data; }
    PvpEndMatchCard& DoubleRewardCard() const { return *_pvpDoubleRewardCard; }
    static std::string GetNumberSignal(int number) { return number < 0 ? "-" : "+"; }

private:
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
    bool IsPlayingAnimation() const { return _isPlayingAnimation; }
    bool IsPlayingCardAnimation() const { return _isPlayingCardAnimation; }

private:
    void OnCreate() override;
    void OnDestroy() override;
    void OnUpdate() override;
    Sequence ShowCard(PvpEndMatchCardEffects& effects, PvpEndMatchCard::Mode mode,
                      const PvpAudioMatchRewardsController* audio, std::function<void()> sound);
    Sequence ShowConsolidatedAmountCard(PvpEndMatchCardEffects& effects);
    void FlipCard(PvpEndMatchCardEffects& effects);
    PvpEndMatchEffectsHelper& Helper();

    float _fadeInDuration = 0.5F;
    Ref<Label> _titleText;
    Ref<Image> _playAgainButtonImage;
    Ref<Image> _exitButtonImage;
    Ref<Button> _playAgainButton;
    Ref<Button> _exitButton;
    Ref<PvpEndMatchCardEffects> _rankingCardEffects;
    Ref<PvpEndMatchCardEffects> _trophiesCardEffects;
    Ref<PvpEndMatchCardEffects> _matchScoreCardEffects;
    Ref<PvpEndMatchCardEffects> _pvpCoinsCardEffects;
    Ref<PvpEndMatchCardEffects> _pvpDoubleRewardCardEffects;
    bool _isPlayingAnimation = false;
    bool _isPlayingCardAnimation = false;
    /// The touches down when the reveal began: lifting the finger that opened the page skips nothing.
    std::set<int> _touchesBeforeReveal;
    bool _showDetailedScore = false;
    Sequence _currentAnimationTween;
    std::optional<PvpEndMatchEffectsHelper> _helper;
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

/// One player's row of the scoreboard.
class PvpEndMatchScoreBoardItemView : public ui::ComponentView {
public:
    struct ViewInfo {
        std::string PlayerID;
        std::string PositionLabel;
        Ref<Texture> Patent;
        /// No flag pictures ship: the country's code stands for it; empty hides it.
        std::string CountryFlag;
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

    Signal<> ReportClicked;

    void Describe(Fields& fields) override;
    void SetData(const ViewInfo& viewInfo, std::function<void()> onReportClickHandler);
    void SetWeaponImage();
    void ToggleVisibility(bool isVisible, float delay);
    void ToggleReportButton(ReportButtonState state);
    const std::string& PlayerID() const { return _playerId; }
    bool IsLocalPlayer() const { return _isLocalPlayer; }

private:
    void OnCreate() override;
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
    Ref<Label> _countryIcon;
    Ref<Image> _miniSeasonalPattern;
    Ref<Image> _miniSeasonalDecal;
    Ref<CanvasGroup> _canvasGroup;
    Ref<Image> _background;
    Ref<bundles::BundleDownloadUtilView> _bundleDownloadUtilView;
    std::unique_ptr<bundles::BundleDownloadUtilViewController> _download;
    Ref<weapons::WeaponData> _weaponData;
    std::string _playerId;
    bool _isLocalPlayer = false;
};

class PvpEndMatchScoreBoardHeaderView : public ui::ComponentView {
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

    void Describe(Fields& fields) override;
    /// Upper-cased.
    void Localize(const LocalizationInfo& info);
    void ToggleVisibility(bool isVisible, float delay);

private:
    void OnCreate() override;

    Ref<CanvasGroup> _canvasGroup;
    std::vector<Ref<Label>> _labels;
};

/// The first page: every player's row, the title and the way on to the rewards.
class PvpEndMatchScoreboardView : public ui::ComponentView {
public:
    struct Data {
        bool NextButtonLoading = true;
        struct {
            std::string Title;
            std::string NextButton;
        } Label;
    };
    struct ViewInfo {
        std::vector<PvpEndMatchScoreBoardItemView::ViewInfo> OrderedMatchPlayerScores;
        std::function<void(const ReportPlayerInfo&)> OnReportClick;
        const PvpAudioMatchRewardsController* MatchRewardsAudio = nullptr;
    };

    Signal<> NextButtonPressed;

    void Describe(Fields& fields) override;
    void SetData(const std::function<void(Data&)>& action);
    void SetData(const Data& data);
    Data CurrentData() const { return _data; }
    void LocalizeHeader(const PvpEndMatchScoreBoardHeaderView::LocalizationInfo& info);
    /// Builds the rows once; later calls only show the next button.
    void SetScoreboardViewInfo(const ViewInfo& viewInfo);
    void ToggleReportButtons(const std::set<std::string>& reportedPlayers);
    /// No row offers a report.
    void HideReportButtons();
    const std::vector<Ref<PvpEndMatchScoreBoardItemView>>& Rows() const { return _views; }

private:
    void OnCreate() override;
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
    std::vector<Ref<PvpEndMatchScoreBoardItemView>> _views;
    bool _isMatchScoreboardInitialized = false;
    Data _data;
};

}  // namespace karvex::pvp
