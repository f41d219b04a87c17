#pragma once

#include <map>
#include <string>
#include <vector>

#include "game/gear/gear_types.h"

namespace karvex::gear {

/// One item of the first gear catalogue, and what took its place.
struct OldGearInfo {
    std::string Id;
    int Tier = 0;
    /// Numbered as today's slots.
    int Slot = 0;
    /// In English; "None" for those without one.
    std::string Title;
    /// Today's item that replaces it, if any.
    std::string NewId;
    /// Today's item that it was folded into, if any; nothing reads it.
    std::string MergeToId;

    OldGearInfo() = default;
    OldGearInfo(std::string id, int tier, int slot, std::string title)
        : Id(std::move(id)), Tier(tier), Slot(slot), Title(std::move(title)) {}
};

/// Today's slots, by number in decimal text, with the old slots that feed each: the first is its own, the others were
/// folded into it.
using SlotTranslation = std::map<std::string, std::vector<int>>;

struct GearMergeConfig {
    gear::SlotTranslation SlotTranslation;
    std::vector<OldGearInfo> OldGearInfos;
};

/// Translates between the ids of the first gear catalogue, which saves and servers may still name, and today's.
class GearMergeManager {
public:
    explicit GearMergeManager(const std::vector<Ref<GearData>>& gears);
    /// Built on first use, from the gear manager's catalogue in the language of that moment.
    static const GearMergeManager& Instance();

    /// Both answer an id that has no counterpart unchanged.
    std::string TranslateId(const std::string& id) const;
    std::string TranslateToOldId(const std::string& id) const;

    /// The old catalogue with each item resolved against today's.
    static GearMergeConfig createGearMergeConfig(const std::vector<Ref<GearData>>& gears);
    static SlotTranslation createSlotTranslation();
    static std::vector<OldGearInfo> createOldGearInfos(const std::vector<Ref<GearData>>& gears);
    /// The old items that went into others, whatever today's catalogue holds.
    static std::map<std::string, OldGearInfo> createOldToNewIds();
    static void translateIds(std::vector<OldGearInfo>& oldGearInfos, const std::vector<Ref<GearData>>& gears);
    static void add(SlotTranslation& slotTranslation, GearSlot slot, std::vector<int> oldSlots);

private:
    std::map<std::string, std::string> _oldToNewIds;
    std::map<std::string, std::string> _newToOldIds;
};

}  // namespace karvex::gear
