#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "base/ref.h"
#include "base/signal.h"
#include "engine/tween/tween.h"
#include "engine/widgets/pointer.h"
#include "engine/widgets/widget_system.h"
#include "framework/ui/popups/popup_view.h"
#include "game/menus/popups/dialog_popup.h"
#include "game/pvp/hub/presets/view_preset_switchers.h"

namespace karvex {
class Button;
class Image;
class Label;
class RectTransform;
class Tweener;
}  // namespace karvex

namespace karvex::pvp {

class ArenaChallengeDataHolder;
class ArenaChallengeUiMovementAnimation;

/// Hard currency as the player sees it: ten times the stored amount, with group separators.
std::string DisplayedDiamonds(std::int64_t amount);
/// The player's top city and the last one, counted from 1.
std::pair<int, int> WeaponTierRange();

/// Counts a label's number from one value to another, then raises OnFinish once.
class ArenaChallengeNumberAnimation : public Component {
public:
    Signal<> OnFinish;
    std::int64_t InitialNumber = 0;
    std::int64_t FinalNumber = 0;

    void Describe(Fields& fields) override;
    /// After the start delay, counts from `InitialNumber` to `FinalNumber` in the game's scaled time.
    void Play();
    /// Ends the count at once and raises OnFinish.
    void Finish();
    bool IsRunning() const { return _running; }

private:
    void OnUpdate() override;
    void OnDisable() override;
    void StartCounting();
    Label* NumberLabel();

    float _startDelay = 0;
    float _finishDelay = 0;
    float _animationTime = 1;
    bool _running = false;
    /// Game time at which the count began.
    float _startAnimationTime = 0;
    /// The label on the same object, looked up on first use.
    Ref<Label> _numberLabel;
    bool _numberLabelLookedUp = false;
    /// The pending delayed start.
    Tween _delayedStart;
    /// The wait after the count before OnFinish; none while counting.
    Tween _finishing;
};

/// What completing the run can still give: the top weapon tier, the coins and tokens within reach, diamonds back.
class ArenaChallengeCompletionPrizesView : public Component {
public:
    struct ViewInfo {
        int MaxWeaponTier = 25;
        int DiamondsBackQuantity = 0;
        int ContinueCost = 0;
        std::int64_t MaxReachableCoinReward = 0;
        std::int64_t MaxReachableTokenReward = 0;
    };

    Signal<> NumberAnimationFinished;

    void Describe(Fields& fields) override;
    void UpdateMetadata(const ViewInfo& info);
    /// The older tab's form: from a synced run, with the tier-25 rifle at the top.
    void LegacyUpdateMetadata(const ArenaChallengeDataHolder& holder);
    /// The run's coins and tokens plus the most of each that the rounds left can give, the current one included.
    static std::pair<std::int64_t, std::int64_t> MaxReachableRewards(const ArenaChallengeDataHolder& holder);
    void SetupDiamonds(std::int64_t diamondsBack, std::int64_t continueDiamonds);
    /// Counts the diamonds back up by what the continue adds; a set-up asked meanwhile waits for the end.
    void AnimateDiamonds(std::int64_t diamondsBack, std::int64_t continueDiamonds);
    bool IsAnimating() const { return _isAnimating; }

private:
    void OnNumberAnimationFinished();

    Ref<Label> _weaponTierLabel;
    Ref<Label> _diamondsBackLabel;
    Ref<Label> _coinsLabel;
    Ref<Label> _pvpTokensLabel;
    Ref<ArenaChallengeNumberAnimation> _numberAnimation;
    bool _isAnimating = false;
    /// The diamonds lines asked for during a count, in the order asked: each is set up once the count has run.
    std::vector<std::pair<std::int64_t, std::int64_t>> _deferred;
};

/// What the run has won so far.
class ArenaChallengeAccumulatedPrizesView : public Component {
public:
    struct ViewInfo {
        int WeaponRewardCount = 0;
        std::int64_t AccumulatedCoins = 0;
        std::int64_t AccumulatedTokens = 0;
    };

    Signal<> OnPressInformationButton;

    void Describe(Fields& fields) override;
    void UpdateViewInfo(const ViewInfo& info);
    void UpdateMetadata(const ArenaChallengeDataHolder& holder);
    void SetCoins(std::int64_t coins);
    void SetPvpTokens(std::int64_t tokens);
    void SetWeapons(std::int64_t weapons);
    void ShowChallengeInformation(bool show);
    RectTransform* CoinIconWidget() const { return _coinIconWidget.Get(); }
    RectTransform* PvpTokenIconWidget() const { return _pvpTokenIconWidget.Get(); }
    RectTransform* WeaponIconWidget() const { return _weaponIconWidget.Get(); }
    ArenaChallengeNumberAnimation* CoinNumberAnimation() const { return _coinNumberAnimation.Get(); }
    ArenaChallengeNumberAnimation* PvpTokenNumberAnimation() const { return _pvpTokenNumberAnimation.Get(); }
    ArenaChallengeNumberAnimation* WeaponNumberAnimation() const { return _weaponNumberAnimation.Get(); }

private:
    void OnInformation() { OnPressInformationButton(); }
    void OnEnable() override;

