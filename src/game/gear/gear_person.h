#pragma once

#include <functional>
#include <initializer_list>
#include <map>
#include <utility>
#include <vector>

#include "framework/core/audio/audio_clip_info.h"
#include "game/gear/gear_data.h"
#include "game/gear/gear_types.h"
#include "game/world/people/person.h"

namespace karvex {
class AudioSource;
class MeshCollider;
class Renderer;
}  // namespace karvex

namespace karvex::gear {

class DecalData;
class PatternData;

/// A person in a level who wears the player's kind of gear: it works out each item's model for its ethnicity and sex,
/// paints the boosts onto it, and lets bullet-proof gear absorb hits while its shields last.
class GearPerson : public world::Person {
public:
    using GearBulletProofPoints = GearData::GearBulletProofPoints;

    /// One slot of the person's model: its kind and the object that holds its model, as the person's template gives
    /// them, and the item that `SetEquipments` puts on it.
    class EquipmentSlot {
    public:
        EquipmentSlot() = default;
        EquipmentSlot(gear::GearSlot slot, Ref<SceneObject> gearObject)
            : _gearSlot(slot), _gearObject(std::move(gearObject)) {}
        void Describe(Fields& fields);

        gear::GearSlot GearSlot() const { return _gearSlot; }
        const Ref<SceneObject>& GearObject() const { return _gearObject; }

    private:
        friend class GearPerson;

        gear::GearSlot _gearSlot = gear::GearSlot::HeadTop;
        Ref<SceneObject> _gearObject;
        Ref<GearData> _gearData;
        /// The slot's mesh collider, as the person's template gives it.
        Ref<MeshCollider> _collider;
    };

    /// A hit collider of the gear and the body points it covers.
    class GearPersonCollider {
    public:
        void Describe(Fields& fields);

    private:
        friend class GearPerson;

        /// Flags of `GearBulletProofPoints`, kept as their number: a set of several points is no single enumerator.
        int _point = 0;
        Ref<Collider> _collider;
    };

    using TemplatesBySlot = std::map<GearSlot, std::pair<Ref<SceneObject>, Ref<GearData>>>;

    void Describe(Fields& fields) override;

    void SetEquipments(PvpCharacter characterType, const std::map<GearSlot, Ref<GearData>>& equipmentsDict);
    void ApplyPattern(const PatternData* data);
    void ApplyDecal(const DecalData* data);
    void ClearEquipments();
    void SetEquipmentColliders();
    bool IsColliderBulletProof(const Collider* collider) const;
    bool IsHelmetCollider(const Collider* collider) const;
    void SetHelmetAndBodyShields(const GearData* helmet, const GearData* bodyArmor);

    bool TakeDamages(double damage, bool headshot, bool isExplosion) override;

    const std::vector<EquipmentSlot>& Slots() const { return _slots; }

protected:
    /// Each slot's model template and item; the subclass builds the model.
    virtual void OnEquipmentsSet(PvpCharacter characterType, const TemplatesBySlot& gears) {}

    void PreAwake() override;
    double InitialMaxHealth() const override { return 5; }
    Ref<world::PersonModel> CreateModel() override;
    void InitAnimation() override;
    Routine DamageFeedBack(Vector3 shootPoint, Vector3 shootDirection, Ref<Transform> hitTransform) override;

private:
    const EquipmentSlot* FirstSlot(GearSlot slot) const;
    /// Hands the renderer of each worn piece of those slots to `apply`, in order; the walk stops at the first slot
    /// kind that the person has no equipment slot for.
    void EachRenderer(std::initializer_list<GearSlot> slots,
                      const std::function<void(Renderer&, const EquipmentSlot&)>& apply) const;

    core::AudioClipInfo _gearHitSound;
    std::vector<EquipmentSlot> _slots;
    std::vector<GearPersonCollider> _gearPersonColliders;
    Ref<AudioSource> _audioSource;
    std::vector<GearPersonCollider> _bulletProofColliders;
    int _headShieldLayers = 0;
    int _bodyShieldLayers = 0;
};

}  // namespace karvex::gear
