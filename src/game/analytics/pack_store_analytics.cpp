/*
 * Turns what happens during a visit to the pack store into analytics events. Callers go through
 * Analytics::PackStoreAnalytics(), which hands out one of two implementations by configuration;
 * the free functions gather the screen, region and mission context for them. Starting or opening a
 * visit stores that context in the object, and each class's Log adds it to the events that follow,
 * so those calls must come first. The store of panels also keeps a list of purchases, begun when a
 * visit or its daily deals start and reported on exit. Leaving resets the home screen card in both
 * classes, and the daily deals flag in the newer one.
 */
#include "game/analytics/pack_store_analytics.h"

#include "base/fields.h"
#include "base/strings.h"
#include "engine/scene/global.h"
#include "game/analytics/analytics.h"
#include "game/app/app.h"
#include "game/app/services/service_provider.h"
#include "game/campaign/model/region_data.h"
#include "game/offers/vault/dezives_vault_interactor.h"
#include "game/profile/profile.h"
#include "game/remoteconfig/player_segmentation.h"
#include "game/store/buyable.h"
#include "game/store/iap/iap_id.h"
#include "game/store/packstore/card.h"
#include "game/store/packstore/pack_store_config.h"
#include "game/store/packstore/store_item_pack_buyable.h"

namespace karvex::analytics {
namespace {

// Joins texts with a comma and a space: "A" and "B" give "A, B", and an empty list gives an empty
// text. The separator depends on the text built so far, so empty entries at the front add none.
std::string Joined(const std::vector<std::string>& texts) {
    std::string joined;
    for (const std::string& text : texts) {
        if (!joined.empty()) joined += ", ";
        joined += text;
    }
    return joined;
}

// No application: no service to ask, and the text is empty (sent as "none"). Segments not yet fetched are JSON's null.
std::string SegmentationText() {
    if (!App::IsValid()) return {};
    const auto& segments = App::ServicesProvider().GetPlayerSegmentationService().PlayerSegmentation().segments;
    return segments ? ToJson(*segments).Dump() : std::string("null");
}

/// The title that a card's item is reported under.
std::string TitleOf(const store::IBuyable& item) {
    // The title interface is looked for at run time because IBuyable itself does not promise one;
    // an item without it is reported under its plain name.
    if (const auto* titled = dynamic_cast<const core::ITitled*>(&item)) return titled->Title();
    return item.Name();
}

}  // namespace

// Both implementations have their own object, so context, counters and card key stored in one are
// not seen by the other.
Global<analytics::PackStoreAnalytics> Analytics::_packStoreAnalytics;
Global<NewPackStoreAnalytics> Analytics::_newPackStoreAnalytics;

// The setting is read at each call and not remembered, so the calls of one visit reach the same
// object only while the setting stays as it is.
IPackStoreAnalytics& Analytics::PackStoreAnalytics() {
    if (store::PackStoreConfig::Get().Enabled) return *_newPackStoreAnalytics;
    return *_packStoreAnalytics;
}

// Without an application, or before any region is unlocked, the first region stands for the top one.
int TopRegionNumber() {
    if (!App::IsValid()) return 0;
    const Ref<campaign::RegionData> top = App::User().Regions().Top();
    return top ? top->Number() : 0;
}

// A missing screen or level is passed on without stopping the visit: the absent screen becomes an
// empty text. The texts need to live only for the call, since both implementations copy them into
// their own strings.
void StartPackStoreInteraction() {
    Analytics::PackStoreAnalytics().StartStoreInteraction(Analytics::Screens::GetCurrentScreenSource().value_or(""),
                                                          TopRegionNumber(), Analytics::GetLastSelectedLevelName());
}

void PackStoreOpened(StoreOpenOption openOption) {
    Analytics::PackStoreAnalytics().Opened(Analytics::GetPurchaseSource().value_or(""), openOption, TopRegionNumber(),
                                           Analytics::GetLastSelectedLevelName());
}

// Only an item with no hard-currency cost at all gives "unknown_cost"; a cost of 0 is a known one
// and gives "0".
std::string DiamondCost(const store::IBuyable& item) {
    const std::optional<int> cost = item.HardCurrencyCost();
    return cost ? std::to_string(*cost) : std::string("unknown_cost");
}

// The older store.

void PackStoreAnalytics::Log(std::string_view eventId, Parameters parameters) {
    // The visit's context is written after the event's own parameters, so an event must not use
    // these key names for something else: its value would be replaced.
    parameters["sourceScreen"] = _sourceScreen;
    parameters["openedThrough"] = _openButtonUsed;
    parameters["topRegion"] = _topRegion;
    parameters["recentMission"] = _recentMissionName;
    // An empty key means the visit did not come from a home screen card, and the parameter is then
    // left out instead of being sent empty.
    if (!_homeScreenSourceCardKey.empty()) parameters["homeScreenCard"] = _homeScreenSourceCardKey;
    LogEvent(eventId, std::move(parameters));
}

// Both names are optional and stay unset until a tab is named, which keeps "no tab yet" apart from
// a tab with an empty name.
Parameters PackStoreAnalytics::Tabs() const {
    return {{"previousTab", _lastTabName}, {"currentTab", _currentTabName}};
}

Parameters PackStoreAnalytics::Purchase(std::string_view offeredItem, std::string_view diamondCost) const {
    Parameters parameters = Tabs();
    parameters["offeredItem"] = offeredItem;
    parameters["diamondCost"] = diamondCost;
    return parameters;
}

void PackStoreAnalytics::StartStoreInteraction(std::string_view sourceScreen, int topRegion,
                                               std::string_view recentMissionName) {
    _sourceScreen = sourceScreen;
    _topRegion = topRegion;
    _recentMissionName = recentMissionName;
    // The interaction is started before the first event is logged, so that this event already
    // belongs to the new visit.
    StartInteraction();
    Log("PackageStoreInteractionStarted");
}

void PackStoreAnalytics::Opened(std::string_view sourceScreen, StoreOpenOption openOption, int topRegion,
                                std::string_view recentMissionName) {
    _sourceScreen = sourceScreen;
    _topRegion = topRegion;
    _recentMissionName = recentMissionName;
    // The enumerator's name is the text sent as "openedThrough", so renaming a StoreOpenOption
    // member changes the reported value.
    _openButtonUsed = EnumName(openOption);
    Log("PackageStoreOpened");
}

void PackStoreAnalytics::IsFirstIapDoubleLayoutActive() {
    Log("IsFirstIapDoubleLayoutActive");
}

// Sets the starting tab without logging a change. A following TabChanged("coins") then reports
// "chooseCurrency" as fromTab and "coins" as toTab.
void PackStoreAnalytics::SetTabShowCurrencyTabAsCurrent() {
    _currentTabName = "chooseCurrency";
}

void PackStoreAnalytics::TabChanged(std::string_view newTab) {
    // The current name has to be moved to the previous one before it is overwritten; in the other
    // order both parameters would name the new tab.
    _lastTabName = _currentTabName;
    _currentTabName = std::string(newTab);
    Log("PackageStoreTabChanged", {{"fromTab", _lastTabName}, {"toTab", _currentTabName}});
}

void PackStoreAnalytics::FreeDiamondVideoClick() {
    // Counted before logging, so the first click reports 1. No method here resets the counters, so
    // they run on from one visit to the next.
    ++_freeVideoSessionClickCount;
    Log("PackageStoreFreeDiamondVideoClick", {{"sessionClickCount", _freeVideoSessionClickCount}});
}

// Reports clicks and completed views together, so the two can be compared: after two clicks and
// one video watched to its end it sends 2 and 1.
void PackStoreAnalytics::FreeDiamondVideoWatched(int diamondRewardQuantity) {
    ++_freeVideoSessionWatchedCount;
    Log("PackageStoreFreeDiamondVideoWatched", {{"sessionClickCount", _freeVideoSessionClickCount},
                                                {"watchCount", _freeVideoSessionWatchedCount},
                                                {"diamondRewardQuantity", diamondRewardQuantity}});
}

void PackStoreAnalytics::PremiumPopupShowedUp() {
    Log("PackageStorePremiumPopupShowedUp", Tabs());
}

void PackStoreAnalytics::PremiumPopupClosed() {
    Log("PackageStorePremiumPopupClosed", Tabs());
}

// Logs nothing itself; the key goes along with later events until LeftPackStore clears it.
void PackStoreAnalytics::SetHomeScreenCardSource(std::string_view cardKey) {
    _homeScreenSourceCardKey = cardKey;
}

// The three real-money events build the same keys on top of the tab names, so that a click can be
// matched with its success or failure; a failure adds the reason.
void PackStoreAnalytics::IapPurchaseClick(std::string_view sku, std::string_view productName,
                                          std::string_view expectedPriceTier) {
    Parameters parameters = Tabs();
    parameters["sku"] = sku;
    parameters["PurchasedItem"] = productName;
    parameters["Price"] = expectedPriceTier;
    Log("PackageStoreIapPurchaseClick", std::move(parameters));
}

void PackStoreAnalytics::IapPurchaseSucceeded(std::string_view sku, std::string_view productName,
                                              std::string_view expectedPriceTier) {
    Parameters parameters = Tabs();
    parameters["sku"] = sku;
    parameters["PurchasedItem"] = productName;
    parameters["Price"] = expectedPriceTier;
    Log("PackageStoreIapPurchaseSuccess", std::move(parameters));
}

void PackStoreAnalytics::IapPurchaseFailed(std::string_view sku, std::string_view productName,
                                           std::string_view expectedPriceTier, std::string_view reason) {
    Parameters parameters = Tabs();
    parameters["sku"] = sku;
    parameters["PurchasedItem"] = productName;
    parameters["Price"] = expectedPriceTier;
    parameters["Reason"] = reason;
    Log("PackageStoreIapPurchaseFail", std::move(parameters));
}

void PackStoreAnalytics::PurchaseWithHardCurrency(std::string_view offeredItem, std::string_view diamondCost) {
    Log("PackageStorePurchaseWithHardCurrency", Purchase(offeredItem, diamondCost));
}

void PackStoreAnalytics::PurchaseWithHardCurrencySucceeded(std::string_view offeredItem, std::string_view diamondCost) {
    Log("PackageStorePurchaseWithHardCurrencySucceeded", Purchase(offeredItem, diamondCost));
}

void PackStoreAnalytics::PurchaseWithHardCurrencyFailed(std::string_view offeredItem, std::string_view diamondCost) {
    Log("PackageStorePurchaseWithHardCurrencyFailed", Purchase(offeredItem, diamondCost));
}

void PackStoreAnalytics::LeftPackStore() {
    // Cleared before the exit is logged, so the exit event carries no "homeScreenCard" and the
    // next visit does not inherit the key.
    _homeScreenSourceCardKey.clear();
    Log("PackageStoreLeft", Tabs());
}

// The store of panels.

NewPackStoreAnalytics* NewPackStoreAnalytics::Current() {
    // Casting a pointer gives null when the older implementation is in use, where casting a
    // reference would throw. Callers must check the result before using it.
    return dynamic_cast<NewPackStoreAnalytics*>(&Analytics::PackStoreAnalytics());
}

void NewPackStoreAnalytics::Log(Event event, Parameters parameters) {
    // Balances are read at the moment of logging, so they show what the player holds when the
    // event is sent. Without an application there is no profile to read, and the three keys are
    // left out.
    if (App::IsValid()) {
        const profile::Profile& user = App::User();
        parameters["hard"] = static_cast<int>(user.HardCurrency());
        parameters["soft"] = static_cast<std::int64_t>(user.SoftCurrency());
        parameters["pvp"] = static_cast<int>(user.PVPCurrency());
    }
    parameters["source"] = _sourceScreen;
    parameters["topRegion"] = _topRegion;
    parameters["recentMission"] = _recentMissionName;
    parameters["openedThrough"] = _openButtonUsed;
    if (!_homeScreenSourceCardKey.empty()) parameters["homeScreenCard"] = _homeScreenSourceCardKey;
    // The event id comes from the enumerator: Event::Exit is sent as "NewPackStoreExit". Renaming
    // a member therefore renames its event.
    LogEvent("NewPackStore" + std::string(EnumName(event)), std::move(parameters));
}

void NewPackStoreAnalytics::NewVisitUnlessDailyDeals() {
    // Replaces any list left from the last visit with an empty one. While daily deals are active
    // the list already belongs to this visit, and clearing it would lose the purchases made since
    // the deals were shown.
    if (!_dailyDealsActive) _purchasedItems.emplace();
}

void NewPackStoreAnalytics::AddCosts(Parameters& parameters, const store::IBuyable& item, std::string_view prefix) {
    // Copied into a string because a string_view cannot simply be added to a literal with +.
    const std::string start(prefix);
    // A cost that is absent or 0 adds no key. With prefix "deal0_", an item costing 50 hard and 0
    // soft currency adds only "deal0_cost_hard" with the text "50".
    if (const std::optional<int> hard = item.HardCurrencyCost(); hard && *hard > 0)
        parameters[start + "cost_hard"] = std::to_string(*hard);
    if (const std::optional<std::int64_t> soft = item.SoftCurrencyCost(); soft && *soft > 0)
        parameters[start + "cost_soft"] = std::to_string(*soft);
    if (const std::optional<int> pvp = item.PVPCurrencyCost(); pvp && *pvp > 0)
        parameters[start + "cost_pvp"] = std::to_string(*pvp);
    const store::IapId* product = item.IapId();
    // A pack of the catalogue paid in gems carries its product, but is not sold as one.
    if (const auto* pack = dynamic_cast<const store::StoreItemPackBuyable*>(&item);
        pack && pack->IsIAPBoughtWithOtherMethod())
        product = nullptr;
    if (product) parameters[start + "cost_iap"] = std::to_string(product->ExpectedPriceTier());
}

Parameters NewPackStoreAnalytics::Item(const store::IBuyable& item, std::string_view panel) {
    Parameters parameters{{"PurchasedItem", TitleOf(item)}, {"Tab", panel}};
    AddCosts(parameters, item);
    return parameters;
}

void NewPackStoreAnalytics::StartStoreInteraction(std::string_view sourceScreen, int topRegion,
                                                  std::string_view recentMissionName) {
    _sourceScreen = sourceScreen;
    _topRegion = topRegion;
    _recentMissionName = recentMissionName;
    // The list is renewed before the first event, so purchases of an earlier visit cannot show up
    // in this one's exit.
    NewVisitUnlessDailyDeals();
    StartInteraction();
    Log(Event::InteractionStarted, {{"playerSegmentation", SegmentationText()}});
}

// Unlike the older store's version, this only stores the context and prepares the purchase list;
// no event is sent.
void NewPackStoreAnalytics::Opened(std::string_view sourceScreen, StoreOpenOption openOption, int topRegion,
                                   std::string_view recentMissionName) {
    _sourceScreen = sourceScreen;
    _recentMissionName = recentMissionName;
    _topRegion = topRegion;
    _openButtonUsed = EnumName(openOption);
    NewVisitUnlessDailyDeals();
}

void NewPackStoreAnalytics::IsFirstIapDoubleLayoutActive() {
    Log(Event::IsFirstIapDoubleLayoutActive);
}

void NewPackStoreAnalytics::GotDailyDeals(const std::vector<store::CardInfo>& cardInfos) {
    // Deals may be shown before the visit is reported, or again during it. The first time begins
    // the purchase list and raises the flag, so that later showings, starts and openings keep the
    // list until LeftPackStore lowers it.
    if (!_dailyDealsActive) {
        _purchasedItems.emplace();
        _dailyDealsActive = true;
    }
    Parameters parameters;
    for (std::size_t i = 0; i < cardInfos.size(); ++i) {
        // Keys are numbered by the card's place, from 0. A pack titled "Gems" followed by a card
        // without an item gives "deal0_name" as "Gems", its costs under "deal0_", and "deal1" as
        // "subscription".
        const std::string deal = "deal" + std::to_string(i);
        const std::shared_ptr<store::StoreItemPackBuyable>& item = cardInfos[i].Item;
        if (!item) {
            parameters[deal] = "subscription";
            continue;
        }
        parameters[deal + "_name"] = TitleOf(*item);
        AddCosts(parameters, *item, deal + "_");
    }
    Log(Event::ShowDailyDeals, std::move(parameters));
}

void NewPackStoreAnalytics::GotFixedOffer(const store::CardInfo& cardInfo) {
    Parameters parameters;
    // The vault is told by its card type before the item is looked at, because its costs come from
    // the vault interactor and not from the card.
    if (cardInfo.Type == store::CardType::DezivesVault) {
        parameters["fixed_offer_name"] = "DezivesVault";
        // A vault whose content has not come yet has no buyable, and so no costs to list.
        if (const store::IBuyable* vault = App::DezivesVaultInteractor().VaultBuyable())
            AddCosts(parameters, *vault, "fixed_offer_");
    } else if (cardInfo.Item) {
        parameters["fixed_offer_name"] = TitleOf(*cardInfo.Item);
        AddCosts(parameters, *cardInfo.Item, "fixed_offer_");
    } else {
        parameters["fixed_offer_name"] = "subscription";
    }
    Log(Event::ShowFixedOffer, std::move(parameters));
}

// Only the fact of a change is reported: this class keeps no tab names, so the argument is left
// unnamed.
void NewPackStoreAnalytics::TabChanged(std::string_view) {
    Log(Event::TabChanged);
}

void NewPackStoreAnalytics::FreeDiamondVideoClick() {
    ++_freeVideoSessionClickCount;
    Log(Event::FreeDiamondVideoClick, {{"sessionClickCount", _freeVideoSessionClickCount}});
}

void NewPackStoreAnalytics::FreeDiamondVideoWatched(int diamondRewardQuantity) {
    ++_freeVideoSessionWatchedCount;
    Log(Event::FreeDiamondVideoWatched, {{"sessionClickCount", _freeVideoSessionClickCount},
                                         {"watchCount", _freeVideoSessionWatchedCount},
                                         {"diamondRewardQuantity", diamondRewardQuantity}});
}

void NewPackStoreAnalytics::PremiumPopupShowedUp() {
    Log(Event::PremiumPopupShowedUp);
}

void NewPackStoreAnalytics::PremiumPopupClosed() {
    Log(Event::PremiumPopupClosed);
}

void NewPackStoreAnalytics::SetHomeScreenCardSource(std::string_view cardKey) {
    _homeScreenSourceCardKey = cardKey;
}

void NewPackStoreAnalytics::IapPurchaseClick(std::string_view sku, std::string_view productName,
                                             std::string_view expectedPriceTier) {
    // The interface knows no panel, so an empty one is passed to the longer overload. The
    // overloads differ only in their number of texts, so the compiler will not notice two
    // arguments swapped.
    IapPurchaseClick(sku, {}, productName, expectedPriceTier);
}

void NewPackStoreAnalytics::IapPurchaseSucceeded(std::string_view sku, std::string_view productName,
                                                 std::string_view expectedPriceTier) {
    IapPurchaseSucceeded(sku, {}, productName, expectedPriceTier);
}

void NewPackStoreAnalytics::IapPurchaseFailed(std::string_view sku, std::string_view productName,
                                              std::string_view expectedPriceTier, std::string_view reason) {
    IapPurchaseFailed(sku, {}, productName, expectedPriceTier, reason);
}

void NewPackStoreAnalytics::IapPurchaseClick(std::string_view sku, std::string_view panel, std::string_view productName,
                                             std::string_view expectedPriceTier) {
    Log(Event::IapPurchaseClick,
        {{"sku", sku}, {"PurchasedItem", productName}, {"Tab", panel}, {"Price", expectedPriceTier}});
}

void NewPackStoreAnalytics::IapPurchaseSucceeded(std::string_view sku, std::string_view panel,
                                                 std::string_view productName, std::string_view expectedPriceTier) {
    // Both forms of a real-money success end here, so the product name is noted once for the exit
    // event. With no visit begun there is no list, and only the event is logged.
    if (_purchasedItems) _purchasedItems->emplace_back(productName);
    Log(Event::IapPurchaseSuccess,
        {{"sku", sku}, {"PurchasedItem", productName}, {"Tab", panel}, {"Price", expectedPriceTier}});
}

void NewPackStoreAnalytics::IapPurchaseFailed(std::string_view sku, std::string_view panel,
                                              std::string_view productName, std::string_view expectedPriceTier,
                                              std::string_view reason) {
    Log(Event::IapPurchaseFail, {{"sku", sku},
                                 {"PurchasedItem", productName},
                                 {"Tab", panel},
                                 {"Price", expectedPriceTier},
                                 {"Reason", reason}});
}

void NewPackStoreAnalytics::StorePurchaseStart(const store::IBuyable& item, std::string_view panel) {
    Log(Event::PurchaseClick, Item(item, panel));
}

void NewPackStoreAnalytics::PurchaseWithHardCurrency(std::string_view offeredItem, std::string_view diamondCost) {
    // Uses the same event as StorePurchaseStart but with other keys: the caller's cost text goes
    // under "diamondCost", with no tab and no "cost_" keys.
    Log(Event::PurchaseClick, {{"offeredItem", offeredItem}, {"diamondCost", diamondCost}});
}

void NewPackStoreAnalytics::StorePurchaseSucceeded(const store::IBuyable& item, std::string_view panel) {
    // Noted under the same title that the event sends as "PurchasedItem", so the exit's list can
    // be matched with the single purchases.
    if (_purchasedItems) _purchasedItems->push_back(TitleOf(item));
    Log(Event::PurchaseSuccess, Item(item, panel));
}

void NewPackStoreAnalytics::PurchaseWithHardCurrencySucceeded(std::string_view offeredItem,
                                                              std::string_view diamondCost) {
    Log(Event::PurchaseSuccess, {{"PurchasedItem", offeredItem}, {"Price", diamondCost}});
}

void NewPackStoreAnalytics::StorePurchaseFail(const store::IBuyable& item, std::string_view reason,
                                              std::string_view panel) {
    // Carries the same keys as Item, plus the reason. Nothing is added to the purchase list, since
    // the item was not bought.
    Parameters parameters{{"PurchasedItem", TitleOf(item)}, {"Reason", reason}, {"Tab", panel}};
    AddCosts(parameters, item);
    Log(Event::PurchaseFail, std::move(parameters));
}

void NewPackStoreAnalytics::PurchaseWithHardCurrencyFailed(std::string_view offeredItem, std::string_view diamondCost) {
    Log(Event::PurchaseFail, {{"PurchasedItem", offeredItem}, {"Price", diamondCost}});
}

void NewPackStoreAnalytics::LeftPackStore() {
    // Lowering the flag lets the next start or opening begin a new list. The list itself stays
    // until then, as it is still needed for the exit event below.
    _dailyDealsActive = false;
    _homeScreenSourceCardKey.clear();
    // Sent beside the joined names because the text alone can mislead: one purchase with an empty
    // title joins to an empty text, yet "Purchased" is true. Buying "A" and "B" gives "A, B" and
    // true; no list gives an empty text and false.
    const bool purchased = _purchasedItems && !_purchasedItems->empty();
    Log(Event::Exit,
        {{"PurchasedItems", _purchasedItems ? Joined(*_purchasedItems) : std::string()}, {"Purchased", purchased}});
}

}  // namespace karvex::analytics
