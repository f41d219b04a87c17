#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "framework/remoteconfig/typed_config.h"

namespace karvex::weapons {

/// The limited-availability keys that are switched on.
struct WeaponAvailabilityConfig : remoteconfig::ClientConfig<WeaponAvailabilityConfig, "WeaponAvailability"> {
    std::vector<std::string> AvailableKeys;

    void Describe(Fields& fields);
};

/// The ids of weapons that are shown whatever their key, and sold for hard currency if for nothing else.
struct WeaponHardCurrencyOverrideConfig
    : remoteconfig::ClientConfig<WeaponHardCurrencyOverrideConfig, "WeaponHardCurrencyOverride"> {
    std::vector<std::string> AvailableKeys;

    void Describe(Fields& fields);
};

/// The experiment that shows each group of players other looks of a few weapons: its record and what it means for the
/// player's group.
struct WeaponNewCosmetics {
    struct WeaponChangeConfig : remoteconfig::ClientConfig<WeaponChangeConfig, "WeaponNewCosmetics"> {
        static constexpr std::string_view GroupTestA = "A";
        static constexpr std::string_view GroupTestB = "B";
        static constexpr std::string_view GroupTestC = "C";

        std::string groupTest = std::string(GroupTestA);
        bool Enabled = false;

        void Describe(Fields& fields);
        /// Empty while the experiment is off.
        std::string GroupTest() const { return Enabled ? groupTest : std::string(); }
        void SetGroupTest(std::string group) { groupTest = std::move(group); }
    };

    struct WeaponChange {
        /// The weapons that take part, in their order.
        static const std::vector<std::string> allHiddenWeapons;
        static std::vector<std::string> GetHiddenWeapons();
        /// Whether the player's group hides the weapon: `GetHiddenWeapons` asked of one weapon, without building the
        /// list, since every weapon's availability is asked each frame (a frame must not allocate).
        static bool IsHidden(std::string_view weaponId);
        // What each group hides; the default group is that of every player while the experiment is off.
        static std::vector<std::string> GetWeaponsHiddenGroupA();
        static std::vector<std::string> GetWeaponsHiddenGroupB();
        static std::vector<std::string> GetWeaponsHiddenGroupC();
        static std::vector<std::string> GetWeaponsHiddenDefault();
        /// The weapon to offer in the candidate's place.
        static std::string GetProperTier2HardWeapon(const std::string& candidateWeaponId);
    };
};

struct FullyUpgradedWeaponsConfig;

/// The section as the server sends it, whose list may be missing.
struct FullyUpgradedWeaponsConfigPayload : remoteconfig::BaseRemoteConfigPayload<FullyUpgradedWeaponsConfig> {
    std::optional<std::vector<std::string>> weapons;

    void Describe(Fields& fields);
    /// A missing list is an empty one.
    FullyUpgradedWeaponsConfig Convert() const override;
};

/// The weapons that come with their campaign upgrades done.
struct FullyUpgradedWeaponsConfig
    : remoteconfig::BackendConfig<FullyUpgradedWeaponsConfig, "FullyUpgradedWeaponsConfig"> {
    using Payload = FullyUpgradedWeaponsConfigPayload;

    std::vector<std::string> Weapons;

    bool QualifiesToUpgrade(const std::string& weaponUniqueId) const;
    /// The lists are not compared: a configuration converted anew holds a list of its own, and so always differs.
    bool IsDifferent(const remoteconfig::BaseRemoteConfig* otherRemoteConfig) const override {
        const auto* other = As<FullyUpgradedWeaponsConfig>(otherRemoteConfig);
        return !other || &other->Weapons != &Weapons;
    }
};

/// Whether weapons are assembled from materials, which change their numbers in PvP.
struct MaterialsConfig : remoteconfig::ClientConfig<MaterialsConfig, "Materials"> {
    /// Off unless the remote configuration turns it on. It would start on inside an authoring editor, and the game
    /// has none: it always runs as on a device.
    bool Enabled = false;

    void Describe(Fields& fields);
    /// Outside retail builds only.
    void ToggleConfig();
};

/// Which optional numbers the weapon panels show. The server's member reads straight into this record, whose fields
/// bear its names, so it has no payload type of its own; a member that is missing reads as the defaults.
struct ArsenalScreenConfig : remoteconfig::BackendConfig<ArsenalScreenConfig, "arsenalScreen"> {
    bool showAbsoluteMaxStats = false;
    bool showFireRate = false;

    void Describe(Fields& fields);
    /// The weapon's highest numbers are shown in place of those the campaign lets it reach now.
    bool ShowAbsoluteMaxStats() const { return showAbsoluteMaxStats; }
    bool ShowFireRate() const { return showFireRate; }
};

}  // namespace karvex::weapons
