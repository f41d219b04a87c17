#pragma once

#include <cstddef>
#include <functional>
#include <span>
#include <string>
#include <string_view>

#include "base/enum.h"
#include "engine/math/color.h"
#include "framework/core/utils/enumeration.h"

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

/// One of the four tiers, with the two tones that its cards and popups are coloured with. A named enumeration: its
/// name, id, the list of all four and the lookups by id and by exact name come from the shared base.
class AchievementRarity : public core::Enumeration<AchievementRarity> {
public:
    static AchievementRarity& Copper;
    static AchievementRarity& Silver;
    static AchievementRarity& Gold;
    static AchievementRarity& Diamond;

    /// The four, in order of their ids.
    static std::span<const AchievementRarity> GetAll();

    /// The four tiers are shared by the whole process: a tone written here colours every view of the tier.
    Color LightTone() const { return _lightTone; }
    void SetLightTone(Color lightTone) { _lightTone = lightTone; }
    Color DarkTone() const { return _darkTone; }
    void SetDarkTone(Color darkTone) { _darkTone = darkTone; }
    /// The key of the tier's short label: "CopperShort".
    std::string ShortNameKey() const { return std::string(Name()) + "Short"; }

private:
    constexpr AchievementRarity(std::string_view name, int id, Color light, Color dark)
        : Enumeration(name, id), _lightTone(light), _darkTone(dark) {}

    /// The four, built once before anything runs; the named members above are these.
    static AchievementRarity tiers[4];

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
