#pragma once

#include <string>

#include "engine/math/color.h"
#include "engine/scene/component.h"

namespace karvex {
class AnimationClip;
class ClipPlayer;
class Image;
class Widget;
}  // namespace karvex

namespace karvex::core {

/// The full-screen layer that fades to black and back in real time, and stops touches while the screen is dark.
/// Its template is "ScreenOverlay".
class ScreenOverlay : public Component {
public:
    void Describe(Fields& fields) override;

    RoutineHandle FadeToBlack(float delay = 0);
    /// Touches pass at once.
    RoutineHandle FadeFromBlack(float delay = 0);
    bool IsFading() const { return _isFading; }

    /// Get and Set rather than a getter of the type's name, which would hide the colour type inside the class.
    Color GetColor() const;
    /// A clear overlay is not drawn.
    void SetColor(Color color);
    void SetInputBlockerEnabled(bool enabled);

private:
    void OnCreate() override;
    /// The image is sized to the whole screen when the overlay first runs.
    void OnStart() override;

    Routine PlayMonitor(std::string name, float delay);

    Ref<AnimationClip> _fadeToBlackClip;
    Ref<AnimationClip> _fadeFromBlackClip;
    /// Catches touches while it is enabled. Widgets and scene objects here share one hit test, so a widget of its own
    /// does what a blocking camera with a collider would have to do elsewhere.
    Ref<Widget> _inputBlocker;
    Ref<ClipPlayer> _animation;
    /// An image without a texture draws its colour plainly, so the overlay needs no texture of its own.
    Ref<Image> _texture;
    /// The overlay's colour as its fade clips see it: this engine's clips animate a described field of a component
    /// through its setter ("color" through SetColor), not a property of another component such as the image's own
    /// colour, so the overlay carries the colour that the clips drive. Applied once it is created, so that the image
    /// starts drawn or not by that colour's alpha as it is after every change.
    Color _color = Color::Clear;
    bool _isFading = false;
};

}  // namespace karvex::core
