/*
 * Dresses a person in gear, paints boosts onto it and plays the reaction to a hit. SetEquipments
 * records the items on the slots, adds up their shield layers and hands the chosen model templates
 * to OnEquipmentsSet, where a subclass builds the models. ApplyPattern and ApplyDecal work on
 * renderers found beneath the slot objects, so they have an effect only once models are there.
 * ClearEquipments removes those models again but leaves the recorded items and the shield counts
 * alone.
 */
#include "game/gear/gear_person.h"

#include "engine/animation/animator.h"
#include "engine/audio/audio_source.h"
#include "engine/math/random.h"
#include "engine/physics/collider.h"
#include "engine/render/renderer.h"
#include "engine/routines/waits.h"
#include "game/gear/gear_data.h"
#include "game/gear/temporary_boost_applier.h"
#include "game/gear/temporary_boost_data.h"
#include "game/level/controller/level_controller.h"
#include "game/shooting/player/character_shooter.h"
#include "game/world/people/person_model.h"

namespace karvex::gear {

KARVEX_COMPONENT(GearPerson);

// The worn item is not described, because SetEquipments supplies it while the game runs.
void GearPerson::EquipmentSlot::Describe(Fields& fields) {
    fields("_gearSlot", _gearSlot);
    fields("_gearObject", _gearObject);
    fields("_collider", _collider);
}

void GearPerson::GearPersonCollider::Describe(Fields& fields) {
    fields("_point", _point);
    fields("_collider", _collider);
}

void GearPerson::Describe(Fields& fields) {
    Person::Describe(fields);
    fields("_gearHitSound", _gearHitSound);
    fields("_slots", _slots);
    fields("_gearPersonColliders", _gearPersonColliders);
    fields("_headShieldLayers", _headShieldLayers);
    fields("_bodyShieldLayers", _bodyShieldLayers);
}

void GearPerson::PreAwake() {
    Person::PreAwake();
    const Ref<level::LevelController> level = level::LevelController::Instance();
    // The sound plays from the level's source, not one of the person's own. Without a level this
    // stays null, which DamageFeedBack allows for.
    _audioSource = level ? level->GetComponent<AudioSource>() : nullptr;
}

Ref<world::PersonModel> GearPerson::CreateModel() {
    return GetComponentInChildren<world::PersonModel>(true);
}

void GearPerson::InitAnimation() {
    _animator = GetComponentInChildren<Animator>(true);
    // A person may be drawn without an animator, as the hit reaction allows: there is then nothing to set up.
    if (!_animator) return;
    _animator->SetFloat("RandomNumber", Random::Value());
    // Without a bundle controller the animator keeps the one it already has.
    if (_bundlesController) _animator->SetController(_bundlesController);
}

// The face is read before the main loop because every template depends on its ethnicity, and the
// map's slot order puts head, eyes and jaw (0 to 2) ahead of the face (3). With no face item,
// Caucasian is used.
void GearPerson::SetEquipments(PvpCharacter characterType, const std::map<GearSlot, Ref<GearData>>& equipmentsDict) {
    GearEthnicity ethnicity = GearEthnicity::Caucasian;
    if (const auto face = equipmentsDict.find(GearSlot::Face); face != equipmentsDict.end() && face->second) {
        ethnicity = face->second->Ethnicity();
    }
    TemplatesBySlot templates;
    for (const auto& [slot, item] : equipmentsDict) {
        // The spawn fills the map from the match's data; a slot whose id did not resolve arrives empty.
        if (!item) continue;
        // The search goes on after a match, so every equipment slot of this kind gets the item,
        // while templates holds one entry for the kind.
        for (EquipmentSlot& equipment : _slots) {
            if (equipment._gearSlot != slot) continue;
            const Ref<SceneObject> model = item->GetTemplate(ethnicity, characterType);
            // An item with no model for this ethnicity and character is passed over, and the slot
            // keeps whatever item it had before.
            if (!model) continue;
            equipment._gearData = item;
            templates[slot] = {model, item};
        }
    }
    // This has to follow the loop, since the shield layers are read from the items just recorded.
    // The subclass is called last and so finds both the items and the counts in place.
    SetEquipmentColliders();
    OnEquipmentsSet(characterType, templates);
}

// Returns null if the person has no such slot. The pointer leads into _slots and holds only while
// that vector is not resized.
const GearPerson::EquipmentSlot* GearPerson::FirstSlot(GearSlot slot) const {
    for (const EquipmentSlot& equipment : _slots) {
        if (equipment._gearSlot == slot) return &equipment;
    }
    return nullptr;
}

void GearPerson::SetEquipmentColliders() {
    // The game has no editor tools, so this always runs as in play.
    _bulletProofColliders.clear();
    const EquipmentSlot* helmet = FirstSlot(GearSlot::HeadTop);
    const EquipmentSlot* armour = FirstSlot(GearSlot::BodyArmor);
    SetHelmetAndBodyShields(helmet ? helmet->_gearData.Get() : nullptr, armour ? armour->_gearData.Get() : nullptr);
}

// Adds to the counts instead of setting them, so layers given by the person's own data remain. A
// further call adds the items' layers once more. A null item adds nothing.
void GearPerson::SetHelmetAndBodyShields(const GearData* helmet, const GearData* bodyArmor) {
    if (helmet) _headShieldLayers += helmet->ShieldLayers();
    if (bodyArmor) _bodyShieldLayers += bodyArmor->ShieldLayers();
}

bool GearPerson::IsColliderBulletProof(const Collider* collider) const {
    return collider && std::ranges::any_of(_bulletProofColliders, [collider](const GearPersonCollider& entry) {
               return entry._collider.Get() == collider;
           });
}

// The first entry whose flags include the helmet point decides; later ones are not looked at. The
// test is on the bit, not on equality, because one entry may cover several points.
bool GearPerson::IsHelmetCollider(const Collider* collider) const {
    for (const GearPersonCollider& entry : _gearPersonColliders) {
        if ((entry._point & static_cast<int>(GearBulletProofPoints::Helmet)) == 0) continue;
        return entry._collider && entry._collider.Get() == collider;
    }
    return false;
}

bool GearPerson::TakeDamages(double damage, bool headshot, bool isExplosion) {
    const Ref<level::LevelController> level = level::LevelController::Instance();
    const Ref<shooting::CharacterShooter> shooter = level ? level->Player() : nullptr;
    if (shooter) {
        for (const shooting::HitInfo& hit : shooter->LastHits()) {
            // The person of a hit is tested only for being set; it is the collider comparison
            // below that ties a hit to this person.
            if (!hit.person) continue;
            for (const GearPersonCollider& entry : _gearPersonColliders) {
                if (entry._collider.Get() != hit.collider.Get() || !IsColliderBulletProof(entry._collider.Get()))
                    continue;
                if (IsHelmetCollider(entry._collider.Get())) {
                    --_headShieldLayers;
                } else {
                    --_bodyShieldLayers;
                }
                if (_headShieldLayers < 0 || _bodyShieldLayers < 0) {
                    return Person::TakeDamages(damage, headshot, isExplosion);
                }
                return false;
            }
        }
    }
    return Person::TakeDamages(damage, headshot, isExplosion);
}

// A dead person gives no reaction at all. A missing transform, or one without the Head tag, plays
// the body reaction. IsAlive is not asked again after the wait, so a started reaction that runs to
// its end sends both messages.
Routine GearPerson::DamageFeedBack(Vector3, Vector3, Ref<Transform> hitTransform) {
    if (!IsAlive()) co_return;
    if (_animator) _animator->SetTrigger(hitTransform && hitTransform->CompareTag("Head") ? "HitHead" : "HitBody");
    if (_audioSource) core::AudioSourceExtensions::PlayOneShot(*_audioSource, _gearHitSound);
    SendMessage("DamageHit");
    co_await Seconds(_hitReactionTime);
    SendMessage("DamageHitEnded");
}

void GearPerson::EachRenderer(std::initializer_list<GearSlot> slots,
                              const std::function<void(Renderer&, const EquipmentSlot&)>& apply) const {
    for (const GearSlot slot : slots) {
        const EquipmentSlot* equipment = FirstSlot(slot);
        // Ends the whole walk, not just this step: for a person without a torso slot, ApplyPattern
        // leaves legs and body armour unpainted too.
        if (!equipment) return;
        // The slot object itself must be set; only the renderer beneath it may be absent.
        if (const Ref<Renderer> renderer = equipment->_gearObject->GetComponentInChildren<Renderer>(true)) {
            apply(*renderer, *equipment);
        }
    }
}

void GearPerson::ApplyPattern(const PatternData* data) {
    if (!data) return;
    EachRenderer({GearSlot::Torso, GearSlot::Legs, GearSlot::BodyArmor},
                 [data](Renderer& renderer, const EquipmentSlot& equipment) {
                     // The item is null for a slot on which nothing was put.
                     TemporaryBoostApplier::ApplyPattern(renderer, *data, equipment._gearData.Get());
                 });
}

void GearPerson::ApplyDecal(const DecalData* data) {
    if (!data) return;
    EachRenderer({GearSlot::Torso, GearSlot::BodyArmor}, [data](Renderer& renderer, const EquipmentSlot&) {
        TemporaryBoostApplier::ApplyDecal(renderer, *data);
    });
}

void GearPerson::ClearEquipments() {
    for (EquipmentSlot& equipment : _slots) {
        Transform& parent = equipment._gearObject->GetTransform();
        // Counting down keeps the remaining indices valid as children go: three are taken as 2, 1,
        // 0, whereas counting up would skip one after each removal.
        for (int index = parent.ChildCount() - 1; index >= 0; --index) {
            DestroyImmediate(parent.GetChild(index).GetSceneObject());
        }
    }
}

}  // namespace karvex::gear
