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
#include "game/profile/profile.h"
#include "game/weapons/model/weapon_data.h"

namespace karvex::analytics {
namespace {

constexpr std::string_view OffersViewedKey = "OffersViewed";
constexpr std::string_view BannerSeqKey = "BannerSeq";
constexpr std::string_view NotSpecifiedOfferSource = "NotSpecified";

/// The weapon offer on screen, and what the player has done with it.
struct TrackedOffer {
    Ref<const weapons::WeaponData> _currentOffer;
    std::string OfferSource;
    std::set<std::string> OfferSentPressedBuyEvents;
    std::int64_t MoneyNeededForOffer = 0;
    int offerDeclineAttemps = 0;
    bool hasUserClickedInMoreInfo = false;
};

Global<TrackedOffer> tracked;
/// Of the promotion the arsenal shows only its id is ever read, so only the id is kept.
Global<std::optional<std::string>> currentPromotion;
Global<std::string> currPurchaseSource;

void Increment(std::string_view preference) {
    Preferences::SetInt(preference, Preferences::GetInt(preference) + 1);
}

void LogWithLevelAndOffer(std::string_view event) {
    Parameters parameters;
    Analytics::AddCurrentLevelDesc(parameters);
    Analytics::AddOfferDetailsToParams(parameters, tracked->_currentOffer);
    Analytics::ToolsAnalytics().LogEvent(event, parameters);
}

void EndOffer(std::string_view event) {
    if (!tracked->_currentOffer) return;
    LogWithLevelAndOffer(event);
    Analytics::ClearOffer();
}

/// What the offer costs in its currency, and how far the player's balance is from it as a share of the price.
void AddOfferCost(Parameters& parameters, const weapons::WeaponData& offer) {
    const auto add = [&](std::int64_t price, std::int64_t balance, std::string_view type) {
        parameters["TotalOfferCost"] = price;
        parameters["OfferType"] = type;
        // A price of 0, which a free weapon has, would divide to an infinity or NaN that no report can read.
        const float delta = price == 0 ? 0.0F : static_cast<float>(price - balance) / static_cast<float>(price);
        parameters["OfferDelta"] = ToText(delta, "F3", Culture::Current());
    };
    // A restart may have taken the player whose balance the share is of; the cost is then left out.
    if (!App::IsValid()) return;
    if (const std::optional<int> hard = offer.HardCurrencyCost())
        return add(*hard, App::User().HardCurrency(), "HardCurrency");
    if (const std::optional<std::int64_t> soft = offer.SoftCurrencyCost())
        add(*soft, App::User().SoftCurrency(), "SoftCurrency");
}

void LogPromoBanner(std::string_view event, std::string_view product, const Parameters& additional) {
    Parameters parameters{{"product", product}, {"seq", Preferences::GetInt(BannerSeqKey)}};
    for (const auto& [key, value] : additional) parameters[key] = value;
    Analytics::ToolsAnalytics().LogEvent(event, parameters);
}

}  // namespace

// One operation serves the three kinds of source: a weapon-offer source and a startup-banner type each become the
// name of their value, as a text source stays itself.
void Analytics::LogOfferPrint(const weapons::WeaponData* offer, const Value& source) {
    if (!offer) return ClearOffer();
    tracked->MoneyNeededForOffer = MoneyNeededFor(*offer);
    tracked->_currentOffer = offer;
    tracked->OfferSource = source.Text().value_or("");
    tracked->OfferSentPressedBuyEvents.clear();
    tracked->offerDeclineAttemps = 0;
    Increment(OffersViewedKey);
    LogWithLevelAndOffer("OfferPrint");
}

void Analytics::LogOfferMoreInfoClick() {
    if (!tracked->_currentOffer) return;
    tracked->hasUserClickedInMoreInfo = true;
    Parameters parameters;
    AddOfferDetailsToParams(parameters, tracked->_currentOffer);
    ToolsAnalytics().LogEvent("OfferMoreInfoClick", parameters);
}

void Analytics::ClearOffer() {
    tracked->_currentOffer = nullptr;
    tracked->OfferSource = NotSpecifiedOfferSource;
    tracked->hasUserClickedInMoreInfo = false;
    tracked->OfferSentPressedBuyEvents.clear();
}

void Analytics::AddOfferDetailsToParams(Parameters& parameters, const weapons::WeaponData* offer) {
    if (!offer) return;
    parameters["Weapon"] = offer->Name();
    parameters["Discount"] = offer->Discount();
    parameters["OfferSource"] = tracked->OfferSource;
    parameters["TotalMoneyNeeded"] = tracked->MoneyNeededForOffer;
    parameters["TotalDeclines"] = tracked->offerDeclineAttemps;
    parameters["OffersViewed"] = Preferences::GetInt(OffersViewedKey);
    if (const Ref<level::LevelController> level = level::LevelController::Instance())
        parameters["LevelStatus"] = level->MissionResult();
    // Without an application there is no profile to count the losses of.
    if (App::IsValid()) parameters["ConsecutiveLosses"] = App::User().NumberOfConsecutiveLosses();
    AddOfferCost(parameters, *offer);
    parameters["MoreInfo"] = tracked->hasUserClickedInMoreInfo;
}

void Analytics::PressedBuy(std::string_view placement, std::string_view currency, std::string_view outcome) {
    const std::string event = fmt::format("PressedBuy_{}", outcome);
    if (!tracked->OfferSentPressedBuyEvents.insert(event).second) return;
    Parameters parameters{{"Placement", placement}, {"Currency", currency}};
    AddOfferDetailsToParams(parameters, tracked->_currentOffer);
    ToolsAnalytics().LogEvent(event, parameters);
}

void Analytics::DeclineOfferAttempt() {
    ++tracked->offerDeclineAttemps;
}

void Analytics::DeclineOffer(bool /*moreInfo*/) {
    EndOffer("OfferDeclined");
}

void Analytics::AcceptOffer(bool /*moreInfo*/) {
    EndOffer("OfferAccepted");
}

const weapons::WeaponData* Analytics::CurrentOffer() {
    return tracked->_currentOffer;
}

void Analytics::SetCurrentOffer(const weapons::WeaponData* offer) {
    tracked->_currentOffer = offer;
}

std::string Analytics::OfferSource() {
    return tracked->OfferSource;
}

void Analytics::SetOfferSource(std::string_view source) {
    tracked->OfferSource = source;
}

std::optional<std::string> Analytics::CurrentPromotion() {
    return *currentPromotion;
}

void Analytics::SetCurrentPromotion(std::optional<std::string> promotionId) {
    *currentPromotion = std::move(promotionId);
}

void Analytics::SetPurchaseSource(std::string_view screen) {
    *currPurchaseSource = screen;
}

std::string Analytics::GetPurchaseSource() {
    return *currPurchaseSource;
}

std::string Analytics::GetSource() {
    return tracked->_currentOffer ? tracked->OfferSource : *currPurchaseSource;
}

void Analytics::AddSourceToParams(Parameters& parameters) {
    if (const std::string source = GetSource(); !source.empty()) parameters["Source"] = source;
}

void Analytics::IncrementBannerSeq() {
    Increment(BannerSeqKey);
}

void Analytics::PromoBannerShowed(std::string_view product, const Parameters& additional) {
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
