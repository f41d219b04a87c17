#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "base/date_time.h"
#include "framework/core/save/saveable.h"

namespace karvex::store {

class IBuyable;
struct IapTransaction;

/// One real-money purchase.
struct IapOrderInfo {
    std::string Sku;
    std::string Description;
    DateTime BoughtAt;
    std::string TransactionId;
    int PriceTier = 0;
    std::int64_t SoftCurrencyGain = 0;
    int HardCurrencyGain = 0;
    int PvpCurrencyGain = 0;

    /// Empty for anything but a pack.
    static IapOrderInfo Parse(const IapTransaction& transaction, const IBuyable* item);
    static IapOrderInfo Load(const core::SaveValue& value);
    core::SaveValue Save() const;

    const std::string& ProductId() const { return Sku; }
};

/// Questions about what the player has bought with real money.
class IPurchaseHistoryReader {
public:
    virtual ~IPurchaseHistoryReader() = default;

    virtual bool ContainsSku(std::string_view sku) const = 0;
    virtual int GetCount(std::string_view sku) const = 0;
    virtual int GetCount() const = 0;
    virtual const std::vector<IapOrderInfo>& AllPurchases() const = 0;
    /// Null when it was never bought.
    virtual const IapOrderInfo* GetLastPurchase(std::string_view sku) const = 0;
    /// Whole days; -1 without any purchase.
    virtual std::int64_t DaysSinceLastPurchase() const = 0;
    virtual int DaysWithPurchases() const = 0;
};

/// Every real-money purchase, in the order they were made.
class PurchaseHistoryRepository final : public IPurchaseHistoryReader,
                                        public core::ISimpleSavable,
                                        public core::ISimpleLoadable {
public:
    void Add(IapOrderInfo order) { _transactions.push_back(std::move(order)); }

    bool ContainsSku(std::string_view sku) const override { return GetCount(sku) > 0; }
    int GetCount(std::string_view sku) const override;
    int GetCount() const override { return static_cast<int>(_transactions.size()); }
    const std::vector<IapOrderInfo>& AllPurchases() const override { return _transactions; }
    const IapOrderInfo* GetLastPurchase(std::string_view sku) const override;
    std::int64_t DaysSinceLastPurchase() const override;
    int DaysWithPurchases() const override;

    core::SaveValue Save() const override;
    void Load(const core::SaveValue& value) override;

private:
    std::vector<IapOrderInfo> _transactions;
};

}  // namespace karvex::store
