/*
 * Drives a reticle marker that swaps a red dot and an aim hint for a green dot and a shoot hint
 * while a target is under the aim. The getter components build their helper on first use and
 * return that same one afterwards, either the visible one or a null object that only remembers
 * what it is told.
 */
#include "game/shooting/camera/aim_helper.h"

#include <utility>

#include "engine/tween/tweener.h"

namespace karvex::shooting {

KARVEX_COMPONENT(AimHelperGetter);
KARVEX_COMPONENT(AimHelperNullObjectGetter);

void RestartTweens(const SceneObject& object) {
    for (const Ref<Tweener>& tweener : object.GetComponentsInChildren<Tweener>(true)) tweener->Replay();
}

AimHelper::AimHelper(Ref<SceneObject> aimSceneObject, Ref<SceneObject> redDot, Ref<SceneObject> greenDot,
                     Ref<SceneObject> aimHint, Ref<SceneObject> shootHint)
    : _aimSceneObject(std::move(aimSceneObject)),
      _redDot(std::move(redDot)),
      _greenDot(std::move(greenDot)),
      _aimHint(std::move(aimHint)),
      _shootHint(std::move(shootHint)) {
    // These match the initial false of _lastAimState: a first SetTargetInAim(false) returns early
    // and would not set them. The red dot keeps the state it has in the scene.
    _greenDot->SetActive(false);
    _aimHint->SetActive(true);
    _shootHint->SetActive(false);
}

void AimHelper::SetTargetInAim(bool inAim) {
    // The exchange stores the new state and yields the old one, so repeating the same value
    // returns here and does not restart the pulse.
    if (std::exchange(_lastAimState, inAim) == inAim) return;
    _greenDot->SetActive(inAim);
    _shootHint->SetActive(inAim);
    _redDot->SetActive(!inAim);
    // Hidden or shown, the dot starts its pulse afresh.
    RestartTweens(*_redDot);
    _aimHint->SetActive(!inAim);
}

Vector3 AimHelper::LocalPosition() const {
    return _aimSceneObject->GetTransform().LocalPosition();
}

void AimHelper::SetLocalPosition(Vector3 position) {
    _aimSceneObject->GetTransform().SetLocalPosition(position);
}

void AimHelperGetter::Describe(Fields& fields) {
    fields.Required("aimSceneObject", _aimSceneObject);
    fields.Required("redDot", _redDot);
    fields.Required("greenDot", _greenDot);
    fields.Required("aimHint", _aimHint);
    fields.Required("shootHint", _shootHint);
}

IAimHelper& AimHelperGetter::AimHelper() {
    // Built on demand rather than at construction, because the references it copies are filled in
    // through Describe.
    if (!_aimHelper) _aimHelper.emplace(_aimSceneObject, _redDot, _greenDot, _aimHint, _shootHint);
    return *_aimHelper;
}

IAimHelper& AimHelperNullObjectGetter::AimHelper() {
    if (!_aimHelper) _aimHelper.emplace();
    return *_aimHelper;
}

}  // namespace karvex::shooting
