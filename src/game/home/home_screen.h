#pragma once

#include <functional>
#include <map>
#include <memory>

#include "base/enum.h"
#include "base/signal.h"
#include "engine/math/curve.h"
#include "engine/math/vector.h"
#include "engine/routines/routine.h"
#include "engine/routines/routine_handle.h"
#include "framework/ui/windows/window_view.h"
#include "game/menus/screens/menu_screen_view_controller.h"

namespace karvex {
class Image;
class ScrollView;
class Sprite;
}  // namespace karvex

namespace karvex::level {
class HintDisplay;
}

namespace karvex::achievements {
class AchievementUnlockedViewController;
}

namespace karvex::home {

class HomeScreenSlotContainerViewController;
class ImageComponentView;
class LockComponentView;

/// The full-screen picture behind the cards.
class HomeScreenBackgroundView : public Component {
public:
    void Describe(Fields& fields) override;
    void SetSprite(const Sprite& picture);
    /// The picture shown now; the tests read it.
    const Ref<Image>& BackgroundImage() const { return _backgroundImage; }

private:
    Ref<Image> _backgroundImage;
};

/// The scrolling row of cards: where they go, how they slide in, and when the row has moved far enough to count
/// impressions again.
class HomeScreenSlotCardsView : public Component {
public:
    Signal<> OnCardsScrollMove;

    void Describe(Fields& fields) override;

    const Ref<SceneObject>& CharacterPreviewRootParent() const { return _characterPreviewRootParent; }
    const Ref<SceneObject>& SlotsRoot() const { return _slotsRootParent; }
    float CardAnimDuration() const { return _cardAnimDuration; }
    float CardAnimDelay() const { return _cardAnimDelay; }
    const Curve& CardAnimationCurve() const { return _cardAnimationCurve; }

private:
    void OnCreate() override;
    void OnScrolled(Vector2 position);

    Ref<SceneObject> _characterPreviewRootParent;
    Ref<SceneObject> _slotsRootParent;
    Ref<ScrollView> _cardsScroller;
    float _cardAnimDuration = 0.45F;
    float _cardAnimDelay = 0.07F;
    Curve _cardAnimationCurve = Curve::Linear(0, 0, 1, 1);
    /// In normalized scroll units.
    float _scrollMoveThreshold = 0.05F;
    float _lastScrollValue = 0;
};

/// The markers that the menu tutorials point at on the home screen, registered by the cards that carry them. They are
/// the menus' hint displays, which the tutorials also hold up and down by their hint id.
class NewHomeScreenHints {
public:
    KARVEX_ENUM(HintType, GoMissions, Arsenal, Upgrade, Gear);

    /// Raised once, when the last of the four arrives.
    Signal<> OnAllHintsLoaded;

    void AddHint(HintType hintType, const Ref<level::HintDisplay>& hint);
    Ref<level::HintDisplay> GetHint(HintType hintType) const;
    void RemoveHint(HintType hintType);
    bool IsAllHintsLoaded() const;

private:
    std::map<HintType, Ref<level::HintDisplay>> _hints;
};

/// The timing of a card's unlock.
struct UnlockAnimData {
    Curve scrollAnimCurve = Curve::EaseInOut(0, 0, 1, 1);
    float scrollAnimTime = 0.6F;
    float idleWait = 0.5F;
    float imageTransitionTime = 1.1F;
    float wiggleLockDuration = 0.5F;
    Vector3 wiggleShakeVec{14, 4, 0};
    float lockPadSpriteSwitchTime = 0.3F;

    void Describe(Fields& fields);
};

/// The home window: the background, the row of cards, the tutorial markers and the unlock of a card.
class NewHomeScreenView : public ui::WindowView {
public:
    /// Canvas units.
    static constexpr float cardWidth = 280;
    /// Seconds: an unlock that was cut shorter is played again on the next visit.
    static constexpr float unlockAnimMinPlayTime = 1.5F;

    void Describe(Fields& fields) override;

    const Ref<home::HomeScreenSlotCardsView>& HomeScreenSlotCardsView() const { return _homeScreenSlotCardsView; }
    const Ref<home::HomeScreenBackgroundView>& HomeScreenBackgroundView() const { return _homeScreenBackgroundView; }
    home::NewHomeScreenHints& NewHomeScreenHints() { return _newHomeScreenHints; }
    /// The row's scroll, which an unlock holds still; the tests read it.
    const Ref<ScrollView>& ScrollRect() const { return _scrollRect; }
    /// Whether an unlock routine runs: the driver's waits and the tests read it.
    bool IsUnlocking() const { return static_cast<bool>(_unlockAnimRoutine); }

    void DoUnlockCardAnim(LockComponentView& lock, ImageComponentView* image, std::function<void()> onFinish);
    void StopUnlockRoutine();
    /// A window's own dismissal also runs the dismissal hook once, so the hook never outlives the window's showing.
    void Dismiss(bool instant = false) override;
    /// Runs `OnHomeScreenDismiss` once and clears it. This is the home screen's dismissal of the window's state; the
    /// window itself goes afterwards with the screen's windows, through `Dismiss`, which also runs the hook, so that
    /// here it leaves the window up: the name `Dismiss` is the window's animated dismissal on every window.
    void RunDismissHook();

private:
    Routine UnlockCard(Ref<LockComponentView> lock, std::function<void()> onFinish);
    Routine ScrollToCard(Ref<LockComponentView> lock);
    Routine FadeLock(Ref<LockComponentView> lock);
    void FinishUnlock(const Ref<LockComponentView>& lock);

    Ref<home::HomeScreenBackgroundView> _homeScreenBackgroundView;
    Ref<home::HomeScreenSlotCardsView> _homeScreenSlotCardsView;
    Ref<ScrollView> _scrollRect;
    UnlockAnimData _unlockAnimData;
    home::NewHomeScreenHints _newHomeScreenHints;
    RoutineHandle _unlockAnimRoutine;
    std::function<void()> _onHomeScreenDismiss;
};

/// The menus' home screen: its window, the top bar, the bottom bar and the cards. It stands on the menu screens' base,
/// the framework's screen controller with the window and top-bar helpers that every menu screen uses; the screen
/// presenter is the one that base keeps with the screen's input.
class NewHomeScreenViewController : public menus::MenuScreenViewController {
public:
    explicit NewHomeScreenViewController(const ui::ScreenViewControllerInput& input);
    ~NewHomeScreenViewController() override;

    void OnPresent() override;
    void OnDismiss() override;

    const Ref<NewHomeScreenView>& View() const { return _newHomeScreenView; }
    HomeScreenSlotContainerViewController& SlotContainer() { return *_homeScreenSlotContainerViewController; }

private:
    Ref<NewHomeScreenView> _newHomeScreenView;
    std::unique_ptr<HomeScreenSlotContainerViewController> _homeScreenSlotContainerViewController;
    std::unique_ptr<achievements::AchievementUnlockedViewController> _achievementUnlockedViewController;
};

}  // namespace karvex::home
