/*
 * Matches a built-in table of old gear items against the gear list it is given, then answers id
 * lookups in both directions from the result. The constructor runs the whole chain: the old items
 * are listed, translateIds gives each one it can match a NewId or a MergeToId, and only those with
 * a NewId enter the two lookup maps. An item that was folded into another has just a MergeToId, so
 * looking up its id returns it unchanged. The maps are filled once, so they reflect the gear and
 * its titles as they were at construction.
 */
#include "game/gear/gear_merge_manager.h"

#include <optional>
#include <utility>

#include "engine/scene/global.h"
#include "game/app/app.h"
#include "game/gear/gear_data.h"
#include "game/gear/gear_manager.h"

namespace karvex::gear {
namespace {

// Many old items share this title, so translateIds leaves it out of the title match; otherwise one
// gear with that title would claim them all.
constexpr std::string_view Untitled = "None";

// Keys are text, so the map sorts "10" before "2"; translateIds turns them back into numbers and
// does not depend on their order.
std::string SlotKey(int slot) {
    return std::to_string(slot);
}

// The fallback is the id itself, so ids already in today's form pass through, and a caller cannot
// tell a translated id from an unknown one.
std::string Translate(const std::map<std::string, std::string>& table, const std::string& id) {
    const auto found = table.find(id);
    return found == table.end() ? id : found->second;
}

}  // namespace

GearMergeManager::GearMergeManager(const std::vector<Ref<GearData>>& gears) {
    for (const OldGearInfo& old : createGearMergeConfig(gears).OldGearInfos) {
        // An empty NewId must stay out of the maps, or the lookup would turn a known id into an
        // empty one.
        if (old.NewId.empty()) continue;
        _oldToNewIds[old.Id] = old.NewId;
        // Several old items can resolve to one NewId, and the last in table order wins here. If
        // the three faces of tier 0 find no title match, all of them resolve to the item at tier
        // 0, slot 3, and its way back leads to f849a80e.
        _newToOldIds[old.NewId] = old.Id;
    }
}

const GearMergeManager& GearMergeManager::Instance() {
    static Global<std::optional<GearMergeManager>> instance;
    // The gear list is read only while the optional is empty, so the gear manager must have its
    // list before the first call.
    if (!*instance) instance->emplace(App::GearManager().AllGearList());
    return **instance;
}

std::string GearMergeManager::TranslateId(const std::string& id) const {
    return Translate(_oldToNewIds, id);
}

std::string GearMergeManager::TranslateToOldId(const std::string& id) const {
    return Translate(_newToOldIds, id);
}

GearMergeConfig GearMergeManager::createGearMergeConfig(const std::vector<Ref<GearData>>& gears) {
    return {.SlotTranslation = createSlotTranslation(), .OldGearInfos = createOldGearInfos(gears)};
}

// Assignment replaces an earlier list for the slot, so all old slots that feed it have to be given
// in a single call, its own number first.
void GearMergeManager::add(SlotTranslation& slotTranslation, GearSlot slot, std::vector<int> oldSlots) {
    slotTranslation[SlotKey(static_cast<int>(slot))] = std::move(oldSlots);
}

SlotTranslation GearMergeManager::createSlotTranslation() {
    using enum GearSlot;
    SlotTranslation slotTranslation;
    add(slotTranslation, HeadTop, {0});
    add(slotTranslation, Eyes, {1});
    add(slotTranslation, Jaw, {2});
    add(slotTranslation, Face, {3});
    add(slotTranslation, BodyArmor, {4});
    add(slotTranslation, Hands, {6});
    // Elbow pads went into the torso, and belts and knee pads into the legs; hair styles are new.
    add(slotTranslation, Torso, {7, 5});
    add(slotTranslation, Legs, {10, 8, 9});
    add(slotTranslation, Shoes, {11});
    return slotTranslation;
}

// The entries carry only Id and MergeToId; tier, slot and title keep their defaults. Two old ids
// may share a target, as d0523e99 and 3e44c877 do.
std::map<std::string, OldGearInfo> GearMergeManager::createOldToNewIds() {
    const std::pair<const char*, const char*> merges[] = {
        {"3481aad9", "7432cb82"}, {"494a9a83", "683642c7"}, {"d1df1df2", "336c0905"}, {"d0523e99", "d2853912"},
        {"3e44c877", "d2853912"}, {"551c5fba", "0780ec67"}, {"c3a85e18", "76f79e81"}, {"f2b48347", "76f79e81"},
    };
    std::map<std::string, OldGearInfo> oldToNewIds;
    for (const auto& [oldId, mergeToId] : merges) {
        OldGearInfo info;
        info.Id = oldId;
        info.MergeToId = mergeToId;
        oldToNewIds.emplace(oldId, std::move(info));
    }
    return oldToNewIds;
}

// The columns are id, tier, slot and title. NewId and MergeToId start empty and are filled by
// translateIds before the list is returned.
std::vector<OldGearInfo> GearMergeManager::createOldGearInfos(const std::vector<Ref<GearData>>& gears) {
    std::vector<OldGearInfo> oldGearInfos = {
        {"e03f986b", 0, 0, "None"},
        {"f5dfa1f3", 0, 1, "None"},
        {"a3e15685", 0, 2, "None"},
        {"bdec06f5", 0, 3, "Caucasian"},
        {"ec430b1f", 0, 3, "Asian"},
        {"f849a80e", 0, 3, "Black"},
        {"cd00562a", 0, 4, "None"},
        {"f748e82d", 0, 5, "None"},
        {"6aa2d1cc", 0, 6, "None"},
        {"4dfacd4f", 0, 7, "Shirt"},
        {"aee2fd2d", 0, 8, "None"},
        {"4cc7b39b", 0, 9, "None"},
        {"98b12cd8", 0, 10, "Pants"},
        {"6a683f03", 0, 11, "Shoes"},
        {"4510c625", 1, 0, "Cowboy Hat"},
        {"28b9ed31", 1, 1, "Shades"},
        {"3481aad9", 1, 2, "Full Beard"},
        {"e34d8e7c", 1, 4, "Desert Vest"},
        {"f06846ca", 1, 5, "Desert Elbowpads"},
        {"ec36998e", 1, 6, "Desert Gloves"},
        {"7c32a604", 1, 7, "Desert Shirt"},
        {"311086f9", 1, 8, "Desert Belt"},
        {"edd4f9b4", 1, 9, "Desert Knee Pads"},
        {"68713db7", 1, 10, "Desert Pants"},
        {"d187fc80", 1, 11, "Desert Shoes"},
        {"34302a37", 2, 0, "Beret"},
        {"c668baff", 2, 1, "Urban Shades"},
        {"d044904e", 2, 2, "Urban Mask"},
        {"1e6edcd0", 2, 4, "Urban Vest"},
        {"ef9d9494", 2, 5, "Urban Pads"},
        {"6ceff87c", 2, 6, "Urban Gloves"},
        {"231593f8", 2, 7, "Urban Uniform"},
        {"c2f4f555", 2, 8, "Urban Belt"},
        {"4011bb40", 2, 9, "Urban Kneepads"},
        {"6ae7436f", 2, 10, "Urban Trousers"},
        {"51a69c9f", 2, 11, "Urban Boots"},
        {"595c32fc", 3, 0, "Tactical Helmet"},
        {"c36842a2", 3, 1, "Goggles"},
        {"aa6dd752", 3, 2, "Tactical Mask"},
        {"a45588df", 3, 4, "Tactical Armor"},
        {"551c5fba", 3, 5, "Tactical Elbowpads"},
        {"c387d754", 3, 6, "Tactical Gloves"},
        {"879887e9", 3, 7, "Tactical Jacket"},
        {"c3a85e18", 3, 8, "Tactical Belt"},
        {"f2b48347", 3, 9, "Tactical Kneepads"},
        {"4a336bbc", 3, 10, "Tactical Trousers"},
        {"7b6373e1", 3, 11, "Tactical Boots"},
        {"1561d53c", 4, 0, "Professional Cap"},
        {"ad052a02", 4, 1, "Professional Shades"},
        {"3a1fb55a", 4, 5, "Professional Elbowpads"},
        {"c0c62c4a", 4, 6, "Professional Gloves"},
        {"8c86b810", 4, 7, "Professional Jacket"},
        {"fe2cb4fd", 4, 8, "Professional Belt"},
        {"e1816489", 4, 9, "Professional Kneepads"},
        {"89fc7a78", 4, 10, "Professional Pants"},
        {"e3b77b3a", 4, 11, "Professional Shoes"},
        {"494a9a83", 5, 0, "Crow Cap"},
        {"e4d2e42b", 5, 1, "Crow Shades"},
        {"2068275a", 5, 2, "Crow Mask"},
        {"45254d1e", 5, 4, "Crow Armor"},
        {"d1df1df2", 5, 5, "Crow Elbowpads"},
        {"a25acd0c", 5, 6, "Crow Gloves"},
        {"55529302", 5, 7, "Crow Jacket"},
        {"d0523e99", 5, 8, "Crow Belt"},
        {"3e44c877", 5, 9, "Crow Kneepads"},
        {"e335dda1", 5, 10, "Crow Pants"},
        {"91d5f5b1", 5, 11, "Crow Shoes"},
    };
    translateIds(oldGearInfos, gears);
    return oldGearInfos;
}

// The first rule that applies to an item settles it: a fixed merge, then the same title, then the
// same tier in the slot's own place, then the same tier in the slot it was folded into. An item
// that no rule matches keeps both result ids empty.
void GearMergeManager::translateIds(std::vector<OldGearInfo>& oldGearInfos, const std::vector<Ref<GearData>>& gears) {
    const SlotTranslation slotTranslation = createSlotTranslation();
    // The later of two items with one key wins.
    std::map<std::string, const GearData*> byTitle;
    // Plain pointers suffice, as the caller's list holds the references until this returns.
    std::map<std::pair<int, int>, const GearData*> byTierAndSlot;
    for (const GearData* gear : gears) {
        const int slot = static_cast<int>(gear->Slot());
        if (slotTranslation.contains(SlotKey(slot))) byTitle[gear->Title()] = gear;
        byTierAndSlot[{gear->Tier(), slot}] = gear;
    }
    // With Legs fed by {10, 8, 9}, primary gets 10 to 10, while folded gets 8 to 10 and 9 to 10.
    std::map<int, int> primary;
    std::map<int, int> folded;
    for (const auto& [slotKey, oldSlots] : slotTranslation) {
        const int slot = std::stoi(slotKey);
        for (std::size_t index = 0; index < oldSlots.size(); ++index)
            (index == 0 ? primary : folded)[oldSlots[index]] = slot;
    }
    // A null result makes the title condition fail, so the chain below moves on to the slot rules.
    const auto find = [](const auto& index, const auto& key) -> const GearData* {
        const auto found = index.find(key);
        return found == index.end() ? nullptr : found->second;
    };
    const std::map<std::string, OldGearInfo> merges = createOldToNewIds();
    for (OldGearInfo& old : oldGearInfos) {
        if (const auto merge = merges.find(old.Id); merge != merges.end()) {
            // The target is taken as listed, without a check that the gear list holds it.
            old.MergeToId = merge->second.MergeToId;
        } else if (const GearData* sameTitle = old.Title != Untitled ? find(byTitle, old.Title) : nullptr) {
            // The title alone decides: tier and slot are not compared, so an item that moved is
            // still found.
            old.NewId = sameTitle->UniqueId();
        } else if (const auto slot = primary.find(old.Slot); slot != primary.end()) {
            // The untitled item of tier 0, slot 2 takes the gear at (0, 2). If that place is empty
            // the search ends, and NewId stays empty.
            if (const GearData* samePlace = find(byTierAndSlot, std::pair(old.Tier, slot->second)))
                old.NewId = samePlace->UniqueId();
        } else if (const auto target = folded.find(old.Slot); target != folded.end()) {
            // If no title matches, the Desert Belt (tier 1, slot 8) is looked up at tier 1, slot
            // 10, and the legs item there becomes its MergeToId.
            if (const GearData* into = find(byTierAndSlot, std::pair(old.Tier, target->second)))
                old.MergeToId = into->UniqueId();
        }
    }
}

}  // namespace karvex::gear
