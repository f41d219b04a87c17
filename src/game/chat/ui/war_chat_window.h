#pragma once

#include <string_view>

#include "base/tracked.h"
#include "engine/routines/routine.h"
#include "framework/ui/windows/window_view.h"

namespace karvex {
class Panel;
class RectTransform;
}  // namespace karvex

namespace karvex::chat {

class ChatNotificationCounterView;
class ChatView;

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
    ChatView& ChatWindow() const { return *_chatUi; }
    ChatNotificationCounterView* ChatNotificaitonView() const { return _chatNotificationCounterView.Get(); }
    /// The window's canvas, found once when it is made, whose depth rises while the panel is out.
    Panel* Canvas() const { return _canvas.Get(); }

protected:
    void OnCreate() override;

private:
    /// Started only by `ToggleShowChat`, which stops the running slide first; it holds the window weakly across
    /// frames.
    static Routine AnimateChat(Ref<SquadWarsLiveEventChatWindow> self, bool show);

    Ref<RectTransform> _mainPanel;
    Ref<ChatView> _chatUi;
    Ref<ChatNotificationCounterView> _chatNotificationCounterView;
    float _startX = 0;
    bool _isShowing = false;
    /// The canvas stands raised from a slide out until a slide in has ended.
    bool _raised = false;
    RoutineHandle _animation;
    Ref<Panel> _canvas;
};

}  // namespace karvex::chat
