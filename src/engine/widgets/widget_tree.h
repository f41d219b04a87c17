#pragma once

#include <cstdint>
#include <optional>
#include <vector>

#include "engine/math/color.h"
#include "engine/math/geometry.h"
#include "engine/widgets/widget_system.h"

namespace karvex {

class Canvas;
class CanvasGroup;
class LayoutGroup;
class Selectable;
class Widget;

/// What a node inherits from the groups, masks and controls above it.
struct WidgetLook {
    static constexpr float Invisible = 0.002F;

    Color tint = Color::White;
    float saturation = 1;
    /// A pressed control is drawn smaller without being moved: drawn = position * scale + offset.
    float scale = 1;
    Vector2 offset;
    Rect clip;  ///< In screen pixels.
    bool isClipped = false;
    /// The rectangle of the innermost round mask, whose ellipse the drawing keeps to; in screen pixels.
    std::optional<Rect> ellipse;
    bool takesTouches = true;
};

/// One active rectangle below a canvas, with the enabled components that matter to the tree.
struct WidgetNode {
    Ref<RectTransform> rect;
    std::vector<Ref<Widget>> widgets;
    Ref<LayoutGroup> layout;
    std::vector<Ref<CanvasGroup>> groups;
    Ref<Selectable> control;
    Ref<Canvas> rootCanvas;
    int parent = -1;
    int nesting = 0;
    int sortingOrder = 0;
    int depth = 0;
    bool clips = false;
    bool clipsRound = false;
    bool handlesPointer = false;
    /// A side of it follows another rectangle, or it is such a target: its moving changes where others stand.
    bool placedBySides = false;
    std::uint32_t poseStamp = 0;
    WidgetLook look;
};

/// All canvases flattened into one list, parents first, and brought up to date as far as changes require.
class WidgetTree {
public:
    static WidgetTree& Instance();

    void AddCanvas(Canvas& canvas);
    void RemoveCanvas(Canvas& canvas);
    void Invalidate(WidgetChange change);
    void Update();

    const std::vector<const WidgetNode*>& DrawOrder() const { return _drawOrder; }
    int StructureVersion() const { return _structureVersion; }
    int LayoutPass() const { return _isLayingOut ? _layoutPass : 0; }
    /// Changes whenever the picture may have.
    int LookVersion() const { return _lookVersion; }

    Signal<> ScreenResized;
    WidgetStatistics statistics;

private:
    void NoticeScreen();
    void NoticeMoves();
    void Gather();
    void GatherObject(Transform& transform, int parent);
    void Layout();
    void Inherit();

    std::vector<Ref<Canvas>> _canvases;
    std::vector<WidgetNode> _nodes;
    std::vector<const WidgetNode*> _drawOrder;
    /// The highlight targets of the controls met so far in an inheritance, with their tints; kept between frames.
    std::vector<std::pair<const RectTransform*, Color>> _highlights;
    WidgetChange _pending = WidgetChange::None;
    Rect _screen;
    int _structureVersion = 1;
    int _layoutPass = 0;
    int _lookVersion = 0;
    bool _isUpdating = false;
    bool _isLayingOut = false;
    bool _hasSideTargets = false;
    /// The rectangles that sides follow, as of the last layout; kept to spare allocating it at each layout.
    std::vector<const Transform*> _sideTargets;
};

}  // namespace karvex
