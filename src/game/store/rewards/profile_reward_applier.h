#pragma once

#include <cstdint>
#include <string>

#include "base/ordered_map.h"
#include "framework/core/logging/tag_logger.h"

namespace karvex::metagame {
struct ItemAmount;
struct TemporaryBoostDataOffers;
}  // namespace karvex::metagame

namespace karvex::store {

/// Grants things to the player outside a purchase. No cap applies, and an unknown id grants nothing.
class IProfileRewardApplier {
public:
    virtual ~IProfileRewardApplier() = default;

    virtual void GiveDiamonds(int quantity) = 0;
    virtual void GiveGold(std::int64_t quantity) = 0;
    virtual void GiveBattleTokens(int quantity) = 0;
    virtual void GiveWeapon(const std::string& weaponId) = 0;
    virtual void GiveGear(const std::string& gearId) = 0;
    virtual void GiveTemporaryBoost(const metagame::TemporaryBoostDataOffers& temporaryBoost) = 0;
    virtual void GiveSpecialBullet(const metagame::ItemAmount& bulletInfo) = 0;
};

/// Grants to the profile of the running application. It keeps nothing of a grant: make one where it is needed.
class ProfileRewardApplier final : public IProfileRewardApplier {
public:
    void GiveDiamonds(int quantity) override;
    void GiveGold(std::int64_t quantity) override;
    void GiveBattleTokens(int quantity) override;
    void GiveWeapon(const std::string& weaponId) override;
    void GiveGear(const std::string& gearId) override;
    void GiveTemporaryBoost(const metagame::TemporaryBoostDataOffers& temporaryBoost) override;
    void GiveSpecialBullet(const metagame::ItemAmount& bulletInfo) override;
    void GiveGenericCurrency(const OrderedMap<std::string, int>& currencies);
    void GiveTemporaryBoostById(const std::string& id);

private:
    core::TagLogger _logger{"reward-applier"};
};

}  // namespace karvex::store
