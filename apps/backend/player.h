#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "base/json.h"
#include "base/ordered_map.h"

namespace karvex {
class Fields;
}

namespace karvex::backend {

struct WeaponPart {
    int level = 0;
    std::int64_t deliveryTimeUnix = -1;

    bool operator==(const WeaponPart&) const = default;
    void Describe(Fields& fields);
};

struct Weapon {
    std::string weaponId;
    OrderedMap<std::string, WeaponPart> upgrades;

    bool operator==(const Weapon&) const = default;
    void Describe(Fields& fields);
};

struct Gear {
    std::string gearId;
    bool isEquipped = false;
    int upgradeLevel = 0;
    std::int64_t upgradeDeliveryTimeUnix = -1;

    bool operator==(const Gear&) const = default;
    void Describe(Fields& fields);
};

/// Identity, balances and progress, as the game reads them.
struct PlayerInfo {
    std::string id;
    std::string userId;
    std::string publicId;
    std::string name;
    std::string countryCode;
    std::int64_t gold = 0;
    int gems = 0;
    int tokens = 0;
    int rank = 0;
    int currentPatent = 0;
    std::int64_t premiumExpiry = 0;
    std::int64_t premiumPlusExpiry = 0;
    int topRegion = 0;
    int xpLevel = 0;
    std::int64_t createdAt = 0;

    bool operator==(const PlayerInfo&) const = default;
    void Describe(Fields& fields);
};

/// What a player has left of one energy. Dates are Unix seconds.
struct Energy {
    int energy = 0;
    std::int64_t startDate = 0;
    int refills = 0;
    std::int64_t refillStartDate = 0;

    bool operator==(const Energy&) const = default;
    void Describe(Fields& fields);
};

/// All that the stand-in keeps about one player.
struct Player {
    PlayerInfo info;
    std::vector<Weapon> weapons;
    std::string equippedWeaponId;
    std::vector<Gear> gears;
    OrderedMap<std::string, int> consumables;
    OrderedMap<std::string, int> genericCurrencies;
    OrderedMap<std::string, Energy> energies;
    JsonValue temporaryBoosts = JsonValue::Array();
    JsonValue mods = JsonValue::Array();
    /// Whatever else a feature's routes keep, under a name of the feature's choice.
    OrderedMap<std::string, JsonValue> features;

    /// Null when not owned.
    Weapon* FindWeapon(const std::string& weaponId);
    Gear* FindGear(const std::string& gearId);
    /// These give the item unless it is already owned. A weapon comes with the upgrades that were asked for it before
    /// the player held it (`features["fullyUpgradedWeapons"]`: {weaponId: {"level", "parts"}}).
    Weapon& GrantWeapon(const std::string& weaponId);
    Gear& GrantGear(const std::string& gearId);

    void Describe(Fields& fields);
};

}  // namespace karvex::backend
