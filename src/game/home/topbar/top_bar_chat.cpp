#include "game/home/topbar/top_bar_chat.h"

#include "framework/ui/popups/popup_factory.h"
#include "framework/ui/screens/screen_view_controller.h"
#include "framework/ui/screens/screen_view_presenter.h"
#include "framework/ui/windows/window_factory.h"
#include "game/app/app.h"
#include "game/chat/chat_config.h"
#include "game/chat/chat_infos.h"
#include "game/chat/chat_service.h"
#include "game/chat/ui/chat_badge.h"
#include "game/chat/ui/chats_view.h"
#include "game/chat/ui/report_popups.h"
#include "game/menus/menus_screen.h"
#include "game/profilehub/profilepopup/player_profile_popup.h"
#include "game/pvp/multiplayer_manager.h"

namespace karvex::home {

using app::App;

TopBarChatViewController::TopBarChatViewController(bool showChatButton, const ui::ScreenViewControllerInput& input,
                                                   chat::ChatNotificationCounterView* chatNotificationCounter)
    : _showChatButton(showChatButton),
      _screenViewPresenter(input.ViewPresenter),
      _sceneObjectsReferences(input.SceneObjectsReferences),
      _playerProfilePopup(input.PopupRepository()->GetLazy<profilehub::PlayerProfileInfoPopup>()),
      _reportPlayerStep1Popup(input.PopupRepository()->GetLazy<chat::ReportPlayerStep1Popup>()),
      _reportPlayerStep2Popup(input.PopupRepository()->GetLazy<chat::ReportPlayerStep2Popup>()),
      _chatsView(input.WindowRepository()->GetLazy<chat::ChatsView>()),
      _chatNotificationCounter(chatNotificationCounter) {}

TopBarChatViewController::~TopBarChatViewController() = default;

bool TopBarChatViewController::ChatAvailable() const {
    // The PvP manager is the application's: without a running application there is none to ask.
    if (!_showChatButton || !App::IsValid() || !App::PvpManager().CanShow() || !chat::ChatConfig::Get().IsEnabled) {
        return false;
    }
    // A presenter gone with its scene, or one with no screen yet, has no current screen, and so not the home screen.
    const auto current = _screenViewPresenter ? _screenViewPresenter->GetCurrentScreenViewController() : nullptr;
    return !current || current->Type() != menus::MenusScreen::Home;
}

void TopBarChatViewController::InitializeServiceIfNeeded() {
    if (_chatService) return;
    chat::ChatService* service = App::GetOrCreateChatService();
    // No service is made while the chat is not available; the next tap asks again.
    if (!service) return;
    _chatService = service;
    // A bar window authored without the counter gets no counter controller, as with the notifications turned off.
    if (chat::ChatConfig::Get().ShowChatNotification && _chatNotificationCounter) {
        _chatNotificationCounterViewController =
            std::make_unique<chat::ChatNotificationCounterViewController>(*_chatNotificationCounter);
    }
    _chatsViewController = std::make_unique<chat::ChatsViewController>(
        std::make_shared<profilehub::PlayerProfileInfoPopupViewController>(
            *_screenViewPresenter, _sceneObjectsReferences, _playerProfilePopup),
        _reportPlayerStep1Popup, _reportPlayerStep2Popup, _chatsView, *_screenViewPresenter, *service);
}

void TopBarChatViewController::OnChatButtonClick() {
    InitializeServiceIfNeeded();
    // Still none when no chat service could be made; the tap then opens nothing.
    if (_chatsViewController) _chatsViewController->Show(chat::ChatsData::ChatId::None);
}

void TopBarChatViewController::ConfigureChatNotificationCounter() {
    if (!_chatService || !_chatNotificationCounterViewController) return;
    const chat::ChatConfig config = chat::ChatConfig::Get();
    if (config.Global.IsEnabled)
        _chatNotificationCounterViewController->AddChat(_chatService->GetChat(chat::ChatsData::ChatId::Global));
    if (config.Region.IsEnabled)
        _chatNotificationCounterViewController->AddChat(_chatService->GetChat(chat::ChatsData::ChatId::Region));
    if (config.League.IsEnabled)
        _chatNotificationCounterViewController->AddChat(_chatService->GetChat(chat::ChatsData::ChatId::League));
    if (config.Clan.IsEnabled)
        _chatNotificationCounterViewController->AddChat(_chatService->GetChat(chat::ChatsData::ChatId::Clan));
}

void TopBarChatViewController::OnPresent() {
    if (!_chatNotificationCounterViewController) return;
    ConfigureChatNotificationCounter();
    _chatNotificationCounterViewController->Show();
}

void TopBarChatViewController::OnDismiss() {
    if (_chatNotificationCounterViewController) _chatNotificationCounterViewController->ClearChats();
    if (_chatsViewController) _chatsViewController->Dismiss();
}

}  // namespace karvex::home
