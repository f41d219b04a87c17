#pragma once

#include <functional>
#include <memory>
#include <string>

#include "base/ref.h"
#include "base/signal.h"
#include "game/store/not_enough_currency_info.h"
#include "game/store/shortfall/analytics_client.h"
#include "game/store/shortfall/buy_adapter.h"
#include "game/store/shortfall/not_enough_currency_popup.h"
#include "game/store/shortfall/options.h"

namespace karvex::ui {
class PopupFactory;
}

namespace karvex::store::shortfall {

/// While it lives, answers the store's NotEnoughCurrency: offers packs, buys the chosen one, and lets whoever asked go
/// on. The game server chooses the packs; when it gives no usable answer the game chooses them itself.
class ViewController : public Tracked {
public:
    using Step = std::function<void()>;

    /// The popups are the factory's: the shortfall popup, made on first use, and the preloaded bundle offer and reward
    /// presenter. The post-purchase discount popup is not handed in: the menus make it on its first use, after this
    /// controller, and the purchase finds it then.
    explicit ViewController(ui::PopupFactory& popups);
    /// The same, choosing the packs and buying them as it is told.
    ViewController(ui::PopupFactory& popups, std::unique_ptr<IPolicyFactory> policyFactory,
                   std::unique_ptr<IPolicyFactory> fallbackPolicyFactory, std::unique_ptr<IBuyAdapter> buyAdapter);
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

    Ref<ui::PopupFactory> _popups;
    Ref<NotEnoughCurrencyPopup> _popup;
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
