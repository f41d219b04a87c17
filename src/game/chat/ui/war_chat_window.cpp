#include "game/chat/ui/war_chat_window.h"

#include "engine/routines/waits.h"
#include "engine/scene/global.h"
#include "engine/scene/registration.h"
#include "engine/scene/scene_object.h"
#include "engine/scene/time.h"
#include "engine/widgets/canvas.h"
#include "engine/widgets/controls/button.h"
#include "engine/widgets/rect_transform.h"
#include "framework/ui/popups/popup_factory.h"
#include "framework/ui/windows/window_factory.h"
#include "game/app/app.h"
#include "game/chat/chat.h"
#include "game/chat/chat_config.h"
#include "game/chat/chat_infos.h"
#include "game/chat/chat_service.h"
#include "game/chat/ui/chat_badge.h"
#include "game/chat/ui/chat_view.h"
#include "game/chat/ui/chat_view_controller.h"
#include "game/chat/ui/report_popups.h"
#include "game/profilehub/profilepopup/player_profile_popup.h"

namespace karvex::chat {

KARVEX_COMPONENT(SquadWarsLiveEventChatWindow);

void SquadWarsLiveEventChatWindow::Describe(Fields& fields) {
    WindowView::Describe(fields);
    fields.Required("mainPanel", _mainPanel);
    fields.Required("chatUi", _chatUi);
    fields("chatNotificationCounterView", _chatNotificationCounterView);
    fields.Method("ToggleShowChat", &SquadWarsLiveEventChatWindow::ToggleShowChat);
}

void SquadWarsLiveEventChatWindow::OnCreate() {
    WindowView::OnCreate();
    _startX = _mainPanel->AnchoredPosition().x;
    _canvas = GetComponent<Panel>();
}

void SquadWarsLiveEventChatWindow::ToggleShowChat() {
    _animation.Stop();
    _animation = StartRoutine(AnimateChat(this, !_isShowing));
}

Routine SquadWarsLiveEventChatWindow::AnimateChat(Ref<SquadWarsLiveEventChatWindow> self, bool show) {
    self->_isShowing = show;
    const float width = self->_mainPanel->Size().x;
    const float start = show ? self->_startX : self->_startX + width;
    const float end = show ? self->_startX + width : self->_startX;
    if (show && self->_canvas) self->_canvas->SetDepth(self->_canvas->Depth() + sortingDelta);
    float elapsed = 0;
    while (self) {
        elapsed += Time::DeltaTime();
        const float t = std::clamp(elapsed / AnimationSeconds, 0.0F, 1.0F);
        self->_mainPanel->SetAnchoredPosition({start + (end - start) * t, self->_mainPanel->AnchoredPosition().y});
        if (elapsed >= AnimationSeconds) break;
        co_await NextFrame();
    }
    if (!self) co_return;
    if (show) {
        self->ChatOpen();
        co_return;
    }
    if (self->_canvas) self->_canvas->SetDepth(self->_canvas->Depth() - sortingDelta);
    self->ChatClose();
}

SquadWarsChatPresenter::SquadWarsChatPresenter(const ui::ScreenViewControllerInput& input) : _input(input) {}

SquadWarsChatPresenter::~SquadWarsChatPresenter() {
    Dismiss();
}

bool SquadWarsChatPresenter::IsAvailable() {
    const ChatConfig config = ChatConfig::Get();
    return config.IsEnabled && config.War.IsEnabled;
}

namespace {

Global<std::unique_ptr<SquadWarsChatPresenter>> shownPresenter;

}  // namespace

void SquadWarsChatPresenter::ShowOn(const ui::ScreenViewControllerInput& input, const std::string& warChatId) {
    DismissShown();
    *shownPresenter = std::make_unique<SquadWarsChatPresenter>(input);
    (*shownPresenter)->Show(warChatId);
}

void SquadWarsChatPresenter::DismissShown() {
    if (*shownPresenter) std::exchange(*shownPresenter, nullptr)->Dismiss();
}

void SquadWarsChatPresenter::Show(const std::string& warChatId) {
    if (!IsAvailable() || warChatId.empty()) return;
    ChatService* service = app::App::GetOrCreateChatService();
    if (!service || !service->GetSquadWarsLiveEventChat()) return;
    _chatService = service;
    _window = _input.WindowRepository->Get<SquadWarsLiveEventChatWindow>();
    if (!_window) return;
    SquadWarsLiveEventChat& war = *service->GetSquadWarsLiveEventChat();
    if (!_controller) {
        ChatsData::ChatData chatData{.chatNameKey = "ChatWarName"};
        _profilePopup = std::make_shared<profilehub::PlayerProfileInfoPopupViewController>(
            *_input.ViewPresenter, _input.SceneObjects,
            _input.PopupRepository->GetLazy<profilehub::PlayerProfileInfoPopup>());
        _controller = std::make_unique<ChatViewController>(
            war.GetChat(), chatData, ChatConfig::Get().War, service->Analytics(), _window->ChatWindow(),
            _profilePopup.get(), _input.PopupRepository->GetLazy<ReportPlayerStep1Popup>(),
            _input.PopupRepository->GetLazy<ReportPlayerStep2Popup>());
        if (ChatNotificationCounterView* counter = _window->ChatNotificaitonView()) {
            _counter = std::make_unique<ChatNotificationCounterViewController>(*counter);
            _counter->AddChat(war.GetChat());
        }
    }
    _window->ChatOpen.UnsubscribeAll(this);
    _window->ChatClose.UnsubscribeAll(this);
    _window->ChatOpen.Subscribe(this, [this] {
        if (_chatService) _chatService->Analytics().ClanWarChatOpen();
    });
    _window->ChatClose.Subscribe(this, [this] {
        if (_chatService) _chatService->Analytics().ClanWarChatClose();
    });
    war.SetChatRoomName(warChatId);
    _window->Show();
    _controller->Show();
    if (_counter) _counter->Show();
}

void SquadWarsChatPresenter::Dismiss() {
    if (_window) {
        _window->ChatOpen.UnsubscribeAll(this);
        _window->ChatClose.UnsubscribeAll(this);
    }
    if (_controller) _controller->Dismiss();
    if (_counter) _counter->ClearChats();
    if (_chatService && _chatService->GetSquadWarsLiveEventChat()) {
        _chatService->GetSquadWarsLiveEventChat()->ClearChatRoomName();
    }
    if (_window && _window->IsShowing()) _window->Dismiss(true);
}

}  // namespace karvex::chat