    Ref<RectTransform> _coinIconWidget;
    Ref<RectTransform> _pvpTokenIconWidget;
    Ref<RectTransform> _weaponIconWidget;
    Ref<ArenaChallengeNumberAnimation> _coinNumberAnimation;
    Ref<ArenaChallengeNumberAnimation> _pvpTokenNumberAnimation;
    Ref<ArenaChallengeNumberAnimation> _weaponNumberAnimation;
    // The two faces of the panel's information are optional, and none of its layouts has either yet: each use checks.
    Ref<SceneObject> _challengeInformation;
    Ref<SceneObject> _startNewchallengeInformation;

    Ref<Label> _coinsLabel;
    Ref<Label> _pvpTokensLabel;
    Ref<Label> _weaponsLabel;
    Ref<Label> _weaponRangingLabel;
};

/// After a lost round: continue (free once a run, then paid), give the prizes up, or read the rules.
class ArenaChallengeFailedPopupView : public ui::PopupView {
public:
    using PopupView::Show;

    struct ViewInfo {
        int MaxWeaponTier = 25;
        int DiamondsBackQuantity = 0;
        int ContinueCost = 0;
        std::int64_t MaxReachableCoinReward = 0;
        std::int64_t MaxReachableTokenReward = 0;
        int WeaponRewardCount = 0;
        std::int64_t AccumulatedCoins = 0;
        std::int64_t AccumulatedTokens = 0;
    };

    /// The accumulated panel's share of a record.
    static ArenaChallengeAccumulatedPrizesView::ViewInfo ParseAccumulatedPrizesViewInfo(const ViewInfo& info);
    /// The completion panel's share: the first five fields.
    static ArenaChallengeCompletionPrizesView::ViewInfo ParsePrizesViewInfo(const ViewInfo& info);

    Signal<> OnShowPopup;
    Signal<> OnPressContinueButton;
    Signal<> OnPressInformationButton;
    Signal<> OnPressLosePrizesButton;
    Signal<> OnDiamondAnimationFinish;

    bool IsFirstRoundLose = false;
    bool PlayerAlreadyWonChallenge = false;
    /// False when the server lists no continue price and the free one is used. It is expected always to list one; a
    /// list without a price has no continue to sell, and a button offering one would charge nothing, so the run can
    /// only end.
    bool CanContinue = true;

    void Describe(Fields& fields) override;
    ArenaChallengeAccumulatedPrizesView& AccumulatedPrizesView() const { return *_accumulatedPrizesView; }
    void UpdateView(const ViewInfo& info);
    /// The older tab's form, from a synced run.
    void UpdateMetadata(const ArenaChallengeDataHolder& holder);
    void SetupDiamonds(std::int64_t diamondsBack, std::int64_t continueDiamonds);
    /// The older tab's diamonds flight after a bought continue whose sync has set up the new values already: it counts
    /// from the previous diamonds back.
    void PlayDiamondsAnimation();
    /// Flies the diamonds and counts the diamonds back up; the popup closes at the end.
    void RevampPlayDiamondsAnimation();
    void SetContinueButtonEnabled(bool enabled);
    void HighlightButtonContinue();

private:
    /// Listens to the end of the completion panel's diamonds count, which ends every diamonds animation.
    void OnCreate() override;
    void OnWillShow() override;
    void OnLateEnable() override;
    void OnContinue() { OnPressContinueButton(); }
    void OnLosePrizes() { OnPressLosePrizesButton(); }
    void OnInformation() { OnPressInformationButton(); }
    void OnNumberAnimationFinished();
    /// Shows and starts every diamond's flight from the continue's price to the diamonds back.
    void PlayDiamondMovements();
    void HideDiamondMovements();

