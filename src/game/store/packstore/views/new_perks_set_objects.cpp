/*
 * Reads one remote flag at creation and activates one of two scene objects by it.
 */
#include "game/store/packstore/views/new_perks_set_objects.h"

#include "engine/scene/scene_object.h"
#include "game/subscriptions/state/subscription_configs.h"

namespace karvex::store {

KARVEX_COMPONENT(NewPerksSetObjects);

void NewPerksSetObjects::Describe(Fields& fields) {
    Component::Describe(fields);
    fields("revampedUIObject", _revampedUIObject);
    fields("newPerksUIObject", _newPerksUIObject);
}

void NewPerksSetObjects::OnCreate() {
    const bool newPerks = subscriptions::SubscriptionPerksRemoteConfig::Get().NewPerksEnabled();
    // Opposite values keep the two looks exclusive; a later flag change does not reach an existing
    // card.
    _newPerksUIObject->SetActive(newPerks);
    _revampedUIObject->SetActive(!newPerks);
}

}  // namespace karvex::store
