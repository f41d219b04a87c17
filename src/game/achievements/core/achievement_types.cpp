/*
 * Gives step identifiers and reports their hash and text forms, and holds the one table of rarity
 * tiers that the named references and GetAll() both expose.
 */
#include "game/achievements/core/achievement_types.h"

#include <cstdint>

#include "base/format.h"

namespace karvex::achievements {

int StepIdentifier::HashCode() const {
    // Unsigned, so that the product wraps for None (-1) instead of going through signed
    // arithmetic. For StrikingOut (7) and step 2: 7 × 397 = 2779, and 2779 XOR 2 = 2777.
    const auto type = static_cast<std::uint32_t>(static_cast<int>(Type)) * 397u;
    return static_cast<int>(static_cast<std::uint32_t>(StepNumber) ^ type);
}

std::string StepIdentifier::ToString() const {
    return Format("{0} - Step {1}", EnumName(Type), StepNumber);
}

std::string AchievementStepReport::ToString() const {
    return Format("{0}% Completed: {1}", Progress * 100, EnumName(Status));
}

// Row order matters: the references below bind by index, and GetAll() promises the order of the
// ids.
AchievementRarity AchievementRarity::tiers[] = {
    {"Copper", 0, {0.949f, 0.804f, 0.714f, 1}, {0.698f, 0.46f, 0.341f, 1}},
    {"Silver", 1, {0.803f, 0.804f, 0.803f, 1}, {0.5451f, 0.545f, 0.545f, 1}},
    {"Gold", 2, {1, 0.917f, 0.705f, 1}, {0.713f, 0.52f, 0.21f, 1}},
    {"Diamond", 3, {0.72f, 0.87f, 0.91f, 1}, {0.337f, 0.65f, 0.71f, 1}},
};
AchievementRarity& AchievementRarity::Copper = tiers[0];
AchievementRarity& AchievementRarity::Silver = tiers[1];
AchievementRarity& AchievementRarity::Gold = tiers[2];
AchievementRarity& AchievementRarity::Diamond = tiers[3];

std::span<const AchievementRarity> AchievementRarity::GetAll() {
    return tiers;
}

}  // namespace karvex::achievements
