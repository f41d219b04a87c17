#pragma once

#include <cstdint>
#include <functional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "base/date_time.h"
#include "framework/core/save/save_value.h"

namespace karvex::store {

class IBuyable;
struct IapTransaction;

/// One real-money purchase. A plain record: `IapOrderInfo{}` is the empty one and `IapOrderInfo{.Sku = productId}` the
/// one for a product id; declared constructors would stop its fields being named where it is made.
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

/// Records real-money purchases.
class IPurchaseHistoryWriter {
public:
    virtual ~IPurchaseHistoryWriter() = default;

    virtual void Add(IapOrderInfo order) = 0;
};

/// The real-money order log, both ways.
class IPurchaseHistoryRepository : public IPurchaseHistoryReader, public IPurchaseHistoryWriter {};

/// Every real-money purchase, in the order they were made.
class PurchaseHistoryRepository final : public IPurchaseHistoryRepository {
public:
    PurchaseHistoryRepository() = default;
    explicit PurchaseHistoryRepository(std::vector<IapOrderInfo> transactions);

    void Add(IapOrderInfo order) override;

    bool ContainsSku(std::string_view sku) const override { return _purchasedSkus.contains(sku); }
    int GetCount(std::string_view sku) const override;
    int GetCount() const override { return static_cast<int>(_transactions.size()); }
    const std::vector<IapOrderInfo>& AllPurchases() const override { return _transactions; }
    const IapOrderInfo* GetLastPurchase(std::string_view sku) const override;
    std::int64_t DaysSinceLastPurchase() const override;
    int DaysWithPurchases() const override;

private:
    std::vector<IapOrderInfo> _transactions;
    std::set<std::string, std::less<>> _purchasedSkus;
};

}  // namespace karvex::store
