#pragma once

#include <functional>
#include <memory>
#include <string>

#include "base/ref.h"
#include "base/signal.h"
#include "framework/ui/windows/lazy_view.h"
#include "game/store/not_enough_currency_info.h"
#include "game/store/shortfall/analytics_client.h"
#include "game/store/shortfall/buy_adapter.h"
#include "game/store/shortfall/not_enough_currency_popup.h"
#include "game/store/shortfall/options.h"

namespace karvex::economy {
class CollectRewardsPopupPlayer;
}

namespace karvex::menus {
class DialogPopup;
}

namespace karvex::store::shortfall {

/// While it lives, answers the store's NotEnoughCurrency: offers packs, buys the chosen one, and lets whoever asked go
/// on. The game server chooses the packs; when it gives no usable answer the game chooses them itself.
class ViewController : public Tracked {
public:
    using Step = std::function<void()>;

    /// The shortfall popup, made on first use; the preloaded bundle offer and reward presenter, which the purchase
    /// uses; and the preloaded dialog that says a payment is still to be credited. The post-purchase discount popup is
    /// not handed in: it is the menus' shared one, which the purchase finds through its instance (a second lazy
    /// reference to it could make a second popup while the first is showing).
    ViewController(ui::LazyViewReference<NotEnoughCurrencyPopup> popup,
                   const Ref<SubscriptionBundlePopup>& subscriptionBundlePopup,
                   const Ref<economy::CollectRewardsPopupPlayer>& collectRewardsPopupPlayer,
                   const Ref<menus::DialogPopup>& dialog);
    /// The same, choosing the packs and buying them as it is told.
    ViewController(ui::LazyViewReference<NotEnoughCurrencyPopup> popup, const Ref<menus::DialogPopup>& dialog,
                   std::unique_ptr<IPolicyFactory> policyFactory, std::unique_ptr<IPolicyFactory> fallbackPolicyFactory,
                   std::unique_ptr<IBuyAdapter> buyAdapter);
    /// Disposes of it, if that has not been done.
    ~ViewController() override;

    /// Unhooks it from the store, while the application lives, and from its own event.
    void Dispose();

private:
    void ShowNotEnoughCurrencyPopup(const ShowNotEnoughCurrencyInfo& info);
    void FetchOptions(IPolicyFactory& factory, const PolicyInfo& policyInfo, const ShowNotEnoughCurrencyInfo& info,
                      Step failure);
    void DisplayOptions(const ShowNotEnoughCurrencyInfo& info, const FetchOptionsPayload& payload,
                        const std::string& policyId);
    OptionPanel::Info CreatePanel(PackType packType, CurrencyType currencyType, const Sprite& sprite,
                                  const Option& option, PurchaseProcessor purchaseProcessor, float scale,
                                  const Step& buyCallback);
    void BuyOption(PackType packType, CurrencyType currencyType, const Option& option,
                   PurchaseProcessor purchaseProcessor, const Step& buyCallback);
    void HandlePurchaseSuccess(const Step& callback);
    void HandlePurchaseFailure(IapBuyResult result);
    NotEnoughCurrencyPopup& Popup();

    ui::LazyViewReference<NotEnoughCurrencyPopup> _popup;
    Ref<menus::DialogPopup> _dialog;
    std::unique_ptr<IDal> _dal;
    std::unique_ptr<IPolicyFactory> _policyFactory;
    std::unique_ptr<IPolicyFactory> _fallbackPolicyFactory;
    std::unique_ptr<IBuyAdapter> _buyAdapter;
    AnalyticsClient _analyticsClient;

public:
    /// When options arrive, with the id of the policy that chose them.
    Signal<const ShowNotEnoughCurrencyInfo&, const FetchOptionsPayload&, const std::string&> OnFetchOptions;
};

}  // namespace karvex::store::shortfall
