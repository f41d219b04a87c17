#pragma once

#include <functional>

#include "base/signal.h"
#include "engine/math/color.h"
#include "engine/scene/component.h"

namespace karvex {
class Image;
class Texture;
}  // namespace karvex

namespace karvex::gear {

/// A boost slot of the arena window: empty (a tap offers a boost), locked (a tap says why) or filled with the boost's
/// picture (a tap does nothing).
class UIPlayerCustomizationItem : public Component {
public:
    Signal<> OnClickItem;
    Signal<> OnClickLockedItem;

    void Describe(Fields& fields) override;

    /// Replaces whatever listened to either tap; an empty action is left out.
    void SetDelegates(std::function<void()> onClickItem, std::function<void()> onClickLockedItem);
    /// The slot's button.
    void OnClick();
    void SetEmpty();
    void SetLocked();
    void SetNotEmpty(const Ref<Texture>& texture, Color color);
    void DisableItems();

private:
    Ref<Image> _texture;
    Ref<SceneObject> _emptyParent;
    Ref<SceneObject> _lockedParent;
    Ref<SceneObject> _nonEmptyParent;
};

}  // namespace karvex::gear
