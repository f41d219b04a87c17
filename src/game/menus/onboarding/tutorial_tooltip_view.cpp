#include "game/menus/onboarding/tutorial_tooltip_view.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "base/guard.h"
#include "engine/audio/audio_source.h"
#include "engine/routines/waits.h"
#include "engine/scene/scene_object.h"
#include "engine/scene/time.h"
#include "engine/scene/transform.h"
#include "engine/widgets/canvas.h"
#include "engine/widgets/image.h"
#include "engine/widgets/label.h"
#include "engine/widgets/rect_transform.h"

namespace karvex::menus {

KARVEX_COMPONENT(TutorialTooltipView);

TutorialTooltipHighlightObject::TutorialTooltipHighlightObject(SceneObject& sceneObject) {
    _canvas = sceneObject.GetComponent<Panel>();
    if (_canvas) {
        _oldDepth = _canvas->Depth();
        return;
    }
    // A panel of ours passes touches on to the views in it by itself, so no separate ray caster is added with it.
    _canvas = &sceneObject.AddComponent<Panel>();
    _dynamicCanvas = true;
    _oldDepth = _canvas->Depth();
}

void TutorialTooltipHighlightObject::Highlight(int sortingOrder) {
    if (_canvas) _canvas->SetDepth(sortingOrder);
}

void TutorialTooltipHighlightObject::Dehighlight() {
    if (!_canvas) return;
    if (_dynamicCanvas) {
        DestroyImmediate(*_canvas);
        _canvas = nullptr;
        return;
    }
    _canvas->SetDepth(_oldDepth);
}

void TooltipInfo::Highlight(int sortingOrder) {
    for (TutorialTooltipHighlightObject& object : toHighlight) object.Highlight(sortingOrder);
    if (excludeFromHighlight) {
        for (TutorialTooltipHighlightObject& object : *excludeFromHighlight) object.Highlight(object.OldDepth());
    }
}

void TooltipInfo::Dehighlight() {
    for (TutorialTooltipHighlightObject& object : toHighlight) object.Dehighlight();
    if (excludeFromHighlight) {
        for (TutorialTooltipHighlightObject& object : *excludeFromHighlight) object.Dehighlight();
    }
}

void TutorialTooltipView::Describe(Fields& fields) {
    WindowView::Describe(fields);
    fields.Required("tooltipRect", _tooltipRect);
    fields.Required("arrowRect", _arrowRect);
    fields.Required("text", _text);
    fields.Required("tooltipGroup", _tooltipGroup);
    fields.Required("background", _background);
    fields.Required("audioSource", _audioSource);
    fields("closeOnBackgroundTouch", _closeOnBackgroundTouch);
    fields.Method("OnBackgroundClick", &TutorialTooltipView::OnBackgroundClick);
}

void TutorialTooltipView::OnWillShow() {
    WindowView::OnWillShow();
    _tooltipInfo = {};
    _arrowRect->GetSceneObject().SetActive(false);
    _tooltipRect->GetSceneObject().SetActive(false);
}

void TutorialTooltipView::OnWillDismiss() {
    WindowView::OnWillDismiss();
    _tooltipInfo.Dehighlight();
    BackgroundCallback = nullptr;
    _closeOnBackgroundTouch = true;
    // A fade still running would go on touching the box of a view that is going, and run its end (a dismissal) late.
    _tooltipFade.Stop();
    HideBackgroundNow();
}

// A view placed outside every panel is drawn at the bottom order, 0.
int TutorialTooltipView::OwnDepth() const {
    const Ref<Panel> panel = GetComponentInParent<Panel>(true);
    return panel ? panel->Depth() : 0;
}

void TutorialTooltipView::SetBackgroundAlpha(float alpha) {
    _background->SetAlpha(alpha);
}

float TutorialTooltipView::BackgroundAlphaNow() const {
    return _background ? _background->Alpha() : 0;
}

float TutorialTooltipView::TooltipAlpha() const {
    return _tooltipGroup ? _tooltipGroup->Alpha() : 0;
}

bool TutorialTooltipView::IsTooltipShown() const {
    return _tooltipRect && _tooltipRect->GetSceneObject().ActiveSelf() && TooltipAlpha() > 0;
}

void TutorialTooltipView::ShowBackground(std::function<void()> callback) {
    StartBackgroundFade(BackgroundAlpha, std::move(callback));
}

void TutorialTooltipView::HideBackground(std::function<void()> callback) {
    StartBackgroundFade(0, std::move(callback));
}

void TutorialTooltipView::StartBackgroundFade(float target, std::function<void()> callback) {
    _backgroundFade.Stop();
    // A hidden view fades nothing: it takes the end at once.
    if (!GetSceneObject().ActiveInHierarchy()) {
        SetBackgroundAlpha(target);
        if (callback) callback();
        return;
    }
    _backgroundFade = StartRoutine(FadeBackground(target, std::move(callback)));
}

void TutorialTooltipView::StartTooltipFade(float target, std::function<void()> callback) {
    _tooltipFade.Stop();
    // As for the background: a hidden view runs no routine, so the fade ends at once.
    if (!GetSceneObject().ActiveInHierarchy()) {
        _tooltipGroup->SetAlpha(target);
        if (callback) callback();
        return;
    }
    _tooltipFade = StartRoutine(FadeTooltip(target, std::move(callback)));
}

void TutorialTooltipView::HideBackgroundNow() {
    _backgroundFade.Stop();
    SetBackgroundAlpha(0);
}

void TutorialTooltipView::Highlight(const std::vector<Ref<SceneObject>>& toHighlight,
                                    const std::optional<std::vector<Ref<SceneObject>>>& excludeFromHighlight) {
    // A step that highlights anew while the view shows: what the last call lifted is put back first, or its old
    // orders would be lost with its record and those objects would stay above the dark after the view has gone.
    _tooltipInfo.Dehighlight();
    _tooltipInfo = {};
    // A view the caller names may have gone with its screen; there is nothing of it to lift.
    for (const Ref<SceneObject>& object : toHighlight) {
        if (object) _tooltipInfo.toHighlight.emplace_back(*object);
    }
    if (excludeFromHighlight) {
        _tooltipInfo.excludeFromHighlight.emplace();
        for (const Ref<SceneObject>& object : *excludeFromHighlight) {
            if (object) _tooltipInfo.excludeFromHighlight->emplace_back(*object);
        }
    }
    _tooltipInfo.Highlight(OwnDepth() + 1);
}

Vector2 TutorialTooltipView::PivotFromArrow(const Rect& box, Vector2 arrow) {
    const auto along = [](float point, float min, float max) {
        if (point < min) return 0.0F;
        if (point > max) return 1.0F;
        // A box with no width (or height) yet has no fraction to give: its middle stands in.
        return max > min ? (point - min) / (max - min) : 0.5F;
    };
    return {along(arrow.x, box.Left(), box.Right()), along(arrow.y, box.Bottom(), box.Top())};
}

// The reference's rectangle is taken over as the parent sees it, which carries its position, size and pivot at once;
// then its world rotation and its local scale. A box taken out of the hierarchy has no parent to place it in.
void TutorialTooltipView::Place(RectTransform& rect, const RectTransform& reference) {
    const Ref<Transform> parent = rect.GetTransform().Parent();
    if (!parent) return;
    rect.SetRectInParent(reference.RectIn(*parent));
    rect.GetTransform().SetRotation(reference.GetTransform().Rotation());
    rect.GetTransform().SetLocalScale(reference.GetTransform().LocalScale());
}

void TutorialTooltipView::ShowTooltip(const std::string& message, const RectTransform& arrowReference,
                                      const RectTransform& tooltipReference) {
    _arrowRect->GetSceneObject().SetActive(true);
    _tooltipRect->GetSceneObject().SetActive(true);
    Place(*_arrowRect, arrowReference);
    Place(*_tooltipRect, tooltipReference);
    // The box grows away from the arrow: its pivot is where the arrow meets it, and changing the pivot leaves the box
    // where it is.
    const Rect box = _tooltipRect->RectInParent();
    const Rect arrow = _arrowRect->RectInParent();
    _tooltipRect->SetPivot(PivotFromArrow(box, arrow.Center()));
    _tooltipRect->SetRectInParent(box);
    _text->SetText(message);
    _tooltipGroup->SetAlpha(0);
    StartTooltipFade(1, {});
    _audioSource->Play();
}

void TutorialTooltipView::HideTooltip(std::function<void()> callback) {
    StartTooltipFade(0, std::move(callback));
}

Routine TutorialTooltipView::FadeTooltip(float target, std::function<void()> end) {
    const float start = _tooltipGroup->Alpha();
    const float duration = std::abs(start - target) * TooltipFadeDuration;
    float elapsed = 0;
    while (true) {
        elapsed += Time::DeltaTime();
        const float progress = duration > 0 ? std::clamp(elapsed / duration, 0.0F, 1.0F) : 1.0F;
        _tooltipGroup->SetAlpha(start + (target - start) * progress);
        co_await NextFrame();
        if (progress >= 1) break;
    }
    if (end) end();
}

Routine TutorialTooltipView::FadeBackground(float target, std::function<void()> end) {
    const float start = BackgroundAlphaNow();
    const float duration = std::abs(start - target) * BackgroundFadeDuration;
    float elapsed = 0;
    while (true) {
        elapsed += Time::DeltaTime();
        const float progress = duration > 0 ? std::clamp(elapsed / duration, 0.0F, 1.0F) : 1.0F;
        SetBackgroundAlpha(start + (target - start) * progress);
        co_await NextFrame();
        if (progress >= 1) break;
    }
    if (end) end();
}

void TutorialTooltipView::OnBackgroundClick() {
    if (BackgroundCallback) {
        // The callback may replace itself.
        const std::function<void()> callback = BackgroundCallback;
        callback();
    }
    if (_closeOnBackgroundTouch) HideTooltip(Guard(this, [this] { Dismiss(false); }));
}

void TutorialTooltipView::Dismiss(bool instant) {
    WindowView::Dismiss(instant);
}

}  // namespace karvex::menus
