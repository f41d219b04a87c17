#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "base/enum.h"
#include "engine/widgets/sprite.h"
#include "game/store/currency.h"
#include "game/store/items/pack_tables.h"

// Which packs are proposed to a player who is short of currency, and the ways of choosing them.
namespace karvex::store::shortfall {

/// The currencies that packs are sold for; the game server knows them by these names.
KARVEX_ENUM(CurrencyType, Soft, Hard, Pvp);

/// Who chose the packs, as the purchase tells the game server (see `BuyAdapter::ParsePurchaseProcessor`).
KARVEX_ENUM(PurchaseProcessor, Default, NotEnoughCurrency);

struct PolicyInfo {
    shortfall::CurrencyType CurrencyType;
    /// The price less the balance; negative when the balance is enough.
    std::int64_t CurrencyNeeded = 0;
};

/// One pack as it is offered.
struct Option {
    std::string PackDataUId;
    std::string Title;
    std::int64_t CurrencyAmount = 0;
    /// Before a promotion's multiplier.
    std::int64_t PreviousCurrencyAmount = 0;
    std::string PriceLabel;
    Sprite Texture;
};

struct FetchOptionsPayload {
    shortfall::CurrencyType CurrencyType;
    std::vector<Option> Options;
    shortfall::PurchaseProcessor PurchaseProcessor = shortfall::PurchaseProcessor::Default;
    bool BestOfferOption = false;
};

/// What a policy answers. A failure carries no payload.
struct FetchOptionsResponse {
    bool Success = false;
    std::optional<FetchOptionsPayload> Payload;
};

/// A way of choosing the options for one shortfall, which it is built with.
class IPolicy {
public:
    using Callback = std::function<void(const FetchOptionsResponse&)>;

    virtual ~IPolicy() = default;
    virtual void FetchOptions(Callback callback) = 0;
    virtual std::string GetPolicyId() const = 0;
};

class IPolicyFactory {
public:
    virtual ~IPolicyFactory() = default;
    virtual std::shared_ptr<IPolicy> BuildPolicy(const PolicyInfo& policyInfo) = 0;
};

class IOptionsCache {
public:
    virtual ~IOptionsCache() = default;
    virtual void FetchOptions(std::function<void(const FetchOptionsPayload&)> success,
                              std::function<void()> failure) = 0;
};

/// What the local choice needs to know of the rest of the game.
class IDal {
public:
    virtual ~IDal() = default;
    /// Whether the first real-money purchase doubles its currency.
    virtual bool IsFirstIapDoubleActive() const = 0;
    virtual bool IsIapBlocked(const std::string& iapSku) const = 0;
};

/// Keeps the first successful answer of its policy; nothing expires it, so each shortfall makes a cache of its own.
/// It lives until its policy answers.
class OptionsCache final : public IOptionsCache, public std::enable_shared_from_this<OptionsCache> {
public:
    explicit OptionsCache(std::shared_ptr<IPolicy> policy) : _policy(std::move(policy)) {}

    void FetchOptions(std::function<void(const FetchOptionsPayload&)> success, std::function<void()> failure) override;

private:
    std::shared_ptr<IPolicy> _policy;
    std::optional<FetchOptionsPayload> _payload;
};

namespace CurrencyConverter {
/// Throws ArgumentError for real money and generic currencies.
CurrencyType ParseCurrencyType(Currency currency);
/// Not clamped: a balance above the price gives a negative shortfall.
std::int64_t GetCurrencyDeficit(CurrencyType currencyType, std::int64_t price);
std::int64_t GetCurrencyDisplayAmount(CurrencyType currencyType, std::int64_t amount);
}  // namespace CurrencyConverter

namespace ItemPackStorage {
const StoreItemPackTable& GetItemPackTable(CurrencyType currencyType);
/// By the exact unique id of the entry's pack.
const StoreItemPackInfo* GetItemPack(const StoreItemPackTable& table, std::string_view uniqueId);
/// An amount above 0 replaces the pack's own.
Option CreateOption(const StoreItemPackInfo& entry, double valueMultiplier, std::int64_t amount);
/// Every pack whose product is not blocked, in the table's order.
std::vector<Option> CreateOptions(CurrencyType currencyType, double valueMultiplier,
                                  const std::function<bool(const std::string& iapSku)>& isIapBlocked);
}  // namespace ItemPackStorage

}  // namespace karvex::store::shortfall
