#pragma once

#include <memory>

#include "base/enum.h"
#include "framework/ui/screens/screen_input.h"
#include "framework/ui/screens/view_controller.h"
#include "game/menus/menus_screen.h"

namespace karvex {
class Button;
}

namespace karvex::chat {
class ChatPreviewView;
class ChatPreviewViewController;
}  // namespace karvex::chat

namespace karvex::level {
class HintDisplay;
}

namespace karvex::menus {

KARVEX_FLAGS(BottomBarComponents, None = 1, StoreButton = 2, ChatPreview = 4, QuickPlayButton = 8);

/// The strip at the foot of the home screen, with the store and the quick way to a mission.
class BottomBarView : public ui::WindowView {
public:
    void Describe(Fields& fields) override;

    void ShowComponents(BottomBarComponents components);
    /// Null when the bar has none.
    chat::ChatPreviewView* GetChatPreviewView() const { return _chatPreviewView.Get(); }
    /// The tutorial's pointer at quick play; null when the bar has none.
    const Ref<level::HintDisplay>& PlayHint() const { return _playHint; }

protected:
    void OnCreate() override;

private:
    void ClickStore();
    void ClickQuickPlay();

    Ref<Button> _storeButton;
    Ref<chat::ChatPreviewView> _chatPreviewView;
    Ref<Button> _quickPlayButton;
    Ref<level::HintDisplay> _playHint;

public:
    Signal<> OnStoreButtonClicked;
    Signal<> OnQuickPlayButtonClicked;
};

/// Turns the bottom bar's buttons into screens while its own screen is presented, and connects its chat preview.
class BottomBarViewController : public ui::WindowViewControllerOf<BottomBarView> {
public:
    BottomBarViewController(const Ref<BottomBarView>& window, const ui::ScreenViewControllerInput& input,
                            BottomBarComponents componentsToShow);
    ~BottomBarViewController() override;

    void OnPresent() override;
    void OnDismiss() override;
    bool IsChatPreviewEnabled() const { return HasFlag(_componentsToShow, BottomBarComponents::ChatPreview); }

    void PresentStore();
    void PresentScreen(MenusScreen screen);
    /// Quick play: the map, or the arsenal without a weapon, or the first mission while the tutorial holds the menus.
    void PresentMissions();

private:
    BottomBarComponents _componentsToShow;
    ui::ScreenViewControllerInput _input;
    std::unique_ptr<chat::ChatPreviewViewController> _chatPreview;
};

struct BottomBarFactory {
    static BottomBarComponents GetDefaultBottomBarComponents();
    static std::shared_ptr<BottomBarViewController> GetBottomBarViewController(
        const ui::ScreenViewControllerInput& input, BottomBarComponents components = GetDefaultBottomBarComponents());
};

}  // namespace karvex::menus
