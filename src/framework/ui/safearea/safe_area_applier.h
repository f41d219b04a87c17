#pragma once

#include "base/enum.h"
#include "base/ref.h"

namespace karvex {
class Fields;
class RectTransform;
class SceneObject;
}  // namespace karvex

namespace karvex::ui {

/// The edges that keep to the safe area. `Top` is the edge with the smaller y, and `Bottom` the one with the larger.
KARVEX_FLAGS(SafeAreaResizeOption, None = 0, Left = 1, Right = 2, Top = 4, Bottom = 8);

/// Anchors a window's content to the safe area, while the configuration asks for that strategy. Windows of either kind
/// of widget stand on the same rectangles, so one way of resizing, by the rectangle's anchors, serves them all: there
/// is no second one by a panel widget's pixel offsets. With one way only, `Apply` anchors the rectangle itself rather
/// than picking a resizer object for it, and keeps the rectangle and the options as its own fields rather than in a
/// property record; a window with nothing to resize is left as it is, which is all a do-nothing resizer would do. The
/// rectangle a window names is set in its JSON template, so no marker is needed to show it in an inspector.
class SafeAreaApplier {
public:
    static constexpr const char* RectName = "SafeAreaRect";

    void Describe(Fields& fields);

    /// Without a rectangle to resize, it makes one that takes over the window's children.
    void Apply(SceneObject& screenParent);

private:
    Ref<RectTransform> _rectTransformToResize;
    SafeAreaResizeOption _options = SafeAreaResizeOption::None;
};

}  // namespace karvex::ui
