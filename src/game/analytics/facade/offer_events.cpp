/*
 * Reports the life of a weapon offer to analytics, along with promo banner and store clicks.
 * LogOfferPrint starts an offer by storing it with its source in shared static state, and the
 * later offer events read that state through AddOfferDetailsToParams. Accepting or declining logs
 * one last event and then clears the offer, so a print has to come first for those events to carry
 * offer details. The views of offers and the banner sequence number are kept in Preferences
 * instead.
 */
#include <fmt/core.h>

#include <set>
#include <utility>

#include "base/culture.h"
#include "base/format.h"
#include "base/ref.h"
#include "engine/device/preferences.h"
#include "engine/scene/global.h"
#include "game/analytics/analytics.h"
#include "game/analytics/facade/game_state.h"
#include "game/app/app.h"
#include "game/level/controller/level_controller.h"
#include "game/offers/sale/weapon_promotion.h"
#include "game/profile/profile.h"
#include "game/weapons/model/weapon_data.h"

namespace karvex::analytics {
namespace {

constexpr std::string_view OffersViewedKey = "OffersViewed";
constexpr std::string_view BannerSeqKey = "BannerSeq";

void Increment(std::string_view preference) {
    Preferences::SetInt(preference, Preferences::GetInt(preference) + 1);
}

void LogWithLevelAndOffer(std::string_view event) {
    Parameters parameters;
    Analytics::AddCurrentLevelDesc(parameters);
    Analytics::AddOfferDetailsToParams(parameters, Analytics::CurrentOffer());
    Analytics::ToolsAnalytics().LogEvent(event, parameters);
}

// Logs before clearing, because the event's details are read from the state that ClearOffer
// resets. Once an offer has ended, a second accept or decline finds no current offer and logs
// nothing.
void EndOffer(std::string_view event) {
    if (!Analytics::CurrentOffer()) return;
    LogWithLevelAndOffer(event);
    Analytics::ClearOffer();
}

/// What the offer costs in its currency, and how far the player's balance is from it as a share of the price.
void AddOfferCost(Parameters& parameters, const weapons::WeaponData& offer) {
    // The delta is positive while the player is short and negative once the balance exceeds the
    // price: a price of 200 gives 0.75 with a balance of 50, and -0.5 with a balance of 300.
    const auto add = [&](std::int64_t price, std::int64_t balance, std::string_view type) {
        parameters["TotalOfferCost"] = price;
        parameters["OfferType"] = type;
        // A price of 0, which a free weapon has, would divide to an infinity or NaN that no report can read.
        const float delta = price == 0 ? 0.0F : static_cast<float>(price - balance) / static_cast<float>(price);
        parameters["OfferDelta"] = ToText(delta, "F3", Culture::Current());
    };
    // A restart may have taken the player whose balance the share is of; the cost is then left out.
    if (!App::IsValid()) return;
    // Hard currency wins when an offer has both costs, since the parameters hold only one price
    // and type.
    if (const std::optional<int> hard = offer.HardCurrencyCost())
        return add(*hard, App::User().HardCurrency(), "HardCurrency");
    if (const std::optional<std::int64_t> soft = offer.SoftCurrencyCost())
        add(*soft, App::User().SoftCurrency(), "SoftCurrency");
}

void LogPromoBanner(std::string_view event, std::string_view product, const Parameters& additional) {
    Parameters parameters{{"product", product}, {"seq", Preferences::GetInt(BannerSeqKey)}};
    // Copied last, so an additional parameter named "product" or "seq" replaces the value set
    // above.
    for (const auto& [key, value] : additional) parameters[key] = value;
    Analytics::ToolsAnalytics().LogEvent(event, parameters);
}

}  // namespace

Global<Ref<const weapons::WeaponData>> Analytics::_currentOffer;
Global<std::optional<std::string>> Analytics::_offerSource;
Global<std::set<std::string>> Analytics::_offerSentPressedBuyEvents;
// Computed once, at the print, so later events of the offer repeat that figure, whereas OfferDelta
// is worked out anew from the balance at each event.
Global<std::int64_t> Analytics::_moneyNeededForOffer;
Global<int> Analytics::_offerDeclineAttemps;
Global<bool> Analytics::_hasUserClickedInMoreInfo;
Global<std::optional<offers::Promotion>> Analytics::_currentPromotion;
Global<std::optional<std::string>> Analytics::_currPurchaseSource;

void Analytics::LogOfferPrint(const weapons::WeaponData* offer, WeaponOfferSource source) {
    LogOfferPrint(offer, EnumName(source));
}

void Analytics::LogOfferPrint(const weapons::WeaponData* offer, std::string_view source) {
    // Printing no offer ends the current one without an event and without counting a view.
    if (!offer) return ClearOffer();
    *_moneyNeededForOffer = MoneyNeededFor(*offer);
    *_currentOffer = offer;
    *_offerSource = std::string(source);
    // Each print lets every PressedBuy outcome be logged once more, even when the same offer is
    // shown again.
    _offerSentPressedBuyEvents->clear();
    *_offerDeclineAttemps = 0;
    // Counted before logging, so that OffersViewed includes this print: with 4 stored, the event
    // reports 5.
    Increment(OffersViewedKey);
    LogWithLevelAndOffer("OfferPrint");
}

void Analytics::LogOfferMoreInfoClick() {
    if (!*_currentOffer) return;
    *_hasUserClickedInMoreInfo = true;
    Parameters parameters;
    AddOfferDetailsToParams(parameters, *_currentOffer);
    ToolsAnalytics().LogEvent("OfferMoreInfoClick", parameters);
}

// Leaves the source as the "not specified" text rather than an empty optional. The needed money
// and the decline count stay as they are until the next LogOfferPrint overwrites them.
void Analytics::ClearOffer() {
    *_currentOffer = nullptr;
    *_offerSource = std::string(NotSpecifiedOfferSource);
    *_hasUserClickedInMoreInfo = false;
    _offerSentPressedBuyEvents->clear();
}

// Adds nothing without an offer. Apart from the weapon's own values, the details come from the
// static state, so they describe the offer last printed or set, not necessarily the one passed in.
void Analytics::AddOfferDetailsToParams(Parameters& parameters, const weapons::WeaponData* offer) {
    if (!offer) return;
    parameters["Weapon"] = offer->Name();
    parameters["Discount"] = offer->Discount();
    parameters["OfferSource"] = *_offerSource;
    parameters["TotalMoneyNeeded"] = *_moneyNeededForOffer;
    parameters["TotalDeclines"] = *_offerDeclineAttemps;
    parameters["OffersViewed"] = Preferences::GetInt(OffersViewedKey);
    // Outside a level there is no controller, and the event then goes out without LevelStatus.
    if (const Ref<level::LevelController> level = level::LevelController::Instance())
        parameters["LevelStatus"] = level->MissionResult();
    // Without an application there is no profile to count the losses of.
    if (App::IsValid()) parameters["ConsecutiveLosses"] = App::User().NumberOfConsecutiveLosses();
    AddOfferCost(parameters, *offer);
    parameters["MoreInfo"] = *_hasUserClickedInMoreInfo;
}

void Analytics::PressedBuy(std::string_view placement, std::string_view currency, std::string_view outcome) {
    const std::string event = fmt::format("PressedBuy_{}", outcome);
    // Only the first press for each outcome is logged per offer. The key leaves out placement and
    // currency, so a second press with the same outcome from another placement is dropped too.
    if (!_offerSentPressedBuyEvents->insert(event).second) return;
    Parameters parameters{{"Placement", placement}, {"Currency", currency}};
    AddOfferDetailsToParams(parameters, *_currentOffer);
    ToolsAnalytics().LogEvent(event, parameters);
}

// Sends no event; the count shows up as TotalDeclines in the offer's later events. DeclineOffer
// does not add to it, so two attempts followed by a decline report 2.
void Analytics::DeclineOfferAttempt() {
    ++*_offerDeclineAttemps;
}

void Analytics::DeclineOffer(bool /*moreInfo*/) {
    EndOffer("OfferDeclined");
}

void Analytics::AcceptOffer(bool /*moreInfo*/) {
    EndOffer("OfferAccepted");
}

const weapons::WeaponData* Analytics::CurrentOffer() {
    return *_currentOffer;
}

void Analytics::SetCurrentOffer(const weapons::WeaponData* offer) {
    *_currentOffer = offer;
}

std::optional<std::string> Analytics::OfferSource() {
    return *_offerSource;
}

void Analytics::SetOfferSource(std::string_view source) {
    *_offerSource = std::string(source);
}

const offers::Promotion* Analytics::CurrentPromotion() {
    // The inner dereference reaches the optional, the outer one its value. The pointer refers to
    // the stored copy, so it must not be kept past the next SetCurrentPromotion.
    return *_currentPromotion ? &**_currentPromotion : nullptr;
}

void Analytics::SetCurrentPromotion(const offers::Promotion* promotion) {
    if (promotion) {
        *_currentPromotion = *promotion;
    } else {
        _currentPromotion->reset();
    }
}

void Analytics::SetPurchaseSource(std::string_view screen) {
    *_currPurchaseSource = std::string(screen);
}

std::optional<std::string> Analytics::GetPurchaseSource() {
    return *_currPurchaseSource;
}

std::optional<std::string> Analytics::GetSource() {
    // A current offer decides alone: if its source is unset, the result is empty and the purchase
    // source is not tried.
    return *_currentOffer ? *_offerSource : *_currPurchaseSource;
}

void Analytics::AddSourceToParams(Parameters& parameters) {
    if (const std::optional<std::string> source = GetSource(); source && !source->empty())
        parameters["Source"] = source;
}

void Analytics::IncrementBannerSeq() {
    Increment(BannerSeqKey);
}

void Analytics::PromoBannerShowed(std::string_view product, const Parameters& additional) {
    // Advanced before logging and only on a show, so a banner's accept or cancel carries the same
    // "seq" as its show: a stored 7 becomes 8 for all of them until the next show.
    IncrementBannerSeq();
    LogPromoBanner("PopupPromo_Show", product, additional);
}

void Analytics::PromoBannerAccepted(std::string_view product, const Parameters& additional) {
    LogPromoBanner("PopupPromo_Accept", product, additional);
}

void Analytics::PromoBannerCancel(std::string_view product, const Parameters& additional) {
    LogPromoBanner("PopupPromo_Cancel", product, additional);
}

void Analytics::PromotionClicked(std::string_view promotionId, std::string_view location) {
    ToolsAnalytics().LogEvent("CustomPromo_Clicked", {{"promo", promotionId}, {"location", location}});
}

void Analytics::PacksStoreOpened(std::string_view fromLocation) {
    ToolsAnalytics().LogEvent("PacksStoreOpened", {{"FromLocation", fromLocation}});
}

void Analytics::PressedUpgradesFromRecommmended() {
    ToolsAnalytics().LogEvent("PressedUpgradesFromRecommmended");
}

void Analytics::PressedArsenalFromRecommended() {
    ToolsAnalytics().LogEvent("PressedArsenalFromRecommended");
}

}  // namespace karvex::analytics
