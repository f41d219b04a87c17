/*
 * Lets mission scripts and level events change objects: give them another parent, swap their
 * materials, or run a list of actions when a collider enters. One component waits for a level
 * event from its creation to its destruction, another picks its materials once as it is created,
 * and the rest act when called or touched.
 */
#include "game/world/actions/action_components.h"

#include "base/strings.h"
#include "engine/physics/collider.h"
#include "engine/render/renderer.h"
#include "framework/core/random/random_generator.h"
#include "game/world/current_mission.h"

namespace karvex::world {

KARVEX_COMPONENT(Reparent);
KARVEX_COMPONENT(ChangeMaterialOnAction);
KARVEX_COMPONENT(RandomMaterialChooser);
KARVEX_COMPONENT(ActionOnTriggerEnter);
KARVEX_COMPONENT(DecelerateOnRetry);

void Reparent::Describe(Fields& fields) {
    // A script's CallMethod element finds these by the text given here, so renaming one breaks the
    // content that calls it.
    fields.Method("ChangeParent", &Reparent::ChangeParent);
    fields.Method("ReParent", &Reparent::ReParent);
    fields.Method("UnParent", &Reparent::UnParent);
}

void ChangeMaterialOnAction::Describe(Fields& fields) {
    fields("_triggerEvent", _triggerEvent);
    fields("_material", _material);
}

void ChangeMaterialOnAction::OnCreate() {
    level::EventManager::Listen(this, &ChangeMaterialOnAction::HandleNotifEvent);
}

void ChangeMaterialOnAction::OnDestroy() {
    // The event manager may already be gone, and then there is nothing to unsubscribe from.
    if (const Ref<level::EventManager> bus = level::EventManager::Instance())
        bus->NotifEvent.Unsubscribe(this, &ChangeMaterialOnAction::HandleNotifEvent);
}

void ChangeMaterialOnAction::HandleNotifEvent(const level::Event& event) {
    // The subscription lasts while the component is switched off, so the handler itself has to
    // ignore events then.
    if (IsActiveAndEnabled() && _triggerEvent.VerifyTo(event)) GetComponent<Renderer>()->SetSharedMaterial(_material);
}

void RandomMaterialChooser::Describe(Fields& fields) {
    fields("_materialList", _materialList);
}

void RandomMaterialChooser::OnCreate() {
    const std::vector<Ref<Renderer>> renderers = GetComponentsInChildren<Renderer>();
    if (renderers.empty()) return;

    _materialToChange = renderers.front()->SharedMaterials();
    for (const Ref<Material>& slot : _materialToChange) {
        std::vector<Ref<Material>> candidates = _materialList;
        // An empty slot, or an empty entry of the list, matches nothing.
        std::erase_if(candidates, [&](const Ref<Material>& other) {
            // The candidate's name must contain the slot's, not the reverse: a slot "Cloth"
            // accepts "Cloth_Red", but a slot "Cloth_Red" does not accept "Cloth".
            return !slot || !other || !Contains(other->Name(), slot->Name());
        });
        // Exactly one entry is added per slot, which keeps the new list in the slots' order; a
        // slot without candidates keeps its material.
        _newMaterialList.push_back(
            candidates.empty() ? slot : core::RandomUtils::Sample(candidates, CurrentMission::Random()));
    }
    for (const Ref<Renderer>& renderer : renderers) renderer->SetSharedMaterials(_newMaterialList);
}

void ActionOnTriggerEnter::Describe(Fields& fields) {
    fields("_otherObjectTag", _otherObjectTag);
    fields("_action", _action);
    fields("_once", _once);
}

void ActionOnTriggerEnter::OnTriggerEnter(Collider& other) {
    // The tag is tested first, so an object with another tag does not use up the single run.
    if (!other.CompareTag(_otherObjectTag) || (_once && _triggered)) return;
    _action.PerformAction(GetSceneObject());
    _triggered = true;
}

}  // namespace karvex::world
