/*
 * Puts a busy sign over a given area and takes it away again, either on demand or after a delay,
 * both through StopLoading.
 */
#include "game/bundles/views/loading_widget.h"

#include "engine/widgets/rect_transform.h"
#include "framework/ui/layout/distributors.h"

namespace karvex::bundles {

KARVEX_COMPONENT(LoadingWidget);

namespace {

// Everything is taken by value because the coroutine outlives the call that made it. After the
// wait, onTimeout runs only if the widget still exists, and only once the sign is hidden.
Routine StopLater(Ref<LoadingWidget> widget, float seconds, std::function<void()> onTimeout) {
    co_await Seconds(seconds);
    if (!widget) co_return;
    widget->StopLoading();
    if (onTimeout) onTimeout();
}

}  // namespace

void LoadingWidget::Describe(Fields& fields) {
    WindowView::Describe(fields);
    fields("background", _background);
}

void LoadingWidget::StartLoading(const Ref<RectTransform>& anchoring, bool backgroundEnabled) {
    GetComponent<ui::SetSizeFromObjectAnchor>()->UpdateAnchor(anchoring, -1, -1);
    if (_background) _background->SetActive(backgroundEnabled);
    GetSceneObject().SetActive(true);
}

void LoadingWidget::StopLoading() {
    GetSceneObject().SetActive(false);
}

Routine LoadingWidget::StopInSeconds(float seconds, std::function<void()> onTimeout) {
    return StopLater(this, seconds, std::move(onTimeout));
}

}  // namespace karvex::bundles
