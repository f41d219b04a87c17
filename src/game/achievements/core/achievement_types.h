#pragma once

#include <cstddef>
#include <functional>
#include <string>
#include <string_view>

#include "base/enum.h"
#include "engine/math/color.h"

namespace karvex::achievements {

/// On the wire an achievement travels as its number; in the save as its name.
KARVEX_ENUM(AchievementType, None = -1, Rookie = 0, WorldSaver = 1, ApprenticeCollector = 2, MasterCollector = 3,
            WeaponsMaster = 4, HeadShooter = 5, PerfectAttendance = 6, StrikingOut = 7, Specialist = 8, BlackOps = 9,
            Duelist = 10, Conqueror = 11, MasterConqueror = 12, KingOfTheKill = 13, KingOfTheHill = 14, Killer = 15,
            MasterSerialKiller = 16, MasterOfTheArena = 17, MasterOfZivazAru = 18, MasterDeziveMarksman = 19,
            FriendlyAssassin = 20);

/// Completed: the step's reward can be collected.
KARVEX_ENUM(StepStatus, AwaitingStart = 0, InProgress = 1, Completed = 2, Collected = 3);

/// None only stands for the previous state of a badge that had no entry.
KARVEX_ENUM(BadgeState, None = -1, ClaimAvailable = 0, Claimed = 1, Equipped = 2);

/// A step of an achievement's chain, numbered from 0 as the server numbers them.
struct StepIdentifier {
    AchievementType Type = AchievementType::None;
    int StepNumber = 0;

    bool operator==(const StepIdentifier&) const = default;
    /// StepNumber XOR (Type × 397), in 32-bit arithmetic.
    int HashCode() const;
    /// "Rookie - Step 0".
    std::string ToString() const;
};

/// What one step stands at, for reports.
struct AchievementStepReport {
    StepStatus Status = StepStatus::AwaitingStart;
    float Progress = 0;

    /// "25% Completed: InProgress".
    std::string ToString() const;
};

/// One of the four tiers, with the two tones that its cards and popups are coloured with.
class AchievementRarity {
public:
    static const AchievementRarity Copper;
    static const AchievementRarity Silver;
    static const AchievementRarity Gold;
    static const AchievementRarity Diamond;

    /// The four, in order of their ids.
    static const AchievementRarity* const* All();
    static constexpr int Count = 4;
    /// The tier of exactly that name, or null.
    static const AchievementRarity* FromString(std::string_view name);
    static const AchievementRarity* FromId(int id);

    const std::string& Name() const { return _name; }
    int Id() const { return _id; }
    // The tones are read only: the four tiers are constants that the whole process shares, so a tone written by one
    // view would recolour every other, and nothing of ours writes one.
    Color LightTone() const { return _lightTone; }
    Color DarkTone() const { return _darkTone; }
    /// The key of the tier's short label: "CopperShort".
    std::string ShortNameKey() const { return _name + "Short"; }

    bool operator==(const AchievementRarity& other) const { return _id == other._id; }

private:
    AchievementRarity(std::string name, int id, Color light, Color dark)
        : _name(std::move(name)), _id(id), _lightTone(light), _darkTone(dark) {}

    std::string _name;
    int _id;
    Color _lightTone;
    Color _darkTone;
};

}  // namespace karvex::achievements

template <>
struct std::hash<karvex::achievements::StepIdentifier> {
    std::size_t operator()(const karvex::achievements::StepIdentifier& id) const noexcept {
        return static_cast<std::size_t>(static_cast<unsigned>(id.HashCode()));
    }
};
