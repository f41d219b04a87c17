#pragma once

#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "base/enum.h"
#include "engine/content/asset.h"
#include "engine/scene/component.h"

namespace karvex::core {
class ItemData;
}

namespace karvex::weapons {
class WeaponData;
}

namespace karvex::campaign {
class RegionData;
class LevelData;
enum class LevelType;
}  // namespace karvex::campaign

namespace karvex::profilehub {

/// The game's achievements on the platform's game services: each achievement's id on each platform (the resource
/// "PlatformAchievements").
class Achievements : public Asset {
public:
    KARVEX_ENUM(AchievementType, Get20headshots, Get50headshots, Get100headshots, GetDoubleKill, GetTripleKill,
                CompleteCity1, CompleteCity2, CompleteCity3, BuySecondDezive, BuyAnAssaultRifle, BuyAShotgun,
                BuyAPistol, FullUpgradeAWeapon, GetAllWeapons);

    struct Achievement {
        std::string _IdGameCenter;
        std::string _IdKoreaGameCenter;
        std::string _IdGooglePlay;
        AchievementType _achievementType = AchievementType::Get20headshots;
        void Describe(Fields& fields);
        /// The id of the platform this build runs on.
        const std::string& AchievementId() const;
    };

    void Describe(Fields& fields) override;
    std::vector<Achievement> achievements;
};

/// Reports headshots, multi-kills, completed cities, weapon purchases and upgrades to the platform's game services.
/// A component of the application's object, which sets up its asset and the first weapon.
class AchievementManager final : public Component {
public:
    void Describe(Fields& fields) override;

    /// The level and weapon checks; each sign-in runs them.
    void Refresh();
    /// After every shot, with the people it killed.
    void RegisterKills(int killcount);
    void RegisterAchievement(Achievements::AchievementType achievementType, double percent);

private:
    /// Listens to the profile from the start on, until destroyed.
    void OnStart() override;
    void OnDestroy() override;
    void OnHeadShotScored(int count);
    void CheckLevels();
    void CheckWeapons();
    void OnItemUpgradeChanged(core::ItemData& item, const std::string& part, int previous, int level);

    Ref<Achievements> _achievements;
    /// The weapon the player starts with, which buying does not bring.
    Ref<weapons::WeaponData> _firstWeapon;
    std::set<Achievements::AchievementType> _requestedAchievements;
};

}  // namespace karvex::profilehub
