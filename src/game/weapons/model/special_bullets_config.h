#pragma once

#include <optional>
#include <string>
#include <vector>

#include "framework/remoteconfig/typed_config.h"
#include "game/metagame/records/cost.h"
#include "game/metagame/records/rewards.h"

namespace karvex::weapons {

struct SpecialBulletsPayload;

/// Whether special bullets are on, from which region, and the store's cards of them. It is read again whenever the
/// server's configuration comes.
struct SpecialBulletsConfig : remoteconfig::BackendConfig<SpecialBulletsConfig, "specialBullets"> {
    struct CardConfigs {
        /// The shared record of a bullet's id and an amount, made from a pack's store data by its `Convert` and
        /// duplicated by its `Copy`.
        using BulletInfos = metagame::ItemAmount;

        std::string id;
        std::vector<BulletInfos> bulletInfos;
        metagame::Cost cost;
        std::string overrideDescription;
        std::string overrideTitle;
        std::string overridePack;
        std::string overrideImage;

        void Describe(Fields& fields);
    };

    using Payload = SpecialBulletsPayload;

    bool enabled = false;
    bool inventoryEnabled = false;
    int UnlockTopRegion = 0;
    /// None until a configuration has come from the server.
    std::optional<std::vector<CardConfigs>> StoreCards;

    void Describe(Fields& fields);
    /// Switched on by a configuration that the server sent, and the player has come far enough.
    bool Enabled() const;
    /// The two setters write the server's switches; nothing of ours writes them, the server's configuration does.
    void SetEnabled(bool value) { enabled = value; }
    bool InventoryEnabled() const { return Enabled() && inventoryEnabled; }
    void SetInventoryEnabled(bool value) { inventoryEnabled = value; }
    /// Every configuration received brings its own list of cards, so any other record counts as a change.
    bool IsDifferent(const remoteconfig::BaseRemoteConfig* otherRemoteConfig) const override {
        const auto* other = As<SpecialBulletsConfig>(otherRemoteConfig);
        return !other || other->enabled != enabled || other->UnlockTopRegion != UnlockTopRegion ||
               &other->StoreCards != &StoreCards;
    }
};

/// The server's section; a section without cards brings an empty list of them.
struct SpecialBulletsPayload : remoteconfig::BaseRemoteConfigPayload<SpecialBulletsConfig> {
    bool enabled = false;
    bool inventoryEnabled = false;
    int unlockTopRegion = 0;
    std::optional<std::vector<SpecialBulletsConfig::CardConfigs>> storeCards;

    void Describe(Fields& fields);
    SpecialBulletsConfig Convert() const override;
};

}  // namespace karvex::weapons
