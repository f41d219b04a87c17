/*
 * These small components hang beside the store's widgets and act on a click or when their object
 * appears. The buy button's wrapper sends the click to the money or the hard-currency path. Both
 * paths report the attempt first, then let the buy panel make the purchase and report the outcome
 * from its callback. Others report how the store was opened and start a visit, and one hides two
 * packs before laying out their table again. They keep no state beyond their authored references
 * and the panel once found.
 */
#include "game/store/legacy/store_companions.h"

#include "engine/scene/scene_object.h"
#include "engine/widgets/layout/layout_groups.h"
#include "game/analytics/analytics.h"
#include "game/store/buyable.h"
#include "game/store/iap/iap_id.h"
#include "game/store/panel/buy_panel.h"
#include "game/store/popups/one_time_offer_popup.h"

namespace karvex::store {
namespace {

analytics::IPackStoreAnalytics& StoreEvents() {
    return analytics::Analytics::PackStoreAnalytics();
}

}  // namespace

KARVEX_COMPONENT(PackageStoreBuyPanelClickWrapper);
KARVEX_COMPONENT(StoreAnalytics);
KARVEX_COMPONENT(PackStoreStartAnalyticsHelper);
KARVEX_COMPONENT(NonPayerPacksABTestChooser);
KARVEX_COMPONENT(OneTimeOfferSelector);

void PackageStoreBuyPanelClickWrapper::Describe(Fields& fields) {
    Component::Describe(fields);
    fields("buyPanel", _buyPanel);
    fields.Method("OnPurchaseClick", &PackageStoreBuyPanelClickWrapper::OnPurchaseClick);
}

// An authored panel wins; otherwise the one on the same object is looked up at first use and kept.
store::BuyPanel* PackageStoreBuyPanelClickWrapper::Panel() {
    if (!_buyPanel) _buyPanel = GetComponent<store::BuyPanel>();
    return _buyPanel.Get();
}

// The card's buy panel is on the same object; a purchase is logged only for an enabled option, which needs the panel's
// item, so the two logs below need not ask again.
void PackageStoreBuyPanelClickWrapper::OnPurchaseClick() {
    store::BuyPanel* panel = Panel();
    // Money is asked about first, so a panel with both options enabled is bought and logged as a
    // money purchase. With neither enabled the click does nothing.
    if (HasFlag(panel->EnabledOptions(), BuyOptions::Iap)) {
        LogIapPurchase();
    } else if (HasFlag(panel->EnabledOptions(), BuyOptions::Hard)) {
        LogHardCurrencyPurchase();
    }
}

void PackageStoreBuyPanelClickWrapper::LogIapPurchase() {
    store::BuyPanel* panel = Panel();
    const IapId* id = panel->Item()->IapId();
    // A pack without an id gives an empty list, just as an id without products does, and both are
    // logged as "no_sku".
    const std::vector<std::string> products = id ? id->GetProductsIds() : std::vector<std::string>();
    const std::string sku = products.empty() ? "no_sku" : products.front();
    StoreEvents().IapPurchaseClick(sku, "", "");
    // The callback holds its own copy of the sku, so it doesn't depend on this call's locals when
    // the result arrives.
    panel->BuyAny([sku](BuyResult result) {
        if (IsSuccess(result)) {
            StoreEvents().IapPurchaseSucceeded(sku, "", "");
        } else {
            StoreEvents().IapPurchaseFailed(sku, "", "", "");
        }
    });
}

void PackageStoreBuyPanelClickWrapper::LogHardCurrencyPurchase() {
    store::BuyPanel* panel = Panel();
    const std::string item = panel->Item()->UniqueId();
    // Item and cost are read once, before buying, so the attempt and its outcome are logged with
    // the same values.
    const std::string cost = analytics::DiamondCost(*panel->Item());
    StoreEvents().PurchaseWithHardCurrency(item, cost);
    panel->BuyAny([item, cost](BuyResult result) {
        if (IsSuccess(result)) {
            StoreEvents().PurchaseWithHardCurrencySucceeded(item, cost);
        } else {
            StoreEvents().PurchaseWithHardCurrencyFailed(item, cost);
        }
    });
}

void StoreAnalytics::Describe(Fields& fields) {
    Component::Describe(fields);
    fields("_location", _location);
    fields("openOption", _openOption);
    fields.Method("ButtonClicked", &StoreAnalytics::ButtonClicked);
}

void StoreAnalytics::ButtonClicked() {
    analytics::Analytics::PacksStoreOpened(_location);
    // The tab is recorded before the opening is reported below, and only when the player came
    // through the plus button.
    if (_openOption == analytics::StoreOpenOption::PlusSignButton) StoreEvents().SetTabShowCurrencyTabAsCurrent();
    analytics::PackStoreOpened(_openOption);
}

// The visit names the screen that the player came from: by the time the store's object appears, the screen logged as
// shown is the store itself.
void PackStoreStartAnalyticsHelper::OnEnable() {
    StoreEvents().StartStoreInteraction(analytics::Analytics::Screens::GetPreviousSourceScreen().value_or(""),
                                        analytics::TopRegionNumber(), analytics::Analytics::GetLastSelectedLevelName());
}

void NonPayerPacksABTestChooser::Describe(Fields& fields) {
    Component::Describe(fields);
    fields("oneDollarPack", _oneDollarPack);
    fields("twoDollarPack", _twoDollarPack);
    // OnEnable uses the table without a check, while either pack may be left out.
    fields.Required("table", _table);
}

void NonPayerPacksABTestChooser::OnEnable() {
    for (const Ref<SceneObject>& pack : {_oneDollarPack, _twoDollarPack}) {
        if (pack) pack->SetActive(false);
    }
    // Runs after the packs are hidden, so that the layout sees which ones remain.
    _table->Reposition();
}

void OneTimeOfferSelector::Describe(Fields& fields) {
    Component::Describe(fields);
    fields("popup", _popup);
}

}  // namespace karvex::store
