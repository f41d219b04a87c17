#pragma once

#include <cstdint>
#include <functional>
#include <vector>

#include "base/ref.h"
#include "base/signal.h"
#include "engine/math/vector.h"
#include "framework/ui/windows/window_view.h"
#include "game/level/screens/level_screen.h"
#include "game/world/actions/action.h"

namespace karvex {
class Button;
class Image;
class Label;
class Tweener;
}  // namespace karvex
namespace karvex::challenges {
class SkullCoin;
class TournamentRewardView;
}  // namespace karvex::challenges
namespace karvex::menus {
class DialogPopup;
}

namespace karvex::level {

/// The end of a tournament mission, won or lost: the rank, the next reward, the points counting into the week's
/// score, the bar toward the next reward, and coins that fly to it. Next waits for the server's answer.
class TournamentEndScreen : public ui::WindowView {
public:
    static constexpr const char* localizationKeySkullsCoins = "CoinsEarned";
    static constexpr const char* localizationKeyPoints = "PvpPoints";

    void Describe(Fields& fields) override;

    void OnNext() { Next(); }
    /// The reward popup that holds the animations back while it shows, and the dialog of the connection error. The
    /// screen manager's popup factory makes both outside this window's template, whose references reach only its own
    /// tree, so the level controller hands them over rather than the layout naming them.
    void SetPopups(Ref<challenges::TournamentRewardView> rewardView, Ref<menus::DialogPopup> dialogPopup);
    void ShowLoading(bool show);
    virtual void Setup(int rank, std::int64_t nextRewardCoins, std::int64_t nextRewardDiamonds, int pastRewardScore,
                       int currentScore, int nextRewardScore, std::int64_t coinsEarned, bool won);
    void ShowConnectionError(std::function<void()> onClose);
    void SetTimeUp();
    void SetNormalFinish();
    void ShowAnimation();
    void DisableObjectsForZivazAruLiveEvent();

    /// The animations' clock, in real seconds since `Setup`; it waits for the reward popup first.
    Routine UpdateTimer();
    Routine AnimateCoins();
    Routine AnimateRewardScore();
    Routine AnimateProgress();
    /// Heard from `SkullCoin::OnDestroyCoin` while the window shows: a flash where the coin landed.
    void OnCoinDestroyed(const Vector3& destroyedPos);

private:
    void OnWillShow() override;
    void OnDisable() override;
    bool RewardViewVisible() const;
    void ShowProgressText(double value, double target);

    Ref<challenges::TournamentRewardView> _rewardView;
    Ref<menus::DialogPopup> _dialogPopup;
    Ref<Label> _labelRank;
    Ref<Label> _labelNextRewardCoins;
    Ref<Label> _labelNextRewardDiamonds;
    Ref<Image> _progressNextReward;
    Ref<Label> _labelProgressNextReward;
    Ref<Label> _labelCoinsEarned;
    Ref<SceneObject> _loadingProgress;
    Ref<Button> _buttonNext;
    Ref<Label> _labelMissionTitle;
    Ref<SceneObject> _spriteScoredCoins;
    Ref<challenges::SkullCoin> _coinInstance;
    Ref<Tweener> _flash;
    Ref<SceneObject> _bloodyScreen;
    std::string _missionFinishedKey = "TournamentMissionFinished";
    std::string _timeUpKey = "TournamentTimeUp";
    std::vector<Ref<SceneObject>> _hiddenOnLiveEvent;
    Ref<Label> _labelCoinsEarnedText;
    world::Action _onPlayerWon;
    world::Action _onPlayerLost;

    float _currentScore = 0;
    float _pointsToAdd = 0;
    float _nextRewardScore = 0;
    float _animationTime = 2;
    float _animationsDelay = 0.5F;
    float _currentAnimationTime = 0;
    float _percentToAdd = 0;
    float _currentFillAmount = 0;
    float _startLoop = 0;

public:
    Signal<> Next;
};

/// The screen of the tournament's end window, under the top bar of the tournament's energy. The side-bar base is the
/// screen view controller that makes that in-game top bar and adds it as a window controller; this screen asks it for
/// no fade, so the level beside the window stays undimmed.
class TournamentOverScreenViewController : public SideBarScreenViewController {
public:
    explicit TournamentOverScreenViewController(const ui::ScreenViewControllerInput& input);

    void OnPresent() override;

private:
    Ref<TournamentEndScreen> _tournamentEndView;
};

}  // namespace karvex::level
