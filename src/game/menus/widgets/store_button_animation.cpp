#include "engine/scene/scene_object.h"
#include "engine/tween/tween.h"
#include "engine/widgets/image.h"
#include "engine/widgets/rect_transform.h"

namespace karvex::menus {

/// Makes the store button pulse slowly, and now and then sweeps a shine across it.
class StoreButtonAnimation : public Component {
public:
    void Describe(Fields& fields) override {
        fields.Required("background", _background);
        fields.Required("shinyFlash", _shinyFlash);
    }

private:
    static constexpr float BackgroundDuration = 6;
    static constexpr float BackgroundEndValue = 0;
    static constexpr float BackgroundDelay = 4;
    static constexpr float ShineDelay = 9;
    static constexpr float ShineDuration = 1;
    static constexpr float ShineEndValue = 280;
    static constexpr int InfiniteLoops = -1;

    void OnStart() override {
        const auto setAlpha = [this](float alpha) { _background->SetAlpha(alpha); };
        // Our eases have no flash family: the fade eases in instead.
        Sequence(this)
            .Append(tween::FromTo(this, _background->Alpha(), BackgroundEndValue, BackgroundDuration, setAlpha)
                        .SetEase(Ease::InQuad))
            .AppendInterval(BackgroundDelay)
            .SetLoops(InfiniteLoops, LoopType::Yoyo);

        const Vector2 start = _shinyFlash->AnchoredPosition();
        const auto setX = [this, start](float x) { _shinyFlash->SetAnchoredPosition({x, start.y}); };
        Sequence(this)
            .AppendInterval(ShineDelay)
            .Append(tween::FromTo(this, start.x, ShineEndValue, ShineDuration, setX).SetEase(Ease::OutCubic))
            .SetLoops(InfiniteLoops, LoopType::Restart);
    }

    Ref<Image> _background;
    Ref<RectTransform> _shinyFlash;
};

KARVEX_COMPONENT(StoreButtonAnimation);

}  // namespace karvex::menus
