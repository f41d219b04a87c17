/*
 * Picks a weapon model's view point by part name, and switches the points' objects so that no more
 * than the chosen one is active.
 */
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

// The match is exact and case-sensitive, so "scope" gives null where "Scope" gives a point.
Ref<Transform> RifleViewPreset::ViewOf(std::string_view partName) const {
    if (partName == "Body") return BodyView();
    if (partName == "Grip") return GripView();
    if (partName == "Scope") return ScopeView();
    if (partName == "Clip") return ClipView();
    if (partName == "Ammo") return AmmoView();
    if (partName == "Muzzle" || partName == "Silencer") return MuzzleView();
    return nullptr;
}

// A view that is not one of the seven, null included, deactivates them all. Each point is
// dereferenced unchecked, so all must be set.
void RifleViewPreset::ShowOnly(const Ref<Transform>& view) const {
    for (const Ref<Transform>& point :
         {_baseView, _scopeView, _bodyView, _muzzleView, _clipView, _gripView, _ammoView}) {
        point->GetSceneObject().SetActive(point == view);
    }
}

}  // namespace karvex::weapons
