#pragma once

#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/scene/component.h"
#include "game/store/buy_result.h"
#include "game/store/iap/iap_id.h"
#include "game/store/iap/price_repository.h"
#include "game/store/rewards/iap_reward_applier.h"

namespace karvex::store {

class IBuyable;
struct IapReceipt;
struct RedeemResponse;

/// Real-money purchases and their prices. A purchase is paid on the platform, credited by the game server and only
/// then granted; a payment that could not be credited is kept, and settled at a later connection.
class Iap : public Component, public IIapPurchaseHandler {
public:
    // These records are declared beside the component rather than inside it: the items' data and many headers name
    // them through forward declarations, which a nested class cannot have.
    using BuyResult = IapBuyResult;
    using Id = IapId;
    using ProductInfo = store::ProductInfo;
    using Transaction = IapTransaction;
    /// The reward is empty unless it succeeded.
    using Callback = std::function<void(IapBuyResult, const IapReward&)>;

    Iap();

    /// The records must outlive this component.
    void LoadProducts(std::vector<const IapId*> ids);
    const std::vector<const IapId*>& Ids() const { return _ids; }
    std::vector<std::string> GetProductsIds() const;
    const IapId* FindId(std::string_view productId) const;
    const IapId* FindId(std::string_view productId, int quantity) const;
    std::optional<ProductInfo> GetProductInfo(const IapId& id, int quantity) const;

    /// The platform's, or else the expected one.
    std::string GetPrice(const std::string& productId);
    std::string GetExpectedPrice(std::string_view productId) const;
    float GetPriceValue(const std::string& productId) { return _prices.GetPriceValue(productId); }
    std::string GetCurrencyCode(const std::string& productId) { return _prices.GetCurrencyCode(productId); }
    static std::string GetFormattedDolarPrice(float priceTier);

    static bool IsAvailable();
    bool IsBusy() const { return _isBusy; }
    /// Answers once, possibly before it returns. The processor and the offer (empty for none) tell the game server
    /// which feature sold the item, and so what the purchase grants.
    void Buy(IBuyable& item, int quantity, PurchaseProcessor processor, const std::string& offerId,
             const std::string& placement, Callback done);

    /// The reward that the game server credited for a transaction being granted now.
    void GetTransactionReward(const std::string& transactionId, const RewardCallback& success,
                              const FailureCallback& failure) override;
    void GetSubscriptionReward(const std::string& transactionId, const RewardCallback& success,
                               const FailureCallback& failure) override;

private:
    void OnStart() override;

    std::vector<sdk::Product> PlatformProducts() const;
    std::optional<IapBuyResult> FindObstacle(const IBuyable& item) const;
    void SettleKeptReceipts();
    void Redeem(const IapReceipt& receipt, Callback done);
    IapReward Grant(const IapReceipt& receipt, const RedeemResponse& answer);

    std::vector<const IapId*> _ids;
    /// By transaction, while it is granted: what the game server credited, and the game has still to give.
    OrderedMap<std::string, IapReward> _creditedRewards;
    InAppPurchasePriceRepository _prices;
    bool _isBusy = false;
};

}  // namespace karvex::store
