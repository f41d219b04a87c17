/*
 * Starts two endless tween sequences on the store button that run independently of each other: one
 * fades the background, the other slides the shine sideways. Both take their starting values from
 * the widgets as authored, so the layout decides where each begins.
 */
#include "engine/scene/scene_object.h"
#include "engine/tween/tween.h"
#include "engine/widgets/image.h"
#include "engine/widgets/rect_transform.h"

namespace karvex::menus {

/// Makes the store button pulse slowly, and now and then sweeps a shine across it.
class StoreButtonAnimation : public Component {
public:
    // OnStart uses both references without a check, so neither is optional.
    void Describe(Fields& fields) override {
        fields.Required("background", _background);
        fields.Required("shinyFlash", _shinyFlash);
    }

private:
    static constexpr float backgroundDuration = 6;
    static constexpr float backgroundEndValue = 0;
    static constexpr float backgroundDelay = 4;
    static constexpr float shineDelay = 9;
    static constexpr float shineDuration = 1;
    static constexpr float shineEndValue = 280;
    static constexpr int infiniteLoops = -1;

    void OnStart() override {
        const auto setAlpha = [this](float alpha) { _background->SetAlpha(alpha); };
        // One pass fades for 6 seconds and rests for 4. Yoyo plays the next pass backwards, rest
        // first, so the two rests meet at the far end of the fade.
        Sequence(this)
            .Append(tween::FromTo(this, _background->Alpha(), backgroundEndValue, backgroundDuration, setAlpha)
                        .SetEase(Ease::InFlash))
            .AppendInterval(backgroundDelay)
            .SetLoops(infiniteLoops, LoopType::Yoyo);

        // The shine is an image, moved by its rectangle.
        const Ref<RectTransform> shine = _shinyFlash->GetComponent<RectTransform>();
        // Read once, before anything moves. Each step writes y back unchanged.
        const Vector2 start = shine->AnchoredPosition();
        const auto setX = [shine, start](float x) { shine->SetAnchoredPosition({x, start.y}); };
        // Waits 9 seconds, then sweeps for 1. Restart puts the shine back at its start instead of
        // sweeping it back.
        Sequence(this)
            .AppendInterval(shineDelay)
            .Append(tween::FromTo(this, start.x, shineEndValue, shineDuration, setX).SetEase(Ease::OutCubic))
            .SetLoops(infiniteLoops, LoopType::Restart);
    }

    Ref<Image> _background;
    Ref<Image> _shinyFlash;
};

KARVEX_COMPONENT(StoreButtonAnimation);

}  // namespace karvex::menus
