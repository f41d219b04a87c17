#pragma once

#include <vector>

#include "base/enum.h"
#include "engine/math/vector.h"
#include "engine/scene/component.h"
#include "engine/widgets/layout/insets.h"

namespace karvex {
class RectTransform;
}

namespace karvex::store::view {

/// How an aspect-ratio fitter shapes its rectangle.
KARVEX_ENUM(AspectMode, None = 0, WidthControlsHeight = 1, HeightControlsWidth = 2, FitInParent = 3,
            EnvelopeParent = 4);

/// Where a card's widget goes for views whose height over width lies in `aspectRatioMinMax` (above its minimum, up to
/// its maximum): the placement of `rectTransformAnchor` to copy, the text's alignment, and the aspect mode for a
/// fitter.
struct ComponentsBasedAspectRatio {
    Ref<RectTransform> rectTransformAnchor;
    Alignment textAnchor;
    Vector2 aspectRatioMinMax;
    AspectMode aspectMode = AspectMode::None;

    void Describe(Fields& fields);
    bool Holds(float aspectRatio) const {
        return aspectRatioMinMax.x < aspectRatio && aspectRatio <= aspectRatioMinMax.y;
    }
};

namespace ComponentsBasedAspectRatioSelector {
/// The first entry whose range holds the ratio; null when none does.
const ComponentsBasedAspectRatio* Select(const std::vector<ComponentsBasedAspectRatio>& list, float aspectRatio);
}  // namespace ComponentsBasedAspectRatioSelector

/// Keeps its rectangle at a width over height in the space its anchors give: inside it or covering it, or with that
/// space's width or height and the other side following.
class AspectRatioFitter : public Component {
public:
    void Describe(Fields& fields) override;

    AspectMode GetAspectMode() const { return _aspectMode; }
    void SetAspectMode(AspectMode mode);
    float AspectRatio() const { return _aspectRatio; }
    void SetAspectRatio(float aspectRatio);

protected:
    void OnEnable() override { Apply(); }

private:
    void Apply();

    AspectMode _aspectMode = AspectMode::None;
    float _aspectRatio = 1;
};

}  // namespace karvex::store::view
