#include "game/chat/ui/war_chat_window.h"

#include <algorithm>
#include <utility>

#include "engine/routines/waits.h"
#include "engine/scene/registration.h"
#include "engine/scene/scene_object.h"
#include "engine/scene/time.h"
#include "engine/widgets/canvas.h"
#include "engine/widgets/controls/button.h"
#include "engine/widgets/rect_transform.h"
#include "game/chat/ui/chat_badge.h"
#include "game/chat/ui/chat_view.h"

namespace karvex::chat {

KARVEX_COMPONENT(SquadWarsLiveEventChatWindow);

void SquadWarsLiveEventChatWindow::Describe(Fields& fields) {
    WindowView::Describe(fields);
    fields.Required("mainPanel", _mainPanel);
    fields.Required("chatUi", _chatUi);
    fields.Required("chatNotificationCounterView", _chatNotificationCounterView);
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
    // The canvas rises once however often the player toggles: a slide in reversed before its end has not lowered it,
    // and raising it again at the next slide out would leave it higher with each reversal.
    if (show && self->_canvas && !std::exchange(self->_raised, true))
        self->_canvas->SetDepth(self->_canvas->Depth() + sortingDelta);
    float elapsed = 0;
    // The end is told at the first frame that finds the time run out, the frame after the panel's last move.
    while (elapsed < AnimationSeconds) {
        elapsed += Time::DeltaTime();
        const float t = std::clamp(elapsed / AnimationSeconds, 0.0F, 1.0F);
        self->_mainPanel->SetAnchoredPosition({start + (end - start) * t, self->_mainPanel->AnchoredPosition().y});
        co_await NextFrame();
        if (!self) co_return;
    }
    if (show) {
        self->ChatOpen();
        co_return;
    }
    if (self->_canvas && std::exchange(self->_raised, false))
        self->_canvas->SetDepth(self->_canvas->Depth() - sortingDelta);
    self->ChatClose();
}

}  // namespace karvex::chat
