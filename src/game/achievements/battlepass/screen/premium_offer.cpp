/*
 * Keeps the premium lane's offer in step with the pass it follows and runs the purchase that opens
 * the lane. Enabling takes up the service's current pass and disabling lets go of it; both go
 * through Follow, which moves the signal subscription and redraws. Refresh derives every widget's
 * state from the followed pass, the pack table and the purchase flag, so each change of one of
 * these here ends in a call to it.
 */
#include "game/achievements/battlepass/screen/premium_offer.h"

#include "base/guard.h"
#include "base/log.h"
#include "engine/content/resources.h"
#include "engine/scene/scene_object.h"
#include "engine/widgets/controls/button.h"
#include "engine/widgets/label.h"
#include "framework/localization/localization.h"
#include "framework/ui/popups/popup_factory.h"
#include "game/achievements/battlepass/battle_pass_data.h"
#include "game/achievements/battlepass/battle_pass_service.h"
#include "game/app/app.h"
#include "game/app/services/service_provider.h"
#include "game/menus/popups/dialog_popup.h"
#include "game/store/buy_result.h"
#include "game/store/iap/iap.h"
#include "game/store/items/pack_tables.h"
#include "game/store/items/store_item_pack_data.h"
#include "game/store/store.h"

namespace karvex::achievements {

using app::App;
using localization::Localization;

KARVEX_COMPONENT(BattlePassPremiumOffer);

namespace {

constexpr const char* PackTableName = "GenericIapPackTable";

// Null when the table fails to load, the product id is empty or the table has no such pack;
// Refresh and OnBuyClick both take null as nothing to sell.
Ref<store::StoreItemPackData> PackOf(const std::string& productId) {
    const Ref<store::GenericIapPackTable> table = Resources::Load<store::GenericIapPackTable>(PackTableName);
    return table && !productId.empty() ? table->GetStoreItemPackData(productId) : nullptr;
}

}  // namespace

void BattlePassPremiumOffer::Describe(Fields& fields) {
    Component::Describe(fields);
    fields("premiumProductId", _premiumProductId);
    fields.Required("closed", _closed);
    fields.Required("open", _open);
    fields.Required("buyButton", _buyButton);
    fields.Required("priceLabel", _priceLabel);
    fields.Method("OnBuyClick", &BattlePassPremiumOffer::OnBuyClick);
}

void BattlePassPremiumOffer::OnEnable() {
    Follow(App::IsValid() ? App::ServicesProvider().GetBattlePassService().CurrentBattlePass() : nullptr);
}

void BattlePassPremiumOffer::OnDisable() {
    Follow(nullptr);
}

// The old pass is unsubscribed while _pass still points to it, so following the same pass again
// leaves one subscription, not two. With null, the redraw shows the closed look with no price and
// a disabled button.
void BattlePassPremiumOffer::Follow(std::shared_ptr<BattlePassData> pass) {
    if (_pass) _pass->PremiumActivated.UnsubscribeAll(this);
    _pass = std::move(pass);
    if (_pass) _pass->PremiumActivated.Subscribe(this, &BattlePassPremiumOffer::Refresh);
    Refresh();
}

void BattlePassPremiumOffer::Refresh() {
    const bool open = _pass && _pass->PaidForPremium;
    // For an unpaid pass whose pack is found, the price shows even during a purchase; only the
    // button is then disabled.
    const bool forSale = _pass && !open && PackOf(_premiumProductId);
    _closed->SetActive(!open);
    _open->SetActive(open);
    _priceLabel->SetText(forSale ? App::Store().Iap().GetPrice(_premiumProductId) : std::string());
    _buyButton->SetInteractable(forSale && !_isBuying);
}

void BattlePassPremiumOffer::OnBuyClick() {
    const Ref<store::StoreItemPackData> pack = PackOf(_premiumProductId);
    // One purchase at a time; nothing to sell without a pass, once premium is active, or while the store lacks the
    // pack.
    if (_isBuying || !_pass || _pass->PaidForPremium || !pack) return;
    // Set before Buy, so that an answer arriving within the call itself is not overwritten and the
    // button left disabled.
    _isBuying = true;
    Refresh();
    App::Store().Iap().Buy(*pack, 1, store::PurchaseProcessor::BattlePass, "", "BattlePassScreen",
                           Guard(this, [this, pass = _pass](store::IapBuyResult result, const store::IapReward&) {
                               // Works on the captured pass, not _pass, which may have become null
                               // or another pass by the time the answer comes.
                               _isBuying = false;
                               // The server opened the lane of the pass it runs: the pass held here opens with it, and
                               // the screens that show it hear so.
                               if (result == store::IapBuyResult::Succeeded) {
                                   if (!pass->PaidForPremium) pass->ActivatePremium();
                               } else if (result != store::IapBuyResult::Canceled) {
                                   // A cancelled purchase gets neither log nor popup; any other
                                   // failure is logged even when no popup factory is found.
                                   Log::Error("The premium lane's purchase failed: {0}", EnumName(result));
                                   Ref<ui::PopupFactory> popups = GetComponentInParent<ui::PopupFactory>();
                                   if (!popups) popups = FindObjectOfType<ui::PopupFactory>();
                                   if (popups)
                                       popups->Get<menus::DialogPopup>()->SetInfo("PurchaseFailed", false).Show();
                               }
                               // Re-enables the button after a cancelled or failed purchase, where
                               // the pass does not change.
                               Refresh();
                           }));
}

}  // namespace karvex::achievements
