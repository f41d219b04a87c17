#include "game/weapons/views/rifle_view_preset.h"

#include "engine/scene/scene_object.h"

namespace karvex::weapons {

KARVEX_COMPONENT(RifleViewPreset);

void RifleViewPreset::Describe(Fields& fields) {
    fields.Required("_baseView", _baseView);
    fields.Required("_scopeView", _scopeView);
    fields.Required("_bodyView", _bodyView);
    fields.Required("_muzzleView", _muzzleView);
    fields.Required("_clipView", _clipView);
    fields.Required("_gripView", _gripView);
    fields.Required("_ammoView", _ammoView);
}

Ref<Transform> RifleViewPreset::ViewOf(std::string_view partName) const {
    if (partName == "Scope") return _scopeView;
    if (partName == "Body") return _bodyView;
    if (partName == "Muzzle" || partName == "Silencer") return _muzzleView;
    if (partName == "Clip") return _clipView;
    if (partName == "Grip") return _gripView;
    if (partName == "Ammo") return _ammoView;
    return nullptr;
}

void RifleViewPreset::ShowOnly(const Ref<Transform>& view) const {
    for (const Ref<Transform>& point :
         {_baseView, _scopeView, _bodyView, _muzzleView, _clipView, _gripView, _ammoView}) {
        point->GetSceneObject().SetActive(point == view);
    }
}

}  // namespace karvex::weapons
