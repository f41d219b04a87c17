/*
 * Drives a sliding panel by two flags: Show and Hide set the wanted state, and OnUpdate starts the
 * slide that brings the shown state to it.
 */
#include "game/weapons/screens/info/weapon_attribute_display.h"

#include "engine/tween/tweener.h"
#include "engine/widgets/label.h"

namespace karvex::weapons {

KARVEX_COMPONENT(HCWeaponAttributeDisplay);

void HCWeaponAttributeDisplay::Describe(Fields& fields) {
    fields.Required("_tweener", _tweener);
    fields.Required("_labelTitle", _labelTitle);
    fields.Required("_labelDesc", _labelDesc);
    fields.Method("Show", &HCWeaponAttributeDisplay::Show);
    fields.Method("Hide", &HCWeaponAttributeDisplay::Hide);
}

void HCWeaponAttributeDisplay::Show(const std::string& attribute) {
    _shouldShow = !attribute.empty();
    // The labels keep their old texts, so the panel slides out with them.
    if (!_shouldShow) return;
    _labelTitle->SetKey(attribute + "Title");
    _labelDesc->SetKey(attribute + "Desc");
}

void HCWeaponAttributeDisplay::PlayTweener(bool isShowing) {
    _tweener->Play(isShowing);
    _isShown = isShowing;
}

void HCWeaponAttributeDisplay::OnUpdate() {
    // A Hide and then a Show during one slide in leave the flags equal, so no slide follows.
    if (_shouldShow != _isShown && !_tweener->IsActiveAndEnabled()) PlayTweener(_shouldShow);
}

}  // namespace karvex::weapons
