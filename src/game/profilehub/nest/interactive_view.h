#pragma once

#include <functional>

#include "engine/scene/component.h"

namespace karvex {
class Button;
class Image;
}  // namespace karvex

namespace karvex::profilehub {

/// The base of the Nest's clickable cards: a press of its button calls one callback with the card's object, and a
/// marker above its background says that it can be pressed. It lives with the Nest, whose cards are its only users.
class DezivesNestInteractiveView : public Component {
public:
    using ClickCallback = std::function<void(SceneObject&)>;

    DezivesNestInteractiveView();
    void Describe(Fields& fields) override;

    void SetClickCallback(ClickCallback onClicked);
    /// Whatever is given, the callback becomes the empty one.
    void RemoveCallback(const ClickCallback& onClicked = {});
    const Ref<Image>& GetWidget() const { return _containerSprite; }
    void OnClicked();

protected:
    /// Wires the button and refreshes the marker; a card that overrides it calls it.
    void OnStart() override;
    virtual void OnViewClicked() {}

private:
    void RefreshMarker();

    Ref<Image> _containerSprite;
    Ref<Image> _interactivitySprite;
    /// A card may have no button: it is never pressed, but its marker is still refreshed.
    Ref<Button> _button;
    ClickCallback _onButtonClicked;

    /// How far above its background the marker is drawn.
    static constexpr int MarkerDepthAboveContainer = 10;
};

}  // namespace karvex::profilehub
