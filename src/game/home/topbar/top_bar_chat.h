#pragma once

#include <memory>

#include "base/ref.h"
#include "base/tracked.h"
#include "framework/ui/screens/screen_input.h"
#include "framework/ui/windows/lazy_view.h"

namespace karvex::chat {
class ChatNotificationCounterView;
class ChatNotificationCounterViewController;
class ChatService;
class ChatsView;
class ChatsViewController;
class ReportPlayerStep1Popup;
class ReportPlayerStep2Popup;
}  // namespace karvex::chat

namespace karvex::profilehub {
class PlayerProfileInfoPopup;
}

namespace karvex::home {

/// The top bar's chat button and its counter of unread messages. Nothing of the chat is built before the first tap.
class TopBarChatViewController : public Tracked {
public:
    TopBarChatViewController(bool showChatButton, const ui::ScreenViewControllerInput& input,
                             chat::ChatNotificationCounterView* chatNotificationCounter);
    ~TopBarChatViewController() override;

    /// The bar allows it, PvP can show, the chat is on, and the screen is not the home screen.
    bool ChatAvailable() const;
    void InitializeServiceIfNeeded();
    void OnChatButtonClick();
    void ConfigureChatNotificationCounter();
    void OnPresent();
    void OnDismiss();

private:
    bool _showChatButton;
    Ref<ui::ScreenViewPresenter> _screenViewPresenter;
    ui::SceneObjectsReferences _sceneObjectsReferences;
    Ref<chat::ChatService> _chatService;
    std::unique_ptr<chat::ChatNotificationCounterViewController> _chatNotificationCounterViewController;
    std::unique_ptr<chat::ChatsViewController> _chatsViewController;
    // Taken at once, but each popup and the window are made only when the chat first needs them.
    ui::LazyViewReference<profilehub::PlayerProfileInfoPopup> _playerProfilePopup;
    ui::LazyViewReference<chat::ReportPlayerStep1Popup> _reportPlayerStep1Popup;
    ui::LazyViewReference<chat::ReportPlayerStep2Popup> _reportPlayerStep2Popup;
    ui::LazyViewReference<chat::ChatsView> _chatsView;
    Ref<chat::ChatNotificationCounterView> _chatNotificationCounter;
};

}  // namespace karvex::home
