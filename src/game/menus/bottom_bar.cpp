#include "game/menus/bottom_bar.h"

#include "engine/scene/scene_object.h"
#include "engine/widgets/controls/button.h"
#include "framework/ui/screens/screen_view_presenter.h"
#include "game/app/app.h"
#include "game/campaign/model/region_data.h"
#include "game/chat/ui/chat_preview.h"
#include "game/level/hud/hint_display.h"
#include "game/menus/menu_music.h"
#include "game/profile/profile.h"
#include "game/profile/tutorial.h"

namespace karvex::menus {

KARVEX_COMPONENT(BottomBarView);

void BottomBarView::Describe(Fields& fields) {
    WindowView::Describe(fields);
    fields.Required("storeButton", _storeButton);
    fields("chatPreviewView", _chatPreviewView);
    fields.Required("quickPlayButton", _quickPlayButton);
    fields("playHint", _playHint);
}

void BottomBarView::OnCreate() {
    WindowView::OnCreate();
    _storeButton->Clicked.Subscribe(this, &BottomBarView::ClickStore);
    _quickPlayButton->Clicked.Subscribe(this, &BottomBarView::ClickQuickPlay);
}

void BottomBarView::ClickStore() {
    App::MenuMusic().PlayButtonPressClip();
    OnStoreButtonClicked();
}

void BottomBarView::ClickQuickPlay() {
    App::MenuMusic().PlayButtonPressClip();
    OnQuickPlayButtonClicked();
}

void BottomBarView::ShowComponents(BottomBarComponents components) {
    _storeButton->GetSceneObject().SetActive(HasFlag(components, BottomBarComponents::StoreButton));
    _quickPlayButton->GetSceneObject().SetActive(HasFlag(components, BottomBarComponents::QuickPlayButton));
}

BottomBarViewController::BottomBarViewController(const Ref<BottomBarView>& window,
                                                 const ui::ScreenViewControllerInput& input,
                                                 BottomBarComponents componentsToShow)
    : WindowViewControllerOf(window), _componentsToShow(componentsToShow), _input(input) {
    // A bar authored without a chat preview (a screen's own variant of it) has no preview to drive.
    if (chat::ChatPreviewView* preview = window->GetChatPreviewView()) {
        // No chat service is handed over here: the game makes one only once the player is known to the game server and
        // chat is on, which may come after the bar is built, so the preview asks the application for it each time it
        // connects rather than keeping the none it would get now.
        _chatPreview =
            std::make_unique<chat::ChatPreviewViewController>(input, *preview, nullptr, IsChatPreviewEnabled());
    }
}

BottomBarViewController::~BottomBarViewController() = default;

void BottomBarViewController::OnPresent() {
    WindowViewControllerOf::OnPresent();
    // A bar that quick play has taken away for good stays away while its screen is shown again.
    if (!View()) return;
    View()->OnStoreButtonClicked.Subscribe(this, &BottomBarViewController::PresentStore);
    View()->OnQuickPlayButtonClicked.Subscribe(this, &BottomBarViewController::PresentMissions);
    View()->ShowComponents(_componentsToShow);
    if (_chatPreview && IsChatPreviewEnabled()) _chatPreview->Connect();
}

void BottomBarViewController::OnDismiss() {
    WindowViewControllerOf::OnDismiss();
    if (View()) {
        View()->OnStoreButtonClicked.Unsubscribe(this, &BottomBarViewController::PresentStore);
        View()->OnQuickPlayButtonClicked.Unsubscribe(this, &BottomBarViewController::PresentMissions);
    }
    if (_chatPreview && IsChatPreviewEnabled()) _chatPreview->Dismiss();
}

void BottomBarViewController::PresentStore() {
    // The button's own analytics component has reported the opening.
    PresentScreen(MenusScreen::PacksStore);
}

void BottomBarViewController::PresentScreen(MenusScreen screen) {
    _input.ViewPresenter->PresentScreenViewController(screen);
}

void BottomBarViewController::PresentMissions() {
    if (App::Tutorial().IsBlockingMenuAccess()) {
        // While the menus are still coming in no mission can start, and the bar stays for the next press.
        if (App::IsChangingScene()) return;
        App::PlayLevel(*App::User().Regions()[0].NormalLevels().Top());
        Dismiss(true);
        return;
    }
    PresentScreen(App::User().SelectedWeapon() ? MenusScreen::Missions : MenusScreen::Arsenal);
}

BottomBarComponents BottomBarFactory::GetDefaultBottomBarComponents() {
    return BottomBarComponents::StoreButton | BottomBarComponents::ChatPreview | BottomBarComponents::QuickPlayButton;
}

std::shared_ptr<BottomBarViewController> BottomBarFactory::GetBottomBarViewController(
    const ui::ScreenViewControllerInput& input, BottomBarComponents components) {
    return std::make_shared<BottomBarViewController>(input.WindowRepository()->Get<BottomBarView>(), input, components);
}

}  // namespace karvex::menus
