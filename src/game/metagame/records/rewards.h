#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "base/json.h"
#include "base/ordered_map.h"
#include "game/metagame/records/player_profile.h"

namespace karvex::core {
class SaveDocument;
class SaveValue;
}  // namespace karvex::core

namespace karvex::mods {
struct SpecialBulletStoreData;
}

namespace karvex::metagame {

struct CurrencyReward {
    std::int64_t gold = 0;
    int gems = 0;
    int tokens = 0;

    bool IsEmpty() const { return gold == 0 && gems == 0 && tokens == 0; }
    std::string ToString() const;
    void Describe(Fields& fields);
};

/// The daily reward of the multiplayer subscription. A reward with nothing in it is a default one.
struct SubscriptionReward {
    std::optional<PlayerWeaponInfo> weapon;
    std::optional<PlayerGearInfo> gear;
    std::vector<PlayerModInfo> mods;
    std::optional<CurrencyReward> currency;

    bool IsValid() const { return weapon || gear || !mods.empty() || currency; }
    void Describe(Fields& fields);
};

/// The rewards of a tournament level.
struct PlayerRewards {
    std::int64_t gold = 0;
    int gems = 0;
    int tokens = 0;
    int pvpEnergy = 0;
    int zivazAruEnergy = 0;

    void Describe(Fields& fields);
};

/// A loot box that the server grants. It is the special-offer handler's record, declared here beside the other reward
/// records because the store, the rewards and the loot boxes name it too, and a nested type cannot be forward-declared.
struct LootBoxOffer {
    std::string lootBoxID;
    std::string lootBoxVisualID;
    int amount = 0;
    /// What each opening grants, as the server sent it; the economy reads each as a ClaimableReceipt where the box is
    /// opened. A receipt lists its boxes, so boxes that held receipts would need the receipt's header and the receipt
    /// theirs.
    std::vector<JsonValue> receipts;

    void Describe(Fields& fields);
};

/// So many of one special bullet: a special-bullet card's bullet entry, and the bullets of a reward or an offer.
struct ItemAmount {
    std::string id;
    int amount = 0;

    void Describe(Fields& fields);
    /// A pack's bullets of one kind, by the bullet's id; the store data must name its bullet.
    static ItemAmount Convert(const mods::SpecialBulletStoreData& storeData);
    /// A new record of the same bullet and amount, which the holder may change without touching `other`.
    static ItemAmount Copy(const ItemAmount& other);
};

/// A decal or a pattern in an offer or a reward. An entry that names no amount gives one unit.
struct TemporaryBoostDataOffers {
    std::string id;
    int amount = 1;

    void Describe(Fields& fields);
};

/// The contents of a pack or of a milestone's reward. Made by naming the parts wanted (`{.gold = 5, .gems = 2}`): what
/// is left out is 0 or empty, and an empty list of loot boxes stands for none.
struct IAPItems {
    std::int64_t gold = 0;
    int gems = 0;
    int tokens = 0;
    std::vector<std::string> weapons;
    std::vector<std::string> gears;
    std::vector<TemporaryBoostDataOffers> temporaryBoosts;
    OrderedMap<std::string, int> genericCurrencies;
    std::vector<LootBoxOffer> lootBoxes;
    std::vector<ItemAmount> specialBullets;

    /// The display title of the first thing in it.
    std::string GetTitle() const;
    void Describe(Fields& fields);
};

struct ModReward {
    std::string id;
    int level = 0;

    void Describe(Fields& fields);
    /// In the daily deals' save form.
    core::SaveValue Save(const core::SaveDocument& document) const;
    void Load(const core::SaveValue& value, const core::SaveDocument& document);
};

/// What a purchase on the server has granted.
struct Reward {
    CurrencyReward currency;
    std::vector<std::string> gearIds;
    std::vector<ModReward> modIds;
    std::vector<std::string> temporaryBoostIds;
    std::vector<std::string> weaponIds;
    /// Absent from most answers, and never saved with a deal: a reward loaded from the save keeps what it held before,
    /// none on a fresh one.
    std::optional<std::vector<std::string>> modPackIds;
    std::optional<OrderedMap<std::string, int>> genericCurrencies;

    void Describe(Fields& fields);
    /// In the daily deals' save form, which keeps neither the mod packs nor the generic currencies.
    core::SaveValue Save(const core::SaveDocument& document) const;
    void Load(const core::SaveValue& value, const core::SaveDocument& document);
};

}  // namespace karvex::metagame
