#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "base/enum.h"
#include "framework/core/save/saveable.h"
#include "framework/remoteconfig/typed_config.h"
#include "game/offers/sync/offer_card.h"

namespace karvex::offers {

/// A configured, ordered list of weapons at fixed discounts, each offered at most once, at the largest discount that
/// still leaves the player short of its price.
class FixedWeaponOffers : public core::ISimpleSavable, public core::ISimpleLoadable {
public:
    KARVEX_ENUM(SaveTag, LastShowedFixedOfferIndex);

    struct FixedWeaponConfig {
        std::string WeaponId;
        /// The highest discount in percent for this entry.
        std::int32_t Discount = 0;

        void Describe(Fields& fields);
    };

    struct Config : remoteconfig::ClientConfig<Config, "FixedWeaponOffers"> {
        std::vector<FixedWeaponConfig> Weapons = {{"d1f1caf7", 70}, {"d1f1caf7", 80}, {"412ab9ec", 82}};
        std::int32_t MinDiscount = 50;

        void Describe(Fields& fields);
    };

    static const Config& GetConfig() { return Config::Get(); }

    /// Walks the entries behind the last shown one; sets the current position when it gives a card.
    std::optional<WeaponOfferCard> GetFixedWeaponOffer(std::int64_t softAmount, int hardAmount);
    std::optional<WeaponOfferCard> TestFixedOffer(const FixedWeaponConfig& weaponInfo, std::int64_t playerSoft,
                                                  int playerHard) const;
    void OnWillTryToShow() { _currentFixedOfferIndex = _lastShowedFixedOfferIndex; }
    void OnDidShow() { _lastShowedFixedOfferIndex = _currentFixedOfferIndex; }

    int LastShowedFixedOfferIndex() const { return _lastShowedFixedOfferIndex; }

    /// The largest number not above the value whose last digit is the discount's.
    static int MultipleOfTen(float value, int discount);
    /// The discount in percent at which the price is what the player holds plus one: any lower leaves them short.
    static float LargestDiscountPossible(double userMoney, double weaponPrice);
    /// The smaller of the two currencies' largest discounts, each ending in the discount's last digit.
    static int LargestDiscountWhichUserCantPurchase(std::int64_t playerSoft, int playerHard, std::int64_t valueSoft,
                                                    int valueHard, int discount);
    /// A missing price as the largest one, which no player can pay.
    static std::int64_t ValueOrMaxLong(std::optional<std::int64_t> value);
    static int ValueOrMax(std::optional<int> value);

    /// The inventory's weapon of that unique id; none for an id of another kind of item.
    static Ref<weapons::WeaponData> GetWeaponByID(const std::string& id);

    core::SaveValue Save() const override;
    void Load(const core::SaveValue& value) override;

private:
    int _lastShowedFixedOfferIndex = -1;
    int _currentFixedOfferIndex = -1;
};

}  // namespace karvex::offers
