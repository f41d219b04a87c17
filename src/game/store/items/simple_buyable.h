#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <utility>

#include "base/ref.h"
#include "game/pvp/arena_rank.h"
#include "game/store/buyable.h"

namespace karvex::store {

/// A price with nothing to grant: whoever sells it acts on the purchase's result.
class SimpleBuyable : public Tracked, public IBuyable, public core::ITitled {
public:
    struct Terms {
        const store::IapId* iapId = nullptr;
        std::optional<std::int64_t> softCurrencyCost;
        std::optional<int> hardCurrencyCost;
        std::optional<int> pvpCurrencyCost;
        std::optional<economy::CurrencyCost> genericCurrencyCost;
        bool free = false;
        bool isSoftCurrencyPurchaseLocked = false;
        pvp::Patent patentRequired = pvp::Patent::CopperRaven;
        TimeSpan deliveryTime;
        std::optional<int> skipDeliveryCost;
    };

    explicit SimpleBuyable(std::string uniqueId, std::string name = {}, std::string titleLocalizationKey = {});

    Terms terms;

    const std::string& Name() const override { return _name; }
    void SetName(std::string name) { _name = std::move(name); }
    /// The id and the title key are given at creation only: every kind that wraps one knows them then, and nothing
    /// changes them afterwards, while the terms and the name may still be set.
    const std::string& UniqueId() const override { return _uniqueId; }
    /// The localized text of the title key.
    std::string Title() const override;

    const store::IapId* IapId() const override { return terms.iapId; }
    std::optional<std::int64_t> SoftCurrencyCost() const override { return terms.softCurrencyCost; }
    std::optional<int> HardCurrencyCost() const override { return terms.hardCurrencyCost; }
    std::optional<int> PVPCurrencyCost() const override { return terms.pvpCurrencyCost; }
    std::optional<economy::CurrencyCost> GenericCurrencyCost() const override { return terms.genericCurrencyCost; }
    bool Free() const override { return terms.free; }
    bool IsSoftCurrencyPurchaseLocked() const override { return terms.isSoftCurrencyPurchaseLocked; }
    TimeSpan DeliveryTime() const override { return terms.deliveryTime; }
    void SetDeliveryTime(TimeSpan time) override { terms.deliveryTime = time; }
    std::optional<int> SkipDeliveryCost() const override { return terms.skipDeliveryCost; }
    /// None: a simple buyable has no skip-delivery pricing, and a caller that asks anyway gets no price rather than an
    /// error that would end the game.
    std::optional<int> RemainingSkipDeliveryCost(TimeSpan /*remainingTime*/) const override { return std::nullopt; }
    pvp::Patent PatentRequired() const { return terms.patentRequired; }
    void BuyApply(int /*quantity*/) override {}
    bool CanBuyApply(int /*quantity*/) const override { return true; }

private:
    std::string _uniqueId;
    std::string _name;
    std::string _titleLocalizationKey;
};

}  // namespace karvex::store
