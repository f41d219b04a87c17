#include "game/gear/gear_merge_manager.h"

#include <algorithm>
#include <optional>
#include <string_view>

#include "engine/scene/global.h"
#include "game/app/app.h"
#include "game/gear/gear_data.h"
#include "game/gear/gear_manager.h"

namespace karvex::gear {
namespace {

using enum GearSlot;

struct OldGearInfo {
    std::string_view id;
    int tier;
    GearSlot slot;
    std::string_view title;
};

constexpr std::string_view Untitled = "None";

constexpr OldGearInfo OldCatalogue[] = {
    {"e03f986b", 0, HeadTop, "None"},
    {"f5dfa1f3", 0, Eyes, "None"},
    {"a3e15685", 0, Jaw, "None"},
    {"bdec06f5", 0, Face, "Caucasian"},
    {"ec430b1f", 0, Face, "Asian"},
    {"f849a80e", 0, Face, "Black"},
    {"cd00562a", 0, BodyArmor, "None"},
    {"f748e82d", 0, Elbowpads, "None"},
    {"6aa2d1cc", 0, Hands, "None"},
    {"4dfacd4f", 0, Torso, "Shirt"},
    {"aee2fd2d", 0, Belt, "None"},
    {"4cc7b39b", 0, Kneepads, "None"},
    {"98b12cd8", 0, Legs, "Pants"},
    {"6a683f03", 0, Shoes, "Shoes"},
    {"4510c625", 1, HeadTop, "Cowboy Hat"},
    {"28b9ed31", 1, Eyes, "Shades"},
    {"3481aad9", 1, Jaw, "Full Beard"},
    {"e34d8e7c", 1, BodyArmor, "Desert Vest"},
    {"f06846ca", 1, Elbowpads, "Desert Elbowpads"},
    {"ec36998e", 1, Hands, "Desert Gloves"},
    {"7c32a604", 1, Torso, "Desert Shirt"},
    {"311086f9", 1, Belt, "Desert Belt"},
    {"edd4f9b4", 1, Kneepads, "Desert Knee Pads"},
    {"68713db7", 1, Legs, "Desert Pants"},
    {"d187fc80", 1, Shoes, "Desert Shoes"},
    {"34302a37", 2, HeadTop, "Beret"},
    {"c668baff", 2, Eyes, "Urban Shades"},
    {"d044904e", 2, Jaw, "Urban Mask"},
    {"1e6edcd0", 2, BodyArmor, "Urban Vest"},
    {"ef9d9494", 2, Elbowpads, "Urban Pads"},
    {"6ceff87c", 2, Hands, "Urban Gloves"},
    {"231593f8", 2, Torso, "Urban Uniform"},
    {"c2f4f555", 2, Belt, "Urban Belt"},
    {"4011bb40", 2, Kneepads, "Urban Kneepads"},
    {"6ae7436f", 2, Legs, "Urban Trousers"},
    {"51a69c9f", 2, Shoes, "Urban Boots"},
    {"595c32fc", 3, HeadTop, "Tactical Helmet"},
    {"c36842a2", 3, Eyes, "Goggles"},
    {"aa6dd752", 3, Jaw, "Tactical Mask"},
    {"a45588df", 3, BodyArmor, "Tactical Armor"},
    {"551c5fba", 3, Elbowpads, "Tactical Elbowpads"},
    {"c387d754", 3, Hands, "Tactical Gloves"},
    {"879887e9", 3, Torso, "Tactical Jacket"},
    {"c3a85e18", 3, Belt, "Tactical Belt"},
    {"f2b48347", 3, Kneepads, "Tactical Kneepads"},
    {"4a336bbc", 3, Legs, "Tactical Trousers"},
    {"7b6373e1", 3, Shoes, "Tactical Boots"},
    {"1561d53c", 4, HeadTop, "Professional Cap"},
    {"ad052a02", 4, Eyes, "Professional Shades"},
    {"3a1fb55a", 4, Elbowpads, "Professional Elbowpads"},
    {"c0c62c4a", 4, Hands, "Professional Gloves"},
    {"8c86b810", 4, Torso, "Professional Jacket"},
    {"fe2cb4fd", 4, Belt, "Professional Belt"},
    {"e1816489", 4, Kneepads, "Professional Kneepads"},
    {"89fc7a78", 4, Legs, "Professional Pants"},
    {"e3b77b3a", 4, Shoes, "Professional Shoes"},
    {"494a9a83", 5, HeadTop, "Crow Cap"},
    {"e4d2e42b", 5, Eyes, "Crow Shades"},
    {"2068275a", 5, Jaw, "Crow Mask"},
    {"45254d1e", 5, BodyArmor, "Crow Armor"},
    {"d1df1df2", 5, Elbowpads, "Crow Elbowpads"},
    {"a25acd0c", 5, Hands, "Crow Gloves"},
    {"55529302", 5, Torso, "Crow Jacket"},
    {"d0523e99", 5, Belt, "Crow Belt"},
    {"3e44c877", 5, Kneepads, "Crow Kneepads"},
    {"e335dda1", 5, Legs, "Crow Pants"},
    {"91d5f5b1", 5, Shoes, "Crow Shoes"},
};

/// These became part of other items, and have no successor of their own.
constexpr std::string_view MergedIds[] = {"3481aad9", "494a9a83", "d1df1df2", "d0523e99",
                                          "3e44c877", "551c5fba", "c3a85e18", "f2b48347"};

/// Elbow pads went into the torso, and belts and knee pads into the legs; hair styles are new.
bool IsInBothCatalogues(GearSlot slot) {
    return slot != Elbowpads && slot != Belt && slot != Kneepads && slot != HairStyle;
}

/// The last item of the same title, or else the last of the same tier and slot.
const GearData* FindSuccessor(const OldGearInfo& old, const std::vector<Ref<GearData>>& catalogue) {
    if (std::ranges::count(MergedIds, old.id) > 0) return nullptr;
    const GearData* sameTitle = nullptr;
    const GearData* samePlace = nullptr;
    for (const GearData* gear : catalogue) {
        if (!IsInBothCatalogues(gear->Slot())) continue;
        if (old.title != Untitled && gear->Title() == old.title) sameTitle = gear;
        if (gear->Slot() == old.slot && gear->Tier() == old.tier) samePlace = gear;
    }
    return sameTitle ? sameTitle : samePlace;
}

std::string Translate(const std::map<std::string, std::string>& table, const std::string& id) {
    const auto found = table.find(id);
    return found == table.end() ? id : found->second;
}

}  // namespace

GearMergeManager::GearMergeManager(const std::vector<Ref<GearData>>& catalogue) {
    for (const OldGearInfo& old : OldCatalogue) {
        if (const GearData* successor = FindSuccessor(old, catalogue)) {
            _oldToNewIds[std::string(old.id)] = successor->UniqueId();
            _newToOldIds[successor->UniqueId()] = old.id;
        }
    }
}

const GearMergeManager& GearMergeManager::Instance() {
    static Global<std::optional<GearMergeManager>> instance;
    if (!*instance) instance->emplace(App::GearManager().AllGearList());
    return **instance;
}

std::string GearMergeManager::TranslateId(const std::string& id) const {
    return Translate(_oldToNewIds, id);
}

std::string GearMergeManager::TranslateToOldId(const std::string& id) const {
    return Translate(_newToOldIds, id);
}

}  // namespace karvex::gear
