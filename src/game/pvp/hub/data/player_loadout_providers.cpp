#include "game/pvp/hub/data/player_loadout_providers.h"

#include <algorithm>

#include "framework/core/time/trusted_clock.h"
#include "game/app/app.h"
#include "game/gear/gear_data.h"
#include "game/gear/gear_manager.h"
#include "game/gear/temporary_boost_data.h"

namespace karvex::pvp {

namespace {

PlayerTemporaryBoost BoostOf(const Ref<gear::TemporaryBoostData>& boost) {
    PlayerTemporaryBoost result;
    // While the application starts or ends there is no clock to count the boost's time by.
    if (!boost || !App::IsValid()) return result;
    result.TemporaryBoostData = boost;
    result.TotalDuration = boost->Duration();
    const core::IAppDateTimeKarvex& clock = App::DateTime();
    // Without the trusted time a boost counts as running, as the gear manager counts it: the device's own clock,
    // which the player can set, does not spend it. Past its expiry the remaining time is negative.
    result.RemainingDuration = clock.Validated() ? boost->ExpiresAt() - clock.UtcNow() : boost->Duration();
    result.HasTemporaryBoostEquipped = true;
    return result;
}

}  // namespace

std::optional<GearSlotType> ToGearSlotType(gear::GearSlot slot) {
    switch (slot) {
        case gear::GearSlot::Eyes: return GearSlotType::Eye;
        case gear::GearSlot::Jaw: return GearSlotType::Face;
        case gear::GearSlot::HeadTop: return GearSlotType::Head;
        case gear::GearSlot::BodyArmor: return GearSlotType::Vest;
        case gear::GearSlot::Torso: return GearSlotType::Shirt;
        case gear::GearSlot::Hands: return GearSlotType::Hands;
        case gear::GearSlot::Legs: return GearSlotType::Pants;
        case gear::GearSlot::Shoes: return GearSlotType::Shoes;
        case gear::GearSlot::Face: return GearSlotType::Skin;
        case gear::GearSlot::HairStyle: return GearSlotType::HairStyle;
        case gear::GearSlot::Elbowpads:
        case gear::GearSlot::Belt:
        case gear::GearSlot::Kneepads: return std::nullopt;
    }
    return std::nullopt;
}

int PlayerGears::TotalDefensePoints() const {
    int total = 0;
    for (const auto& [slot, status] : EquippedGears) total += status.DefensePoints;
    return total;
}

namespace {

std::map<gear::GearSlot, GearSlotType> GearEnumTranslator() {
    std::map<gear::GearSlot, GearSlotType> translator;
    for (const gear::GearSlot slot : EnumValues<gear::GearSlot>()) {
        if (const std::optional<GearSlotType> type = ToGearSlotType(slot)) translator.emplace(slot, *type);
    }
    return translator;
}

}  // namespace

PlayerGearProvider::PlayerGearProvider(const gear::GearManager& gearManager)
    : _gearManager(gearManager), _gearEnumTranslator(GearEnumTranslator()) {
    // The highest tier of each slot; of equal tiers the first listed.
    std::map<gear::GearSlot, const gear::GearData*> best;
    for (const Ref<gear::GearData>& item : gearManager.AllGearList()) {
        // A catalogue entry whose gear the content no longer has is skipped.
        if (!item) continue;
        const gear::GearData*& kept = best[item->Slot()];
        if (!kept || item->Tier() > kept->Tier()) kept = item.Get();
    }
    for (const auto& [slot, item] : best) _maxRatingPerSlot[slot] = item->MaxRating();
}

PlayerGears PlayerGearProvider::GetPlayerGears() const {
    PlayerGears gears;
    for (const auto& [slot, item] : _gearManager.EquippedGear()) {
        const auto type = _gearEnumTranslator.find(slot);
        // An empty slot is left out; so is gear in one of the three merged slots (elbow pads, belt, knee pads),
        // which the gear manager folds into the torso and the legs and never reports, as the hub has no place for it.
        if (!item || type == _gearEnumTranslator.end()) continue;
        // Gear equipped in a slot for which the catalogue held nothing when the provider was made (content added
        // since, or a catalogue still loading) counts against a best of 0, which the ratio shows as 0, rather than
        // failing the whole loadout.
        const auto best = _maxRatingPerSlot.find(slot);
        gears.EquippedGears[type->second] = {type->second, item->UniqueId(), item->Rating(),
                                             best != _maxRatingPerSlot.end() ? best->second : 0};
    }
    return gears;
}

PlayerTemporaryBoost PlayerDecalProvider::GetPlayerDecal() const {
    return BoostOf(_gearManager.CurrentAppliedDecal());
}

PlayerTemporaryBoost PlayerPatternProvider::GetPlayerPattern() const {
    return BoostOf(_gearManager.CurrentAppliedPattern());
}

}  // namespace karvex::pvp
