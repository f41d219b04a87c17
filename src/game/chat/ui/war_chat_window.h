#pragma once

#include <memory>
#include <string>

#include "base/tracked.h"
#include "engine/routines/routine.h"
#include "framework/ui/screens/screen_input.h"
#include "framework/ui/windows/window_view.h"

namespace karvex {
class Panel;
class RectTransform;
}  // namespace karvex

namespace karvex::profilehub {
class PlayerProfileInfoPopupViewController;
}

namespace karvex::chat {

class ChatNotificationCounterView;
class ChatNotificationCounterViewController;
class ChatView;
class ChatViewController;
class ChatService;

/// The squad war's chat: a panel with the war room that slides out from the side of the war screen and back, with
/// the room's unread counter on its handle.
class SquadWarsLiveEventChatWindow : public ui::WindowView {
public:
    static constexpr std::string_view TemplateName = "SquadWarsLiveEventChatView";
    static constexpr float AnimationSeconds = 0.5F;
    static constexpr int sortingDelta = 20;

    Signal<> ChatOpen;
    Signal<> ChatClose;

    void Describe(Fields& fields) override;

    void ToggleShowChat();
    bool IsPanelOut() const { return _isShowing; }
    ChatView& ChatWindow() const { return *_chatUi; }
    ChatNotificationCounterView* ChatNotificaitonView() const { return _chatNotificationCounterView.Get(); }

protected:
    void OnCreate() override;

private:
    static Routine AnimateChat(Ref<SquadWarsLiveEventChatWindow> self, bool show);

    Ref<RectTransform> _mainPanel;
    Ref<ChatView> _chatUi;
    Ref<ChatNotificationCounterView> _chatNotificationCounterView;
    Ref<Panel> _canvas;
    float _startX = 0;
    bool _isShowing = false;
    RoutineHandle _animation;
};

/// What the squad-wars screen does with its chat: while the war room is on, it shows the window over the screen on
/// the war's room, and takes it down again when the screen goes.
class SquadWarsChatPresenter : public Tracked {
public:
    explicit SquadWarsChatPresenter(const ui::ScreenViewControllerInput& input);
    ~SquadWarsChatPresenter() override;

    /// Whether the chat and its war room are on.
    static bool IsAvailable();
    /// For the squad-wars screen: its one presenter, shown on the war's room, and taken down when the screen goes.
    static void ShowOn(const ui::ScreenViewControllerInput& input, const std::string& warChatId);
    static void DismissShown();
    /// Shows the window on the war's room; nothing while the chat is off or the war has no room.
    void Show(const std::string& warChatId);
    void Dismiss();
    SquadWarsLiveEventChatWindow* Window() const { return _window.Get(); }

private:
    ui::ScreenViewControllerInput _input;
    Ref<ChatService> _chatService;
    Ref<SquadWarsLiveEventChatWindow> _window;
    std::shared_ptr<profilehub::PlayerProfileInfoPopupViewController> _profilePopup;
    std::unique_ptr<ChatViewController> _controller;
    std::unique_ptr<ChatNotificationCounterViewController> _counter;
};

}  // namespace karvex::chat
