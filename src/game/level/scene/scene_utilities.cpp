#include "game/level/scene/scene_utilities.h"

#include "engine/physics/collider.h"
#include "engine/widgets/canvas.h"
#include "framework/core/scene/follow_transform.h"
#include "game/app/app.h"
#include "game/campaign/model/level_data.h"
#include "game/graphics/quality/karvex_quality_settings.h"
#include "game/graphics/rendering/material_tools.h"
#include "game/level/controller/level_controller.h"
#include "game/profile/profile.h"
#include "game/shooting/impacts/hitable.h"
#include "game/weapons/model/weapon_data.h"
#include "game/world/people/person.h"

namespace karvex::level {

KARVEX_COMPONENT(MissionLoader);
KARVEX_COMPONENT(AutomatorSequence);
KARVEX_COMPONENT(HideOnRetry);
KARVEX_COMPONENT(InstantiateUIObject);
KARVEX_COMPONENT(RetargetFollowInHierarchy);
KARVEX_COMPONENT(TimedDestroy);
KARVEX_COMPONENT(DisableColliderOnProgressMissions);

void MissionLoader::Describe(Fields& fields) {
    fields("_detailSceneName", _detailSceneName);
}

Ref<campaign::LevelData> MissionLoader::LevelData() {
    return LevelController::Data();
}

Routine MissionLoader::LoadMission() {
    const Ref<campaign::LevelData> level = LevelData();
    // A city's scene opened by itself, with no level chosen, has no mission to add. A mission's scene that is already
    // running loaded this city itself, and must not be added a second time.
    if (!level || LevelController::Instance()) co_return;
    // A city without a detail scene of its own names none.
    if (!_detailSceneName.empty() && App::Quality().CurrentQualityDescriptor().LoadCityDetails()) {
        co_await App::LoadSceneAdditiveAsync(_detailSceneName);
    }
    co_await App::LoadSceneAdditiveAsync(level->SceneName());
    const auto holders = FindObjectsOfType<graphics::LightmapToTemplate>();
    const auto replacer = FindObjectOfType<graphics::MaterialReplacer>();
    if (replacer && !holders.empty()) replacer->ReplaceSceneMaterialData(holders);
}

void AutomatorSequence::SequenceElement::Describe(Fields& fields) {
    fields("_targetPerson", _targetPerson);
    fields("_forceDoublekill", _forceDoublekill);
    fields("_targetHitable", _targetHitable);
    fields("_targetGenericSceneObject", _targetGenericSceneObject);
    fields("_waitTime", _waitTime);
}

void AutomatorSequence::Describe(Fields& fields) {
    fields("_sequence", _sequence);
}

void AutomatorSequence::OnCreate() {
    for (const SequenceElement& element : _sequence) {
        if (element._targetPerson) element._targetPerson->SetAsTarget();
    }
}

void HideOnRetry::Describe(Fields& fields) {
    fields("_retriesToHide", _retriesToHide);
}

void HideOnRetry::OnStart() {
    const Ref<campaign::LevelData> level = LevelController::Data();
    // A scene played without a level of the campaign has no fails to count, and its object stays.
    if (!level || level->NumberOfRecentFails() < _retriesToHide) return;
    const Ref<weapons::WeaponData> weapon = App::User().SelectedWeapon();
    // The level answers true when the weapon falls short of what it recommends.
    if (weapon && level->HasRecommendedWeaponParams(weapon->UpgradedParams())) Destroy(GetSceneObject());
}

void InstantiateUIObject::Describe(Fields& fields) {
    fields("_triggerEvent", _triggerEvent);
    fields.Required("_template", _template);
}

void InstantiateUIObject::OnCreate() {
    EventManager::Listen(this, &InstantiateUIObject::HandleNotifEvent);
}

void InstantiateUIObject::OnDestroy() {
    if (const Ref<EventManager> bus = EventManager::Instance())
        bus->NotifEvent.Unsubscribe(this, &InstantiateUIObject::HandleNotifEvent);
}

void InstantiateUIObject::HandleNotifEvent(const Event& event) {
    if (!IsActiveAndEnabled() || !_triggerEvent.VerifyTo(event)) return;
    // The first root of the interface named "UI Root"; an object of that name inside some interface is not one.
    for (const Ref<Canvas>& canvas : FindObjectsOfType<Canvas>()) {
        if (!canvas->IsRoot() || canvas->GetSceneObject().Name() != "UI Root") continue;
        const SceneObject& root = canvas->GetSceneObject();
        Instantiate(_template, root.GetTransform())->SetLayerRecursively(root.Layer());
        break;
    }
    if (const Ref<EventManager> bus = EventManager::Instance())
        bus->NotifEvent.Unsubscribe(this, &InstantiateUIObject::HandleNotifEvent);
}

void RetargetFollowInHierarchy::Describe(Fields& fields) {
    fields("sceneObjectName", _sceneObjectName);
    fields.Required("hierarchy", _hierarchy);
    fields.Method("Retarget", &RetargetFollowInHierarchy::Retarget);
}

void RetargetFollowInHierarchy::Retarget() {
    GetComponent<core::FollowTransform>()->SetSource(_hierarchy->Find(_sceneObjectName));
}

void TimedDestroy::Describe(Fields& fields) {
    fields("_time", _time);
    fields("_deactivate", _deactivate);
}

Routine TimedDestroy::Timer() {
    co_await Seconds(_time);
    if (_deactivate) {
        GetSceneObject().SetActive(false);
    } else {
        Destroy(GetSceneObject());
    }
}

void DisableColliderOnProgressMissions::OnStart() {
    // A scene opened away from a campaign level is no progress mission.
    const Ref<campaign::LevelData> level = LevelController::Data();
    if (level && level->IsProgressLevel()) GetComponent<Collider>()->SetEnabled(false);
}

}  // namespace karvex::level
