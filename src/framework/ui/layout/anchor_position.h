#pragma once

#include "base/enum.h"
#include "engine/math/geometry.h"
#include "engine/scene/component.h"

namespace karvex {
class Canvas;
class Panel;
}  // namespace karvex

namespace karvex::ui {

/// Pins its object to a side or a corner of a panel: of its clip region when the panel clips, otherwise of the screen
/// around the panel's origin.
class AnchorPositionToUiPanel : public Component {
public:
    KARVEX_FLAGS(Side, Center = 0, Left = 1, Right = 2, Top = 16, TopLeft = 17, TopRight = 18, Bottom = 32,
                 BottomLeft = 33, BottomRight = 34);

    void Describe(Fields& fields) override;

    /// Pins once more after the screen's size changed, even while disabled, when it pins only once.
    void ScreenSizeChanged();
    void UpdateRectBounds();
    /// In the panel's space; right wins over left and top over bottom.
    Vector3 GetAnchorPoint() const;

private:
    void OnCreate() override;
    void OnEnable() override;
    void OnStart() override;
    void OnUpdate() override;
    void OnDestroy() override;
    void Pin();

    Ref<Panel> _container;
    Side _side = Side::Center;
    bool _runOnlyOnce = true;
    /// Shares of the bounds' size.
    Vector2 _relativeOffset;
    Vector2 _pixelOffset;
    Rect _rect;
    Ref<Canvas> _uiRoot;
    bool _isStarted = false;
};

}  // namespace karvex::ui
