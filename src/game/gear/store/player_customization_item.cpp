#include "game/gear/store/player_customization_item.h"

#include "engine/scene/scene_object.h"
#include "engine/widgets/image.h"

namespace karvex::gear {

KARVEX_COMPONENT(UIPlayerCustomizationItem);

namespace {

void SetActive(const Ref<SceneObject>& object, bool active) {
    if (object) object->SetActive(active);
}

bool Shows(const Ref<SceneObject>& object) {
    return object && object->ActiveInHierarchy();
}

}  // namespace

void UIPlayerCustomizationItem::Describe(Fields& fields) {
    fields.Required("_texture", _texture);
    fields("_emptyParent", _emptyParent);
    fields("_lockedParent", _lockedParent);
    fields("_nonEmptyParent", _nonEmptyParent);
    fields("_onClickItem", _onClickItem);
    fields("_onClickLockedItem", _onClickLockedItem);
    fields.Method("OnClick", &UIPlayerCustomizationItem::OnClick);
}

void UIPlayerCustomizationItem::SetDelegates(std::function<void()> onClickItem,
                                             std::function<void()> onClickLockedItem) {
    OnClickItem.Clear();
    OnClickLockedItem.Clear();
    if (onClickItem) OnClickItem.Subscribe(this, std::move(onClickItem));
    if (onClickLockedItem) OnClickLockedItem.Subscribe(this, std::move(onClickLockedItem));
}

void UIPlayerCustomizationItem::OnClick() {
    if (Shows(_emptyParent)) {
        _onClickItem.Invoke(*this);
        OnClickItem();
    } else if (Shows(_lockedParent)) {
        _onClickLockedItem.Invoke(*this);
        OnClickLockedItem();
    }
}

void UIPlayerCustomizationItem::DisableItems() {
    SetActive(_emptyParent, false);
    SetActive(_lockedParent, false);
    SetActive(_nonEmptyParent, false);
}

void UIPlayerCustomizationItem::SetEmpty() {
    DisableItems();
    SetActive(_emptyParent, true);
}

void UIPlayerCustomizationItem::SetLocked() {
    DisableItems();
    SetActive(_lockedParent, true);
}

void UIPlayerCustomizationItem::SetNotEmpty(const Ref<Texture>& texture, Color color) {
    DisableItems();
    SetActive(_nonEmptyParent, true);
    _texture->SetTexture(texture);
    _texture->SetColor(color);
}

}  // namespace karvex::gear
