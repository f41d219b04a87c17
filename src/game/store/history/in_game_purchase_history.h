#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "base/ref.h"
#include "framework/core/items/identity.h"
#include "framework/core/save/saveable.h"
#include "game/store/currency.h"

namespace karvex::store {

class IBuyable;
class Store;

/// One purchase for a currency of the game, or a day's purchases of one item.
struct InGameOrderInfo {
    std::string sku;
    std::string boughtAt;  // of the last purchase, in the round-trip form
    std::string currencyType;
    std::int64_t currencyPrice = 0;
    std::int64_t currencyAfter = 0;
    std::string description;
    std::string expirationDate;  // "-" for anything but a temporary boost
    std::int64_t quantityBought = 0;

    static InGameOrderInfo Parse(const IBuyable& item, CurrencyType currencyType, std::int64_t currencyPrice,
                                 std::int64_t currencyAfter, std::string_view titlePrefix = {});
    /// The names an item may be described by, best first: its report title, its title, its name. Absent ones are
    /// empty.
    static std::vector<std::optional<std::string>> DescriptionPreference(const core::INamed& item);
    /// When a temporary boost bought now would end, in the default text form; "-" for any other item.
    static std::string GetExpirationDate(const IBuyable& item);
    static InGameOrderInfo Load(const core::SaveValue& value);
    core::SaveValue Save() const;

    void IncreaseQuantity(std::int64_t currAdded, std::int64_t currAfter);
};

/// A readable account, kept in the save, of the last two months' purchases for the game's currencies.
class InGamePurchaseHistory final : public Tracked, public core::ISimpleSavable, public core::ISimpleLoadable {
public:
    static constexpr int entryLifetimeInDays = 60;
    static constexpr int maxHistorySize = 1000;

    void SubscribeInItemBought(Store& store);
    /// The entry of a purchase of `quantity` for an in-game currency, made after it was paid; nothing for real money.
    void SaveItemInPurchaseHistory(const IBuyable& item, int quantity, Currency currency);
    /// The entry of a purchase of `quantity` for that currency, made after it was paid.
    static InGameOrderInfo GenerateItem(const IBuyable& item, int quantity, Currency currency);
    static CurrencyType TypeFromCurrency(Currency currency);
    /// The player's balance in a currency of the profile, or of the generic currency selected now; 0 for any other.
    static std::int64_t GetTotalCurrency(CurrencyType currencyType);
    /// Merged into a day's entry of the same item when it is one of those merged, with `currAfter` as the balance.
    void SaveItemInPurchaseHistory(InGameOrderInfo entry, std::int64_t currAfter);
    /// Makes the entry and keeps it with the balance of that currency now; nothing for an invalid currency.
    void SaveItemInPurchaseHistory(const IBuyable& item, CurrencyType currencyType, std::int64_t currencyPrice,
                                   std::int64_t currencyAfter, std::string_view titlePrefix = {});

    core::SaveValue Save() const override;
    void Load(const core::SaveValue& value) override;

private:
    /// A purchase that the store announced, kept as SaveItemInPurchaseHistory keeps it.
    void OnItemBought(IBuyable& item, int quantity, Currency currency);
    bool TryConcatItem(std::string_view sku, std::int64_t currencyPrice, std::int64_t currAfter);
    void CheckReduceHistory();

    /// The items that are bought so often that a day's purchases share one entry.
    static constexpr std::array<std::string_view, 5> _elemsToConcat{"033f52a8", "0ac88b2d", "a0b53532", "d98f72ca",
                                                                    "45b693c2"};

    std::vector<InGameOrderInfo> _inGamePurchaseHistoryCompleteInfo;  // oldest first
};

}  // namespace karvex::store
