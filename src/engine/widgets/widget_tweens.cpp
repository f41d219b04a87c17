/*
 * Builds ready-made tweens for widgets, groups and rectangles by handing the general To a getter,
 * a setter, a target and a duration. The getters and setters hold plain references to the object
 * they move, so they rely on that same object being the tween's owner; the group fade holds a Ref
 * and takes its owner separately.
 */
#include "engine/widgets/widget_tweens.h"

#include "engine/widgets/canvas.h"
#include "engine/widgets/rect_transform.h"
#include "engine/widgets/widget.h"

namespace karvex::tween {

Tween ColorTo(Widget& widget, Color color, float seconds) {
    return To(
        &widget, [&widget] { return widget.GetColor(); }, [&widget](Color value) { widget.SetColor(value); }, color,
        seconds);
}

Tween FadeTo(Widget& widget, float alpha, float seconds) {
    return To(
        &widget, [&widget] { return widget.Alpha(); }, [&widget](float value) { widget.SetAlpha(value); }, alpha,
        seconds);
}

Tween FadeTo(const Tracked* owner, const Ref<CanvasGroup>& group, float alpha, float seconds) {
    return To(
        owner, [group] { return group ? group->Alpha() : 0.0F; },
        [group](float value) {
            if (group) group->SetAlpha(value);
        },
        alpha, seconds);
}

Tween TintTo(Widget& widget, Color tint, float seconds) {
    return To(
        &widget, [&widget] { return widget.Tint(); }, [&widget](Color value) { widget.SetTint(value); }, tint, seconds);
}

Tween AnchoredMove(RectTransform& rect, Vector2 anchoredPosition, float seconds) {
    return To(
        &rect, [&rect] { return rect.AnchoredPosition(); }, [&rect](Vector2 value) { rect.SetAnchoredPosition(value); },
        anchoredPosition, seconds);
}

Tween AnchoredMoveY(RectTransform& rect, float y, float seconds) {
    // The setter reads x afresh at each step, so x stays free to change meanwhile: if it goes from
    // 10 to 25 during the tween, the next step writes 25 with the eased y.
    return To(
        &rect, [&rect] { return rect.AnchoredPosition().y; },
        [&rect](float value) { rect.SetAnchoredPosition({rect.AnchoredPosition().x, value}); }, y, seconds);
}

}  // namespace karvex::tween
