#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/widgets/sprite.h"
#include "framework/remoteconfig/typed_config.h"
#include "game/store/buy_result.h"
#include "game/store/currency.h"

// Which packs are proposed to a player who is short of currency.
namespace karvex::store {
class StoreItemPackTable;
struct StoreItemPackInfo;
}  // namespace karvex::store

namespace karvex::store::shortfall {

/// The currencies that packs are sold for; the game server knows them by these names.
KARVEX_ENUM(CurrencyType, Soft, Hard, Pvp);

struct PolicyInfo {
    shortfall::CurrencyType CurrencyType;
    /// The price less the balance.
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
    store::PurchaseProcessor PurchaseProcessor = store::PurchaseProcessor::Default;
    bool BestOfferOption = false;
};

/// The product ids that the game's own choice leaves out.
struct IapBlockerConfig : remoteconfig::ClientConfig<IapBlockerConfig, "IapBlockerConfig"> {
    std::vector<std::string> ListBlockedSkuIos;
    std::vector<std::string> ListBlockedSkuAndroid;

    IapBlockerConfig();
    void Describe(Fields& fields);
    bool IsIapBlocked(std::string_view iapSku) const;
};

namespace CurrencyConverter {
/// Throws ArgumentError for real money and generic currencies.
CurrencyType ParseCurrencyType(Currency currency);
std::int64_t GetBalance(CurrencyType currencyType);
std::int64_t GetCurrencyDeficit(CurrencyType currencyType, std::int64_t price);
std::int64_t GetCurrencyDisplayAmount(CurrencyType currencyType, std::int64_t amount);
}  // namespace CurrencyConverter

namespace ItemPackStorage {
const StoreItemPackTable& GetItemPackTable(CurrencyType currencyType);
/// An amount above 0 replaces the pack's own.
Option CreateOption(const StoreItemPackInfo& entry, double valueMultiplier, std::int64_t amount);
/// Every pack that is not blocked, in the table's order.
std::vector<Option> CreateOptions(CurrencyType currencyType, double valueMultiplier);
}  // namespace ItemPackStorage

/// A way of choosing the options.
class IPolicy {
public:
    /// Given nothing when the policy has no usable answer.
    using Callback = std::function<void(const std::optional<FetchOptionsPayload>&)>;

    virtual ~IPolicy() = default;
    virtual void FetchOptions(const PolicyInfo& info, Callback callback) const = 0;
    virtual std::string_view GetPolicyId() const = 0;
};

/// Asks the game server. Packs that this game does not have are left out.
class RemotePolicy final : public IPolicy {
public:
    void FetchOptions(const PolicyInfo& info, Callback callback) const override;
    std::string_view GetPolicyId() const override { return "Remote"; }
};

/// Up to three of the smallest packs that cover the shortfall; the largest pack when fewer than two do.
class LegacyPolicy final : public IPolicy {
public:
    void FetchOptions(const PolicyInfo& info, Callback callback) const override;
    std::string_view GetPolicyId() const override { return "Legacy"; }
};

}  // namespace karvex::store::shortfall
