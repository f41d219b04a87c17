#include "game/shooting/camera/aim_helper.h"

#include <utility>

#include "engine/tween/tweener.h"

namespace karvex::shooting {

KARVEX_COMPONENT(AimHelperGetter);
KARVEX_COMPONENT(AimHelperNullObjectGetter);

void RestartTweens(const SceneObject& object) {
    for (const Ref<Tweener>& tweener : object.GetComponentsInChildren<Tweener>(true)) tweener->Replay();
}

AimHelper::AimHelper(Parts parts) : _parts(std::move(parts)) {
    _parts.greenDot->SetActive(false);
    _parts.aimHint->SetActive(true);
    _parts.shootHint->SetActive(false);
}

void AimHelper::SetTargetInAim(bool inAim) {
    if (std::exchange(_lastAimState, inAim) == inAim) return;
    _parts.greenDot->SetActive(inAim);
    _parts.shootHint->SetActive(inAim);
    _parts.redDot->SetActive(!inAim);
    // Hidden or shown, the dot starts its pulse afresh.
    RestartTweens(*_parts.redDot);
    _parts.aimHint->SetActive(!inAim);
}

Vector3 AimHelper::LocalPosition() const {
    return _parts.aimSceneObject->GetTransform().LocalPosition();
}

void AimHelper::SetLocalPosition(Vector3 position) {
    _parts.aimSceneObject->GetTransform().SetLocalPosition(position);
}

void AimHelperGetter::Describe(Fields& fields) {
    fields.Required("aimSceneObject", _parts.aimSceneObject);
    fields.Required("redDot", _parts.redDot);
    fields.Required("greenDot", _parts.greenDot);
    fields.Required("aimHint", _parts.aimHint);
    fields.Required("shootHint", _parts.shootHint);
}

IAimHelper& AimHelperGetter::AimHelper() {
    if (!_aimHelper) _aimHelper.emplace(_parts);
    return *_aimHelper;
}

IAimHelper& AimHelperNullObjectGetter::AimHelper() {
    if (!_aimHelper) _aimHelper.emplace();
    return *_aimHelper;
}

}  // namespace karvex::shooting
