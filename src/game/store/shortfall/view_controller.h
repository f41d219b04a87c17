#pragma once

#include <functional>
#include <string_view>

#include "base/ref.h"
#include "game/store/not_enough_currency_info.h"
#include "game/store/shortfall/analytics_client.h"
#include "game/store/shortfall/not_enough_currency_popup.h"
#include "game/store/shortfall/options.h"

namespace karvex::ui {
class PopupFactory;
}

namespace karvex::store {
class StoreItemPackData;
struct IapReward;
}  // namespace karvex::store

namespace karvex::store::shortfall {

/// While it lives, answers the store's NotEnoughCurrency: offers packs, buys the chosen one, and lets whoever asked go
/// on.
class ViewController : public Tracked {
public:
    explicit ViewController(ui::PopupFactory& popups);

private:
    using Step = std::function<void()>;

    void ShowNotEnoughCurrencyPopup(const ShowNotEnoughCurrencyInfo& info);
    void FetchOptions(const IPolicy& policy, const ShowNotEnoughCurrencyInfo& info, Step failure);
    void DisplayOptions(const ShowNotEnoughCurrencyInfo& info, const FetchOptionsPayload& payload,
                        std::string_view policyId);
    OptionPanel::Info CreatePanel(PackType packType, const FetchOptionsPayload& payload, const Option& option,
                                  float scale, const Step& buyCallback);
    void BuyOption(PackType packType, StoreItemPackData& pack, PurchaseProcessor processor, const Step& buyCallback);
    void HandlePurchaseSuccess(const std::string& title, const IapReward& reward, const Step& buyCallback,
                               const Ref<StoreItemPackData>& pack, PurchaseProcessor processor);
    void HandlePurchaseFailure(IapBuyResult result);
    NotEnoughCurrencyPopup& Popup();
    /// The offers shown last are gone without a purchase: tells whoever asked for them.
    void LeaveWithoutCurrency();

    Ref<ui::PopupFactory> _popups;
    Ref<NotEnoughCurrencyPopup> _popup;
    AnalyticsClient _analyticsClient;
    /// Of the offers on screen, until they are bought or left.
    Step _currencyNotBought;
};

}  // namespace karvex::store::shortfall
