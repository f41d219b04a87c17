#pragma once

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "base/enum.h"
#include "base/ordered_map.h"

namespace karvex {
class Fields;
}

// The player as the game server describes them. Dates are Unix seconds; power scores are the server's to compute.

namespace karvex::metagame {

KARVEX_ENUM(BoostType, Decal, Pattern);

/// The delivery time of something that is not being upgraded. Readers take any value below 1 to mean this.
inline constexpr std::int64_t NoDelivery = -1;

struct PrivatePlayerInfo {
    std::string id;
    std::string userId;    // with dashes
    std::string publicId;  // what other players see
    std::string name;
    std::string clanId;
    std::string clanName;
    std::string countryCode;
    std::int64_t gold = 0;
    int gems = 0;
    int tokens = 0;
    int rank = 0;
    int currentPatent = 0;
    int pvpEnergy = 0;
    std::int64_t pvpEnergyStartDate = 0;
    int zivazAruEnergy = 0;
    std::int64_t zivazAruEnergyStartDate = 0;
    std::int64_t premiumExpiry = 0;
    std::int64_t premiumPlusExpiry = 0;
    int topRegion = 0;
    int xpLevel = 0;
    std::int64_t createdAt = 0;

    void Describe(Fields& fields);
};

struct PlayerGearInfo {
    std::string gearId;
    bool isEquipped = false;
    int upgradeLevel = 0;
    std::int64_t upgradeDeliveryTimeUnix = NoDelivery;
    std::int64_t powerScore = 0;

    void Describe(Fields& fields);
};

struct PlayerWeaponPartInfo {
    int level = 0;
    std::int64_t deliveryTimeUnix = NoDelivery;

    void Describe(Fields& fields);
};

struct PlayerWeaponInfo {
    std::string weaponId;
    bool isEquipped = false;
    /// By part name.
    OrderedMap<std::string, PlayerWeaponPartInfo> upgrades;
    std::int64_t powerScore = 0;

    // Our JSON reading fills the map typed, part records and all, so the upgrades are already the typed map: there is
    // no untyped form to convert, and so no second, cached copy to keep in step with it.
    const OrderedMap<std::string, PlayerWeaponPartInfo>& GetUpgradesPerPart() const { return upgrades; }
    void SetUpgradesPerPart(OrderedMap<std::string, PlayerWeaponPartInfo> upgradesPerPart) {
        upgrades = std::move(upgradesPerPart);
    }
    void Describe(Fields& fields);
};

/// An applied decal or pattern.
struct TemporaryBoostInfo {
    std::string boostId;
    std::string type;  // a BoostType, in any case
    std::int64_t expireDateUnix = 0;

    void Describe(Fields& fields);
};

struct PlayerModInfo {
    std::string modId;
    int level = 0;
    int xp = 0;
    int equippedSlot = -1;
    std::int64_t expireDateUnix = 0;
    int quantity = 0;

    bool HasExpirationDate() const { return expireDateUnix > 0; }
    /// By the trusted clock.
    bool Expired() const;
    bool IsEquipped() const { return equippedSlot != -1; }
    void Describe(Fields& fields);
};

struct ConsumableInfo {
    std::string id;
    int amount = 0;

    void Describe(Fields& fields);
};

struct PlayerProfile {
    PrivatePlayerInfo player;
    std::vector<PlayerGearInfo> gears;
    std::vector<PlayerWeaponInfo> weapons;
    std::vector<TemporaryBoostInfo> temporaryBoosts;
    std::vector<PlayerModInfo> mods;
    std::vector<ConsumableInfo> consumables;

    /// Null when none is applied.
    const TemporaryBoostInfo* Decal() const;
    const TemporaryBoostInfo* Pattern() const;
    void Describe(Fields& fields);
};

/// What a new player starts with.
struct PlayerCreationProfile {
    PrivatePlayerInfo player;
    std::vector<PlayerWeaponInfo> weapons;

    void Describe(Fields& fields);
};

struct PlayerIdentifiers {
    std::string id;
    std::string userId;
    std::string publicId;
};

}  // namespace karvex::metagame
