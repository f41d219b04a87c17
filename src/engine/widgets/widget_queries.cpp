/*
 * Answers what is visible and what a touch meets, from the widget tree's draw order. That order
 * runs from the bottom to the top, so searches for the topmost object walk it backwards. Queries
 * that read the tree bring it up to date first, and so see changes made earlier in the same frame.
 * They combine each node's inherited look with its rectangle.
 */
#include "engine/widgets/widget_queries.h"

#include <algorithm>

#include "engine/scene/scene_object.h"
#include "engine/text/markup.h"
#include "engine/widgets/controls/selectable.h"
#include "engine/widgets/label.h"
#include "engine/widgets/pointer.h"
#include "engine/widgets/rect_transform.h"
#include "engine/widgets/widget_tree.h"

namespace karvex {
namespace {

// Only the inherited opacity counts here; a widget's own alpha is left to the caller, as in
// Widget::IsVisible.
std::optional<Rect> VisiblePart(const WidgetNode& node) {
    if (!node.rect || node.look.tint.a < WidgetLook::Invisible) return std::nullopt;
    const Rect part = node.rect->ScreenRect().Intersection(node.look.clip);
    return part.IsEmpty() ? std::nullopt : std::optional(part);
}

// A pointer handler stops touches even without a widget. Either way the groups above can switch
// that off through takesTouches.
bool StopsTouches(const WidgetNode& node) {
    const auto stops = [](const Ref<Widget>& widget) { return widget && widget->IsRaycastTarget(); };
    return node.look.takesTouches && (node.handlesPointer || std::ranges::any_of(node.widgets, stops));
}

/// Whether it shows anything: a touch area that is drawn fully transparent hides nothing beneath it.
bool IsDrawn(const WidgetNode& node) {
    const auto shows = [&](const Ref<Widget>& widget) {
        return widget && node.look.tint.a * widget->Alpha() >= WidgetLook::Invisible;
    };
    return std::ranges::any_of(node.widgets, shows);
}

}  // namespace

std::vector<VisibleWidget> VisibleWidgets() {
    WidgetSystem::UpdateNow();
    std::vector<VisibleWidget> visible;
    for (const WidgetNode* node : WidgetTree::Instance().DrawOrder()) {
        const std::optional<Rect> part = VisiblePart(*node);
        // Bare containers, with neither a widget nor a handler, are left out.
        if (!part || (node->widgets.empty() && !node->handlesPointer)) continue;
        SceneObject& object = node->rect->GetSceneObject();
        const auto label = object.GetComponent<Label>();
        const bool showsText = label && label->Enabled() && label->Alpha() > 0;
        visible.push_back({.object = &object,
                           .screenRect = *part,
                           .text = showsText ? StripMarkup(label->Text()) : "",
                           .nesting = node->nesting,
                           .isControl = node->handlesPointer,
                           .isInteractable = node->handlesPointer && IsInteractable(object)});
    }
    return visible;
}

Ref<SceneObject> HitTest(Vector2 screenPoint) {
    WidgetSystem::UpdateNow();
    const auto& nodes = WidgetTree::Instance().DrawOrder();
    for (auto place = nodes.rbegin(); place != nodes.rend(); ++place) {
        const WidgetNode& node = **place;
        // Whether anything is drawn is not asked, so a transparent touch area can be hit. The clip
        // is tested as well, since the part of a rectangle outside it takes no touches.
        if (node.rect && StopsTouches(node) && node.look.clip.Contains(screenPoint) &&
            node.rect->ContainsScreenPoint(screenPoint)) {
            return &node.rect->GetSceneObject();
        }
    }
    return {};
}

Ref<SceneObject> PressReceiver(const Ref<SceneObject>& hit) {
    // The handler type gives no access to the object, hence the step through Component.
    const Ref<PressHandler> handler = hit ? hit->GetComponentInParent<PressHandler>() : nullptr;
    return handler ? &handler.As<Component>()->GetSceneObject() : nullptr;
}

std::optional<Rect> VisibleRect(const SceneObject& object) {
    WidgetSystem::UpdateNow();
    for (const WidgetNode* node : WidgetTree::Instance().DrawOrder()) {
        if (node->rect && &node->rect->GetSceneObject() == &object) return VisiblePart(*node);
    }
    return std::nullopt;
}

std::optional<float> ShowingThrough(const SceneObject& object) {
    WidgetSystem::UpdateNow();
    const auto& nodes = WidgetTree::Instance().DrawOrder();
    const auto own = std::ranges::find_if(
        nodes, [&](const WidgetNode* node) { return node->rect && &node->rect->GetSceneObject() == &object; });
    if (own == nodes.end() || !VisiblePart(**own)) return std::nullopt;
    // This is the centre of the visible part, not of the whole rectangle: if only 0 to 50 of a
    // width of 100 is unclipped, it lies at 25.
    const Vector2 centre = VisiblePart(**own)->Center();
    float shown = (*own)->look.tint.a;
    for (auto above = std::next(own); above != nodes.end(); ++above) {
        const WidgetNode& node = **above;
        // The object's own descendants belong to it and do not count as covering it.
        if (!node.rect || !IsDrawn(node) || !node.look.clip.Contains(centre) ||
            !node.rect->ContainsScreenPoint(centre) || node.rect->GetTransform().IsChildOf(object.GetTransform())) {
            continue;
        }
        // Several widgets on one node count as the most opaque of them, not as layers on top of
        // each other. The limit of 1 below keeps the result from turning negative.
        float coverage = 0;
        for (const Ref<Widget>& widget : node.widgets) {
            if (widget) coverage = std::max(coverage, node.look.tint.a * widget->Alpha());
        }
        shown *= 1 - std::min(coverage, 1.0F);
    }
    return shown;
}

// Descendants are drawn over the object and so are met before it, which is why they have to be
// passed over explicitly.
Ref<SceneObject> CoverAt(const SceneObject& object, Vector2 screenPoint) {
    WidgetSystem::UpdateNow();
    const auto& nodes = WidgetTree::Instance().DrawOrder();
    for (auto place = nodes.rbegin(); place != nodes.rend(); ++place) {
        const WidgetNode& node = **place;
        if (!node.rect) continue;
        SceneObject& drawn = node.rect->GetSceneObject();
        // Whatever comes after the object itself is drawn beneath it.
        if (&drawn == &object) return {};
        if (StopsTouches(node) && IsDrawn(node) && node.look.clip.Contains(screenPoint) &&
            node.rect->ContainsScreenPoint(screenPoint) && !drawn.GetTransform().IsChildOf(object.GetTransform())) {
            return &drawn;
        }
    }
    return {};
}

bool IsInteractable(const SceneObject& object) {
    // An object without a control counts as interactable.
    const auto control = object.GetComponent<Selectable>();
    return !control || control->IsUsable();
}

}  // namespace karvex
