/*
 * Keeps a flat list of the active objects under the root canvases and updates it in steps. Gather
 * rebuilds the list and the draw order, Layout places the rectangles, and Inherit passes opacity,
 * tint, scale and clipping down. Parents stand before their children in the list, and both later
 * steps depend on that. Invalidate records the greatest change asked for, and Update does only the
 * steps which that needs.
 */
#include "engine/widgets/widget_tree.h"

#include <algorithm>

#include "base/log.h"
#include "engine/device/screen.h"
#include "engine/scene/global.h"
#include "engine/scene/scene_object.h"
#include "engine/widgets/canvas.h"
#include "engine/widgets/controls/selectable.h"
#include "engine/widgets/layout/layout_groups.h"
#include "engine/widgets/pointer.h"
#include "engine/widgets/rect_transform.h"
#include "engine/widgets/widget.h"

namespace karvex {
namespace {

/// Components may answer a new size with further changes; those still left after this many rounds wait a frame.
constexpr int MostRounds = 4;

Global<WidgetTree> tree;

void TakeComponent(WidgetNode& node, Component& component) {
    if (auto* control = dynamic_cast<Selectable*>(&component)) {
        // A control that is switched off is still drawn as such, and still stops touches.
        node.control = control;
        node.handlesPointer = true;
    }
    // Apart from the control above, a component that is switched off adds nothing to its node.
    if (!component.Enabled()) return;
    node.handlesPointer |= dynamic_cast<PressHandler*>(&component) || dynamic_cast<DragHandler*>(&component);
    if (const auto* mask = dynamic_cast<Mask*>(&component); mask && mask->Clips()) {
        node.clips = true;
        node.clipsRound |= mask->IsRound();
    }
    if (auto* widget = dynamic_cast<Widget*>(&component)) {
        node.widgets.emplace_back(widget);
        // Adds to the depth inherited from the parent: a child of depth 1 under a parent of depth
        // 2 is sorted at 3.
        node.depth += widget->Depth();
    } else if (auto* layout = dynamic_cast<LayoutGroup*>(&component)) {
        node.layout = layout;
    } else if (auto* group = dynamic_cast<CanvasGroup*>(&component)) {
        node.groups.emplace_back(group);
        if (const auto* panel = dynamic_cast<Panel*>(group)) {
            // Replaces the inherited order instead of adding to it, so a nested panel is sorted by
            // its own depth.
            node.sortingOrder = panel->Depth();
            node.clips |= panel->Clips();
        }
    }
}

// Opacities multiply: 0.5 within 0.5 gives 0.25, or 0.5 if the inner group ignores its parents.
// Ignoring them resets only opacity and touches; colour, scale and clip are still inherited.
void ApplyGroup(WidgetLook& look, const CanvasGroup& group) {
    if (group.IgnoresParentGroups()) {
        look.tint.a = 1;
        look.takesTouches = true;
    }
    look.tint.a *= group.Alpha();
    look.takesTouches &= group.BlocksRaycasts() && group.Alpha() >= WidgetLook::Invisible;
}

void ApplyControl(WidgetLook& look, const ControlLook& control, const RectTransform& rect) {
    look.tint = look.tint * control.tint;
    look.saturation *= control.saturation;
    if (control.scale != 1) {
        // Keeps the rectangle's centre in place. With a centre of 100, a control scale of 0.9 and
        // no earlier scaling, the offset is 10 and the scale 0.9, so 100 lands on 10 + 90 = 100.
        // The offset needs the scale from before this control, so it comes first.
        look.offset += rect.ScreenRect().Center() * (1 - control.scale) * look.scale;
        look.scale *= control.scale;
    }
}

}  // namespace

WidgetTree& WidgetTree::Instance() {
    return *tree;
}

void WidgetTree::AddCanvas(Canvas& canvas) {
    _canvases.emplace_back(&canvas);
}

void WidgetTree::RemoveCanvas(Canvas& canvas) {
    std::erase_if(_canvases, [&](const Ref<Canvas>& known) { return !known || known == &canvas; });
}

void WidgetTree::Invalidate(WidgetChange change) {
    // A smaller change never lowers a greater one that is still waiting.
    _pending = std::max(_pending, change);
    if (change == WidgetChange::Structure) ++_structureVersion;
}

void WidgetTree::Update() {
    // Callbacks during an update may ask for another one. It returns at once, so the node list is
    // not rebuilt while it is being walked.
    if (std::exchange(_isUpdating, true)) return;
    Log::Catching([this] {
        NoticeScreen();
        NoticeMoves();
        if (_pending == WidgetChange::None) return;
        for (int round = 0; round < MostRounds && _pending >= WidgetChange::Layout; ++round) {
            if (_pending == WidgetChange::Structure) Gather();
            // Lowered before the layout, so that whatever the layout's callbacks report raises it
            // again and leads to another round.
            _pending = WidgetChange::Look;
            Layout();
        }
        // Only a pending look is settled here. A layout or structure change left over from the
        // last round stays for the next update.
        if (_pending == WidgetChange::Look) _pending = WidgetChange::None;
        Inherit();
    });
    // Reset outside the guarded block, which also covers its early return. If the flag stayed set,
    // every later update would do nothing.
    _isUpdating = false;
    _isLayingOut = false;
}

void WidgetTree::NoticeScreen() {
    const Rect screen{0, 0, static_cast<float>(Screen::Width()), static_cast<float>(Screen::Height())};
    if (screen == _screen) return;
    const bool isFirst = std::exchange(_screen, screen).IsEmpty();
    Invalidate(WidgetChange::Layout);
    if (isFirst) return;
    // The list is copied because the calls may add or remove canvases. Roots are fitted before the
    // signal, so its listeners find the new size.
    for (const Ref<Canvas>& canvas : std::vector(_canvases)) {
        if (canvas && canvas->IsRoot()) canvas->FitToScreen();
    }
    ScreenResized();
}

void WidgetTree::NoticeMoves() {
    if (_pending >= WidgetChange::Layout) return;
    for (const WidgetNode& node : _nodes) {
        // The stamp was taken by Inherit after the layout, so the layout's own placements do not
        // count as moves.
        if (!node.rect || node.poseStamp == node.rect->GetTransform().ChangeStamp()) continue;
        node.rect->AdoptTransform();
        // Only a rectangle that sides follow, or one that follows, has others to place again when it moves.
        Invalidate(node.placedBySides ? WidgetChange::Layout : WidgetChange::Look);
    }
}

void WidgetTree::Gather() {
    _drawOrder.clear();
    _nodes.clear();
    for (const Ref<Canvas>& canvas : std::vector(_canvases)) {
        if (!canvas || !canvas->IsRoot()) continue;
        const std::size_t root = _nodes.size();
        GatherObject(canvas->GetTransform(), -1);
        if (root < _nodes.size()) _nodes[root].rootCanvas = canvas;
    }
    // Pointers are taken only when the list is complete, since it may move its nodes while it
    // grows.
    for (const WidgetNode& node : _nodes) _drawOrder.push_back(&node);
    // Sorting order decides first, then depth. On a tie the hierarchy's order stays, with children
    // above their parents.
    std::ranges::stable_sort(_drawOrder, {},
                             [](const WidgetNode* node) { return std::pair(node->sortingOrder, node->depth); });
}

void WidgetTree::GatherObject(Transform& transform, int parent) {
    if (!transform.GetSceneObject().ActiveInHierarchy()) return;
    WidgetNode node;
    node.rect = transform.GetComponent<RectTransform>();
    if (!node.rect) {
        // An object without a rectangle gets one if it handles the pointer or has rectangles
        // beneath it, so that the chain from the root has no gap. Otherwise its whole branch is
        // left out.
        const bool belongs = transform.GetComponentInChildren<RectTransform>() ||
                             transform.GetComponent<PressHandler>() || transform.GetComponent<DragHandler>();
        if (!belongs) return;
        node.rect = &transform.AddComponent<RectTransform>();
    }
    node.parent = parent;
    if (parent >= 0) {
        node.nesting = _nodes[parent].nesting + 1;
        node.sortingOrder = _nodes[parent].sortingOrder;
        node.depth = _nodes[parent].depth;
    }
    // Comes after the inherited values, because components add to the depth and may replace the
    // sorting order.
    for (const Ref<Component>& component : transform.GetComponents<Component>()) TakeComponent(node, *component);
    const int index = static_cast<int>(_nodes.size());
    _nodes.push_back(std::move(node));
    // The parent is passed as an index, which stays valid when the list grows.
    for (Transform* child : transform.ChildPointers()) GatherObject(*child, index);
}

void WidgetTree::Layout() {
    ++statistics.layouts;
    _isLayingOut = true;
    // A side may follow a target that is placed later, so such trees are laid out twice.
    _hasSideTargets =
        std::ranges::any_of(_nodes, [](const auto& node) { return node.rect && node.rect->FollowsTargets(); });
    _sideTargets.clear();
    for (const WidgetNode& node : _nodes) {
        if (!_hasSideTargets || !node.rect || !node.rect->FollowsTargets()) continue;
        for (const RectSide side : {RectSide::Left, RectSide::Bottom, RectSide::Right, RectSide::Top}) {
            if (const Ref<Transform> target = node.rect->SideAnchor(side).target) _sideTargets.push_back(target.Get());
        }
    }
    for (WidgetNode& node : _nodes) {
        node.placedBySides =
            node.rect && (node.rect->FollowsTargets() ||
                          std::ranges::find(_sideTargets, &node.rect->GetTransform()) != _sideTargets.end());
    }
    // If a rectangle follows one that stands later in the list, the first pass uses that one's old
    // place and the second its new one.
    for (int pass = _hasSideTargets ? 2 : 1; pass > 0; --pass) {
        ++_layoutPass;
        for (const WidgetNode& node : _nodes) {
            if (node.rootCanvas) {
                node.rootCanvas->FitToScreen();
            } else if (node.rect) {
                node.rect->ApplyLayout();
            }
            // Children are arranged once their parent has its size, and before their own turn
            // comes.
            if (node.layout) node.layout->Arrange();
            for (const Ref<Widget>& widget : node.widgets) {
                if (widget) widget->OnLayout();
            }
        }
    }
    _isLayingOut = false;
}

void WidgetTree::Inherit() {
    ++_lookVersion;
    _highlights.clear();
    for (WidgetNode& node : _nodes) {
        // The parent's look is already final here. A root starts with the whole screen as its
        // clip.
        node.look = node.parent >= 0 ? _nodes[node.parent].look : WidgetLook{.offset = {}, .clip = _screen};
        if (!node.rect) continue;
        node.poseStamp = node.rect->GetTransform().ChangeStamp();
        for (const Ref<CanvasGroup>& group : node.groups) {
            if (group) ApplyGroup(node.look, *group);
        }
        if (node.control) {
            // A copy, as the tint may be taken out of it below.
            ControlLook control = node.control->Look();
            // A control with a highlight target tints only that part of itself.
            if (const Ref<RectTransform>& target = node.control->HighlightTarget(); target && target != node.rect) {
                _highlights.emplace_back(target.Get(), control.tint);
                control.tint = Color::White;
            }
            ApplyControl(node.look, control, *node.rect);
        }
        // Targets are collected on the way, so they are found among this node and later ones, such
        // as the control's own parts. Their descendants inherit the tint.
        for (const auto& [target, tint] : _highlights) {
            if (target == node.rect.Get()) node.look.tint = node.look.tint * tint;
        }
        if (node.clips) {
            // An intersection can only shrink the clip, so a child never shows outside its
            // ancestors' clips.
            node.look.clip = node.look.clip.Intersection(node.rect->ScreenRect());
            node.look.isClipped = true;
        }
        // The ellipse is replaced, not intersected: the innermost round mask counts.
        if (node.clipsRound) node.look.ellipse = node.rect->ScreenRect();
    }
}

}  // namespace karvex