    Ref<Label> _diamondsLabel;
    Ref<Button> _continueButton;
    Ref<Button> _losePrizesButton;
    Ref<SceneObject> _divider;
    Ref<SceneObject> _buttonContinueFooter;
    Ref<SceneObject> _buttonContinueHighlight;
    Ref<SceneObject> _textBeforeWinChallenge;
    Ref<SceneObject> _textAfterWinChallenge;
    Ref<ArenaChallengeAccumulatedPrizesView> _accumulatedPrizesView;
    Ref<ArenaChallengeCompletionPrizesView> _completionPrizesView;
    /// The frame is the big one beside the prizes that completing the run gives, the small one without them; the
    /// run's prizes stand at its left or in its middle.
    Ref<RectTransform> _popupContainerWidget;
    RectTransformPreset _popupContainerPositionSmall;
    RectTransformPreset _popupContainerPositionBig;
    Ref<RectTransform> _accumulatedPrizesWidget;
    RectTransformPreset _accumulatedPrizesPositionCenter;
    RectTransformPreset _accumulatedPrizesPositionLeft;
    std::vector<Ref<ArenaChallengeUiMovementAnimation>> _diamondMovementAnimations;
    std::int64_t _accumulatedGems = 0;
    std::int64_t _previousAccumulatedGems = 0;
    std::int64_t _continueCost = 0;
    std::int64_t _previousContinueCost = 0;
};

/// Confirms giving the prizes up after a lost round, or stopping and collecting them from the give-up button.
class ArenaChallengeLosePrizesConfirmationPopupView : public ui::PopupView {
public:
    using PopupView::Show;

    Signal<> OnPressBack;
    Signal<> OnPressLosePrizes;
    Signal<> OnPressCollectPrizes;

    bool PlayerCallGiveUp = false;
    bool PlayerAlreadyWonChallenge = false;

    void Describe(Fields& fields) override;
    void SetDiamondsBack(std::int64_t diamondsBack);
    void UpdateMetadata(const ArenaChallengeDataHolder& holder);

private:
    void OnWillShow() override;
    void OnBack() { OnPressBack(); }
    void OnLosePrizes() { OnPressLosePrizes(); }
    void OnCollectPrizes() { OnPressCollectPrizes(); }

    Ref<SceneObject> _messageGiveUp;
    Ref<Label> _messageBeforeWinChallenge;
    Ref<SceneObject> _messageAfterWinChallenge;
    Ref<SceneObject> _losePrizesButton;
    Ref<SceneObject> _collectPrizesButton;
};

/// The boss's word over the failed popup on a run's first loss: the continue is free.
class ArenaChallengeBossDontLosePrizesPopupView : public menus::DialogPopup {
public:
    using ui::PopupView::Show;

    Signal<> OnPressCollectDiamondsButton;

    void Describe(Fields& fields) override;
    void SetFreeDiamondsLabel(int freeDiamonds);
    /// The value of the continue that the player gets free.
    void UpdateMetadata(const ArenaChallengeDataHolder& holder);
    /// Fades the first body out and, once it has, puts the last one in its place. Templates may bind it.
    void ChangeToContainerBodyLast();

private:
    void OnCollectDiamonds();

    Ref<Label> _freeDiamondsLabel;
    Ref<Tweener> _containerBodyFirstTweenAlpha;
    Ref<Tweener> _containerBodyLastTweenAlpha;
};

/// The run's last round is won; its only button collects the prizes.
class ArenaChallengeCongratulationsView : public ui::PopupView {
public:
    using PopupView::Show;

    Signal<> OnCollectPrizesPressed;

    void Describe(Fields& fields) override;

private:
    void OnStart() override;
    /// Each showing fades the popup's body in anew.
    void OnLateEnable() override;
    void OnCollect() { OnCollectPrizesPressed(); }

    Ref<Button> _collectPrizesButton;
    Ref<Tweener> _tweenAlpha;
};

/// Tells which way a press on its rectangle moved by the time it lifted.
class ArenaChallengeSwipeDirection : public WidgetComponent, public PressHandler {
public:
    /// The finger moved rightwards: the page before.
    Signal<> ToLeft;
    /// The finger moved leftwards, or not at all.
    Signal<> ToRight;

    void Describe(Fields& fields) override;
    void OnPointerDown(const PointerEvent& event) override;
    void OnPointerUp(const PointerEvent& event) override;

private:
    float _mouseDownPositionX = 0;
};

/// The rules, a page at a time.
class ArenaChallengeDetailsPopupView : public ui::PopupView {
public:
    using PopupView::Show;

    void Describe(Fields& fields) override;
    void NextPage();
    void PreviousPage();

private:
    void OnCreate() override;
    void OnWillShow() override;
    void ShowPage(int index);
    void OnClosePressed() { Dismiss(); }

    Ref<Button> _buttonNext;
    Ref<Button> _buttonPrevious;
    Ref<ArenaChallengeSwipeDirection> _swipeDirection;
    /// Each child is a page.
    Ref<SceneObject> _pages;
    Ref<Label> _tier25WeaponDescription;
    std::string _prizesInformationTextureName;
    std::string _prizesInformationRevampTextureName;
    Ref<Image> _prizesInformationTextureComponent;
    int _currentPageIndex = 0;
};

}  // namespace karvex::pvp
