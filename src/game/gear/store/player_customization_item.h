#pragma once

#include <functional>

#include "base/signal.h"
#include "engine/math/color.h"
#include "engine/scene/component.h"
#include "engine/widgets/handlers.h"

namespace karvex {
class Image;
class Texture;
}  // namespace karvex

namespace karvex::gear {

/// A boost slot of the arena window: empty (a tap raises the item click), locked (a tap raises the locked click) or
/// filled with the boost's picture (a tap does nothing).
class UIPlayerCustomizationItem : public Component {
public:
    /// What code listens with; the calls configured on the object ("_onClickItem", "_onClickLockedItem") run first.
    Signal<> OnClickItem;
    Signal<> OnClickLockedItem;

    void Describe(Fields& fields) override;

    /// Replaces whatever code listened to either tap; an empty action is left out. The calls configured on the object
    /// are part of its template, not listeners that code added, so they stay.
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
    Handlers _onClickItem;
    Handlers _onClickLockedItem;
};

}  // namespace karvex::gear
