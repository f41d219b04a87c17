#pragma once

#include <cstdint>
#include <optional>

#include "game/economy/currency_cost.h"

namespace karvex::weapons {

class WeaponBuyableInfo;
class WeaponData;

/// A weapon's own prices, as authored and by the rules of each currency, before any discount. None means that the
/// weapon is not sold in that currency.
class IWeaponDataPriceGetter {
public:
    virtual ~IWeaponDataPriceGetter() = default;

    virtual std::optional<std::int64_t> GetSoftCurrencyCost() const = 0;
    virtual std::optional<int> GetHardCurrencyCost() const = 0;
    virtual std::optional<int> GetPvpCurrencyCost() const = 0;
    virtual std::optional<economy::CurrencyCost> GetGenericCurrencyCost() const = 0;
    virtual std::optional<std::int64_t> GetIntegralSoftCurrencyCost() const = 0;
    virtual std::optional<int> GetIntegralHardCurrencyCost() const = 0;
    virtual std::optional<int> GetIntegralPvpCurrencyCost() const = 0;
    virtual std::optional<economy::CurrencyCost> GetIntegralGenericCurrencyCost() const = 0;
};

/// Answers for each currency through a getter of its own. It reads the store info as it is now, so that an override
/// of the cost is seen at once.
class WeaponDataPriceGetter final : public IWeaponDataPriceGetter {
public:
    /// Not while the weapon is above the player's tier and a soft weapon.
    class SoftCurrencyPriceGetter {
    public:
        SoftCurrencyPriceGetter(const WeaponData& weapon, const WeaponBuyableInfo& storeInfo);
        std::optional<std::int64_t> Get() const;
        std::optional<std::int64_t> GetIntegral() const;
        bool IsSoftCurrencyValid(const std::optional<std::int64_t>& price) const;

    private:
        const WeaponData& _weapon;
        const WeaponBuyableInfo& _storeInfo;
    };

    /// A soft weapon is sold for it only above the player's tier, where soft currency is not taken; the price is
    /// multiplied by the weapons' hard-currency factor.
    class HardCurrencyPriceGetter {
    public:
        HardCurrencyPriceGetter(const WeaponData& weapon, const WeaponBuyableInfo& storeInfo);
        std::optional<int> Get() const;
        std::optional<int> GetIntegral() const;
        bool IsHardCurrencyValid(const std::optional<int>& price) const;
        int MultiplyHardCurrencyCost(int price) const;

    private:
        const WeaponData& _weapon;
        const WeaponBuyableInfo& _storeInfo;
    };

    /// As authored.
    class PvpCurrencyPriceGetter {
    public:
        explicit PvpCurrencyPriceGetter(const WeaponBuyableInfo& storeInfo) : _storeInfo(storeInfo) {}
        std::optional<int> Get() const;
        std::optional<int> GetIntegral() const { return Get(); }

    private:
        const WeaponBuyableInfo& _storeInfo;
    };

    /// As authored.
    class GenericCurrencyPriceGetter {
    public:
        explicit GenericCurrencyPriceGetter(const WeaponBuyableInfo& storeInfo) : _storeInfo(storeInfo) {}
        std::optional<economy::CurrencyCost> Get() const;
        std::optional<economy::CurrencyCost> GetIntegral() const { return Get(); }

    private:
        const WeaponBuyableInfo& _storeInfo;
    };

    WeaponDataPriceGetter(const WeaponData& weapon, const WeaponBuyableInfo& storeInfo);

    std::optional<std::int64_t> GetSoftCurrencyCost() const override { return _softCurrencyPriceGetter.Get(); }
    std::optional<int> GetHardCurrencyCost() const override { return _hardCurrencyPriceGetter.Get(); }
    std::optional<int> GetPvpCurrencyCost() const override { return _pvpCurrencyPriceGetter.Get(); }
    std::optional<economy::CurrencyCost> GetGenericCurrencyCost() const override {
        return _genericCurrencyPriceGetter.Get();
    }
    std::optional<std::int64_t> GetIntegralSoftCurrencyCost() const override {
        return _softCurrencyPriceGetter.GetIntegral();
    }
    std::optional<int> GetIntegralHardCurrencyCost() const override { return _hardCurrencyPriceGetter.GetIntegral(); }
    std::optional<int> GetIntegralPvpCurrencyCost() const override { return _pvpCurrencyPriceGetter.GetIntegral(); }
    std::optional<economy::CurrencyCost> GetIntegralGenericCurrencyCost() const override {
        return _genericCurrencyPriceGetter.GetIntegral();
    }

private:
    SoftCurrencyPriceGetter _softCurrencyPriceGetter;
    HardCurrencyPriceGetter _hardCurrencyPriceGetter;
    PvpCurrencyPriceGetter _pvpCurrencyPriceGetter;
    GenericCurrencyPriceGetter _genericCurrencyPriceGetter;
};

}  // namespace karvex::weapons
