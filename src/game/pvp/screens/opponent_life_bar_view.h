#pragma once

#include "engine/scene/component.h"
#include "engine/tween/tween.h"

namespace karvex {
class CanvasGroup;
class Image;
}  // namespace karvex

namespace karvex::pvp {

/// An opponent's life as a bar over him: the slider's fill, and the whole bar faded in or out.
class OpponentLifeBarView : public Component {
public:
    static constexpr float FadeSeconds = 0.4F;

    void Describe(Fields& fields) override;

    /// 0 to 1.
    void UpdateValue(float ratio);
    /// At once, or faded over `FadeSeconds`.
    void UpdateAlpha(float alpha, bool immediate);

    float Value() const;
    float Alpha() const;

private:
    Ref<Image> _lifeSlider;
    Ref<CanvasGroup> _canvasGroup;
    Tween _fade;
};

}  // namespace karvex::pvp
