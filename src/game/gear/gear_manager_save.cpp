#include <algorithm>

#include "base/format.h"
#include "base/log.h"
#include "base/numbers.h"
#include "framework/core/save/save_utils.h"
#include "framework/core/time/trusted_clock.h"
#include "game/gear/gear_data.h"
#include "game/gear/gear_manager.h"
#include "game/gear/temporary_boost_data.h"

namespace karvex::gear {
namespace {

bool IsRunning(const Ref<TemporaryBoostData>& boost) {
    return boost && boost->ExpiresAt() > core::TrustedClock::UtcNow();
}

}  // namespace

core::SaveValue GearManager::Save(const core::SaveDocument& document) {
    core::SaveObject owned;
    for (const Ref<GearData>& gear : OwnedGear()) owned.Set(gear->UniqueId(), gear->Save(document));

    core::SaveArray equipped;
    for (const auto& [slot, gear] : _equippedGear) equipped.Add(gear->UniqueId());

    core::SaveObject boosts;
    for (const Ref<TemporaryBoostData>& boost :
         std::vector<Ref<TemporaryBoostData>>{CurrentAppliedDecal(), CurrentAppliedPattern()}) {
        if (IsRunning(boost)) boosts.Set(boost->UniqueId(), boost->Save(document));
    }

    core::SaveObject save;
    save.Set(SaveTag::OwnedGear, owned);
    save.Set(SaveTag::EquippedGear, equipped);
    save.Set(SaveTag::GearTutorial, static_cast<int>(_currentTutorialStep));
    save.Set(SaveTag::Gender, core::SaveUtils::SaveEnum(_currentPvpCharacter));
    save.Set(SaveTag::BoostData, boosts);
    return save;
}

void GearManager::Load(const core::SaveValue& value, const core::SaveDocument& document) {
    const core::SaveObject& save = value.AsObject();
    const core::SaveArray& equipped = save[SaveTag::EquippedGear].AsArray();

    _currentTutorialStep = static_cast<GearTutorialSteps>(save[SaveTag::GearTutorial].AsInt());
    if (equipped.Count() == 0) DressNewCharacter();
    // A name that is no character (a damaged record) keeps the character as it is, rather than failing the whole load.
    _currentPvpCharacter = TryParseEnum<PvpCharacter>(save[SaveTag::Gender].AsString()).value_or(_currentPvpCharacter);

    for (const auto& [id, record] : save[SaveTag::OwnedGear].AsObject()) {
        if (const Ref<GearData> gear = GetGearFromId(id)) gear->Load(record, document);
    }
    for (const core::SaveValue& id : equipped) PutOn(GetGearFromId(id.AsString()));
    for (const auto& [slot, gear] : GetDefaultGearPerSlot()) {
        if (!_equippedGear.contains(slot)) PutOn(gear);
    }
    LoadBoosts(save[SaveTag::BoostData].AsObject(), document);
}

void GearManager::LoadBoosts(const core::SaveObject& boosts, const core::SaveDocument& document) {
    // The decals are looked through before the patterns.
    std::vector<Ref<TemporaryBoostData>> all(AllDecals().begin(), AllDecals().end());
    all.insert(all.end(), AllPatterns().begin(), AllPatterns().end());
    for (const auto& [id, record] : boosts) {
        const auto found =
            std::ranges::find_if(all, [&](const Ref<TemporaryBoostData>& boost) { return boost->UniqueId() == id; });
        if (found == all.end()) continue;
        const Ref<TemporaryBoostData> boost = *found;
        // A damaged record costs only its own boost, not the rest of the gear's section.
        if (!Log::Catching([&] { boost->Load(record, document); }) || !IsRunning(boost)) continue;
        if (auto* pattern = boost.As<PatternData>()) SetCurrentAppliedPattern(pattern);
        if (auto* decal = boost.As<DecalData>()) SetCurrentAppliedDecal(decal);
    }
}

GearManager::EncodedGear GearManager::EncodeGear(const GearSet& equippedGear) {
    EncodedGear encoded;
    for (const auto& [slot, gear] : equippedGear)
        encoded.emplace(ToText(static_cast<int>(slot), "X2"), gear->UniqueId());
    return encoded;
}

GearSet GearManager::DecodeGear(const EncodedGear& encoded) const {
    if (encoded.empty()) return GetDefaultGearPerSlot();
    GearSet decoded;
    for (const auto& [key, id] : encoded) {
        const std::optional<std::uint64_t> number = TryParseHex(key);
        const Ref<GearData> gear = FindGear(id);
        // The form that EncodeGear writes has only slot numbers for keys; an opponent's record with any other key
        // gives nothing for it rather than a slot that does not exist.
        if (gear && number && *number < EnumValues<GearSlot>().size()) {
            decoded.emplace(static_cast<GearSlot>(*number), gear);
        }
    }
    return decoded;
}

}  // namespace karvex::gear
