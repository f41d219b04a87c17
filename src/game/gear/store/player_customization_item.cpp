/*
 * Shows a slot in one of three states by switching three parent objects, and turns a tap into the
 * calls that fit the state. The state is not stored: the setters clear all three parents through
 * DisableItems and light one, and OnClick reads the state back from which parent is active.
 */
#include "game/gear/store/player_customization_item.h"

#include "engine/scene/scene_object.h"
#include "engine/widgets/image.h"

namespace karvex::gear {

KARVEX_COMPONENT(UIPlayerCustomizationItem);

void UIPlayerCustomizationItem::Describe(Fields& fields) {
    fields.Required("_texture", _texture);
    fields.Required("_emptyParent", _emptyParent);
    fields.Required("_lockedParent", _lockedParent);
    fields.Required("_nonEmptyParent", _nonEmptyParent);
    fields("_onClickItem", _onClickItem);
    fields("_onClickLockedItem", _onClickLockedItem);
    fields.Method("OnClick", &UIPlayerCustomizationItem::OnClick);
}

void UIPlayerCustomizationItem::SetDelegates(std::function<void()> onClickItem,
                                             std::function<void()> onClickLockedItem) {
    // Both signals are cleared even when an action is empty, so passing two empty actions leaves
    // no code listening.
    OnClickItem.Clear();
    OnClickLockedItem.Clear();
    if (onClickItem) OnClickItem.Subscribe(this, std::move(onClickItem));
    if (onClickLockedItem) OnClickLockedItem.Subscribe(this, std::move(onClickLockedItem));
}

void UIPlayerCustomizationItem::OnClick() {
    // Activity in the hierarchy counts, so a tap under an inactive ancestor raises nothing. The
    // else keeps one tap to one pair of calls, even if a handler locks the slot meanwhile.
    if (_emptyParent->ActiveInHierarchy()) {
        _onClickItem.Invoke(*this);
        OnClickItem();
    } else if (_lockedParent->ActiveInHierarchy()) {
        _onClickLockedItem.Invoke(*this);
        OnClickLockedItem();
    }
}

void UIPlayerCustomizationItem::DisableItems() {
    _emptyParent->SetActive(false);
    _lockedParent->SetActive(false);
    _nonEmptyParent->SetActive(false);
}

void UIPlayerCustomizationItem::SetEmpty() {
    DisableItems();
    _emptyParent->SetActive(true);
}

void UIPlayerCustomizationItem::SetLocked() {
    DisableItems();
    _lockedParent->SetActive(true);
}

void UIPlayerCustomizationItem::SetNotEmpty(const Ref<Texture>& texture, Color color) {
    DisableItems();
    _nonEmptyParent->SetActive(true);
    _texture->SetTexture(texture);
    _texture->SetColor(color);
}

}  // namespace karvex::gear
