#pragma once

#include "base/ref.h"
#include "engine/scene/component.h"

namespace karvex {
class RectTransform;
}

namespace karvex::home {

/// Keeps the two sides of the top bar apart on a narrow screen: when both at their own widths and the gap between
/// them do not fit, they shrink alike, each towards its own corner, until they do.
class TopBarSidesFit final : public Component {
public:
    void Describe(Fields& fields) override;

    /// The scale that both sides have now; 1 while they fit.
    float Scale() const { return _scale; }

protected:
    void OnLateUpdate() override;

private:
    Ref<RectTransform> _left;
    Ref<RectTransform> _right;
    float _gap = 16;
    float _scale = 1;
};

}  // namespace karvex::home
