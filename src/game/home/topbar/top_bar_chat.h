#pragma once

#include <memory>

#include "base/ref.h"
#include "base/tracked.h"
#include "framework/ui/screens/screen_input.h"

namespace karvex::chat {
class ChatNotificationCounterView;
class ChatNotificationCounterViewController;
class ChatService;
class ChatsViewController;
}  // namespace karvex::chat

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
    ui::ScreenViewControllerInput _input;
    Ref<chat::ChatNotificationCounterView> _chatNotificationCounter;
    Ref<chat::ChatService> _chatService;
    std::unique_ptr<chat::ChatNotificationCounterViewController> _chatNotificationCounterViewController;
    std::unique_ptr<chat::ChatsViewController> _chatsViewController;
};

}  // namespace karvex::home
