/*
 * Places rectangles by writing their anchors, offsets, size and pivot, and counts how many of
 * their corners lie on the screen. Docking first chooses a size, from the content or else from the
 * screen and the present size, and then takes anchors and pivot from a table with one entry for
 * each dock. The visibility tests share one corner counter that is handed the mapping from world
 * to screen, so the camera and canvas variants follow the same edge rules. Nothing is kept between
 * calls; the results live in the transforms passed in.
 */
#include "framework/ui/layout/rect_transform_extensions.h"

#include <algorithm>
#include <optional>
#include <vector>

#include "base/errors.h"
#include "engine/device/screen.h"
#include "engine/render/camera.h"
#include "engine/scene/scene_object.h"
#include "engine/widgets/rect_transform.h"

namespace karvex::ui::RectTransformExtensions {

namespace {

// Sorts a copy, as the span is read-only, and takes the first value above 0. Negatives are passed
// over as well as zeros: {0, -5, 300, 1080} gives 300. An empty span throws too.
template <class T>
T SmallestAboveZero(std::span<const T> values) {
    std::vector<T> sorted(values.begin(), values.end());
    std::ranges::sort(sorted);
    const auto found = std::ranges::find_if(sorted, [](T value) { return value > 0; });
    if (found == sorted.end()) throw InvalidOperationError("No value is greater than 0");
    return *found;
}

// Anchors are fractions of the parent, with y 0 at the bottom and 1 at the top. A zero flag marks
// an axis that spans the parent: both offsets there are cleared, so that the edges lie on the
// anchors.
struct Dock {
    Vector2 anchorMin;
    Vector2 anchorMax;
    Vector2 pivot;
    bool zeroX = false;
    bool zeroY = false;
};

// Docks at a point use the same value for both anchors and the pivot. HORIZONTALUP instead runs
// from x 0 to 1 at y 1, hangs by the middle of its top edge and clears only its x offsets.
std::optional<Dock> DockOf(LayoutDock layoutDock) {
    switch (layoutDock) {
        case LayoutDock::CENTER: return Dock{{0.5F, 0.5F}, {0.5F, 0.5F}, {0.5F, 0.5F}};
        case LayoutDock::FOURCORNERS: return Dock{{0, 0}, {1, 1}, {0.5F, 0.5F}, true, true};
        case LayoutDock::UP: return Dock{{0.5F, 1}, {0.5F, 1}, {0.5F, 1}};
        case LayoutDock::BOTTOM: return Dock{{0.5F, 0}, {0.5F, 0}, {0.5F, 0}};
        case LayoutDock::RIGHT: return Dock{{1, 0.5F}, {1, 0.5F}, {1, 0.5F}};
        case LayoutDock::LEFT: return Dock{{0, 0.5F}, {0, 0.5F}, {0, 0.5F}};
        case LayoutDock::UPRIGHT: return Dock{{1, 1}, {1, 1}, {1, 1}};
        case LayoutDock::UPLEFT: return Dock{{0, 1}, {0, 1}, {0, 1}};
        case LayoutDock::BOTTOMRIGHT: return Dock{{1, 0}, {1, 0}, {1, 0}};
        case LayoutDock::BOTTOMLEFT: return Dock{{0, 0}, {0, 0}, {0, 0}};
        case LayoutDock::HORIZONTALUP: return Dock{{0, 1}, {1, 1}, {0.5F, 1}, true};
        case LayoutDock::HORIZONTALCENTER: return Dock{{0, 0.5F}, {1, 0.5F}, {0.5F, 0.5F}, true};
        case LayoutDock::HORIZONTALBOTTOM: return Dock{{0, 0}, {1, 0}, {0.5F, 0}, true};
        case LayoutDock::VERTICALRIGHT: return Dock{{1, 0}, {1, 1}, {1, 0.5F}, false, true};
        case LayoutDock::VERTICALCENTER: return Dock{{0.5F, 0}, {0.5F, 1}, {0.5F, 0.5F}, false, true};
        case LayoutDock::VERTICALLEFT: return Dock{{0, 0}, {0, 1}, {0, 0.5F}, false, true};
    }
    return std::nullopt;
}

template <class Project>
int CountCornersOnScreen(const RectTransform& rect, Project project) {
    if (!rect.GetSceneObject().ActiveInHierarchy()) return 0;
    const auto screenWidth = static_cast<float>(Screen::Width());
    const auto screenHeight = static_cast<float>(Screen::Height());
    return static_cast<int>(std::ranges::count_if(rect.WorldCorners(), [&](const Vector3& corner) {
        const Vector3 point = project(corner);
        return point.x >= 0 && point.x < screenWidth && point.y >= 0 && point.y < screenHeight;
    }));
}

}  // namespace

void ResetTransform(Transform& trans) {
    trans.SetLocalPose({}, Quaternion::Identity, {1, 1, 1});
}

float MinNonZero(std::span<const float> values) {
    return SmallestAboveZero(values);
}

int MinNonZero(std::span<const int> values) {
    return SmallestAboveZero(values);
}

void SetLayoutDock(RectTransform& trans, LayoutDock layoutDock) {
    const Vector2 current = trans.SizeDelta();
    float width = trans.ContentWidth();
    // With a screen 1920 wide, a present width of 300 gives 300, while 0 or less gives 1920.
    if (width == 0) width = MinNonZero(std::vector{static_cast<float>(Screen::Width()), current.x});
    // The height is asked for second because it depends on the width just chosen.
    float height = trans.ContentHeight(width);
    if (height == 0) height = MinNonZero(std::vector{static_cast<float>(Screen::Height()), current.y});
    trans.SetSizeDelta({width, height});

    // A value outside the list is sized like the others and pinned nowhere.
    const std::optional<Dock> found = DockOf(layoutDock);
    if (!found) return;
    const Dock& dock = *found;
    trans.SetAnchorMin(dock.anchorMin);
    trans.SetAnchorMax(dock.anchorMax);
    // Both offsets are read back so that an axis without a zero flag keeps its values.
    Vector2 offsetMin = trans.OffsetMin();
    Vector2 offsetMax = trans.OffsetMax();
    if (dock.zeroX) offsetMin.x = offsetMax.x = 0;
    if (dock.zeroY) offsetMin.y = offsetMax.y = 0;
    trans.SetOffsetMin(offsetMin);
    trans.SetOffsetMax(offsetMax);
    trans.SetPivot(dock.pivot);
}

void SetSizeDeltaInPixels(RectTransform& trans, int width, int height) {
    trans.SetSizeDelta({static_cast<float>(width), static_cast<float>(height)});
}

void SetSizeDeltaInParentRate(RectTransform& trans, float width, float height) {
    // The anchors spread evenly about the middle: a width of 0.5 gives x from 0.25 to 0.75.
    trans.SetAnchors({0.5F - width / 2, 0.5F - height / 2}, {0.5F + width / 2, 0.5F + height / 2});
}

int CountCornersVisibleFrom(const RectTransform* rectTransform, const Camera* camera) {
    if (!rectTransform || !camera) return 0;
    return CountCornersOnScreen(*rectTransform,
                                [camera](Vector3 corner) { return camera->WorldToScreenPoint(corner); });
}

int CountCornersVisible(const RectTransform& rect) {
    return CountCornersOnScreen(rect, [](Vector3 corner) { return corner; });
}

bool IsFullyVisible(const RectTransform& rect) {
    return CountCornersVisible(rect) == 4;
}

bool IsVisible(const RectTransform& rect) {
    return CountCornersVisible(rect) > 0;
}

bool IsFullyVisibleFrom(const RectTransform* rectTransform, const Camera* camera) {
    return CountCornersVisibleFrom(rectTransform, camera) == 4;
}

bool IsVisibleFrom(const RectTransform* rectTransform, const Camera* camera) {
    return CountCornersVisibleFrom(rectTransform, camera) > 0;
}

void SetLeft(RectTransform& rectTransform, float left) {
    rectTransform.SetOffsetMin({left, rectTransform.OffsetMin().y});
}

void SetTop(RectTransform& rectTransform, float top) {
    rectTransform.SetOffsetMin({rectTransform.OffsetMin().x, top});
}

void SetRight(RectTransform& rectTransform, float right) {
    rectTransform.SetOffsetMax({right, rectTransform.OffsetMax().y});
}

void SetBottom(RectTransform& rectTransform, float bottom) {
    rectTransform.SetOffsetMax({rectTransform.OffsetMax().x, bottom});
}

// With y growing upwards, (0, 0, 1, 0.5) covers the lower half of the parent.
void SetAnchors(RectTransform& rectTransform, float left, float top, float right, float bottom) {
    rectTransform.SetAnchors({left, top}, {right, bottom});
}

}  // namespace karvex::ui::RectTransformExtensions
