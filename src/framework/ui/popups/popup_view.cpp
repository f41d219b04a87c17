#include "framework/ui/popups/popup_view.h"

#include <vector>

#include "engine/input/input.h"
#include "engine/scene/time.h"
#include "engine/widgets/canvas.h"
#include "engine/widgets/controls/event_trigger.h"
#include "engine/widgets/rect_transform.h"
#include "framework/ui/layout/widget_helpers.h"
#include "framework/ui/screens/back_key.h"

namespace karvex::ui {

KARVEX_COMPONENT(PopupView);

Ref<RectTransform> PopupView::GetBoundingRect() const {
    return GetComponent<RectTransform>();
}

void PopupView::Describe(Fields& fields) {
    WindowView::Describe(fields);
    fields("canDismiss", _canDismiss);
    fields.Method("TryForceDismiss", &PopupView::TryForceDismiss);
    fields.Method("FadeBackgroundClick", &PopupView::FadeBackgroundClick);
}

void PopupView::Show(std::shared_ptr<const IDepthDecorator> popupDepthDecorator) {
    _depthDecorator = std::move(popupDepthDecorator);
    Show();
}

void PopupView::ShowAfterStackClear() {
    if (_showOrQueue) _showOrQueue(*this);
}

bool PopupView::TryForceDismiss() {
    if (!_canDismiss || !_isShowingOnTop) return false;
    Dismiss(false);
    return true;
}

int PopupView::PanelDepth() const {
    const auto panel = GetComponentInChildren<Panel>(true);
    return panel ? panel->Depth() : 0;
}

void PopupView::UpdatePanelVisibility(int depth, bool isOnTop) {
    // A popup without a panel of its own is given one: a panel without a depth answers that of the one around it, so
    // the popup's own is what every inner panel moves relative to, and after the move it sits exactly at `depth`.
    const int delta = depth - GetOrAddComponent<Panel>().Depth();
    // A canvas is a panel here, so one list covers both. It is gathered at each call rather than once and kept: rows
    // and tooltips that a popup adds after its first showing must move with it, or they would be drawn beneath it.
    // Innermost first, since a panel without a depth of its own answers that of the one around it.
    const std::vector<Ref<Panel>> panels = GetComponentsInChildren<Panel>(true);
    for (auto panel = panels.rbegin(); panel != panels.rend(); ++panel)
        WidgetExtensions::SetDepth(**panel, (*panel)->Depth() + delta);
    for (const Ref<UIRendererPanel>& panel : GetComponentsInChildren<UIRendererPanel>(true)) {
        panel->SetSortingOrder(panel->SortingOrder() + delta);
    }
    if (isOnTop && !_isShowingOnTop) _onTopSinceFrame = Time::FrameCount();
    _isShowingOnTop = isOnTop;
}

void PopupView::OnCreate() {
    WindowView::OnCreate();
    // A tap on the dimmed background reaches the popup through its "Dim" child, unless that child handles it.
    const Ref<Transform> dim = GetTransform().Find("Dim");
    if (dim && !dim->GetComponent<PressHandler>()) {
        dim->AddComponent<EventTrigger>().Clicked.Subscribe(this, &PopupView::FadeBackgroundClick);
    }
}

// The back key is watched by a routine rather than by the per-frame callback: routines run after every update of the
// frame, so a popup that answers the key itself in its own update (and marks it answered) does so first, and popups
// with per-frame work of their own need not remember to call the base.
void PopupView::OnEnable() {
    WindowView::OnEnable();
    _backKeyWatch.Stop();
    _backKeyWatch = StartRoutine(WatchBackKey());
}

void PopupView::OnDisable() {
    _backKeyWatch.Stop();
    // A popup that is off is on top of nothing, also one that no stack hears leave; the stack that does hear it
    // gives the top to the next one as it is told.
    _isShowingOnTop = false;
    WindowView::OnDisable();
}

Routine PopupView::WatchBackKey() {
    while (true) {
        co_await NextFrame();
        // The release that opened it, or that closed the popup above, is not meant for it; nor is one already answered
        // by the menus' shell or by the popup's own handler, which have closed it or chosen to keep it.
        if (Input::KeyUp(Key::Escape) && _onTopSinceFrame != Time::FrameCount() && !BackKey::WasAnswered())
            TryForceDismiss();
    }
}

}  // namespace karvex::ui
