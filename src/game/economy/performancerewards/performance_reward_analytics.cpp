/*
 * Reports the steps of an offer's life, from being shown to being bought, refused or replaced, as
 * analytics events. The specific methods pick an event and hand it to Log, which fills in the
 * shared parameters, lets an optional callback add more and sends the result.
 */
#include "game/economy/performancerewards/performance_reward_analytics.h"

#include "framework/core/time/app_date_time.h"
#include "game/app/app.h"
#include "game/economy/performancerewards/performance_reward_offer.h"
#include "game/profile/profile.h"
#include "game/weapons/model/weapon_data.h"

namespace karvex::economy {

// The modifier runs after the shared parameters are set, so it can add to them or overwrite one.
// It is called before Log returns, which is why callers can capture their own arguments by
// reference.
void PerformanceRewardAnalytics::Log(const PerformanceRewardOffer& offer, Event analyticsEvent,
                                     const std::function<void(analytics::Parameters&)>& eventParamsModifier) {
    analytics::Parameters parameters;
    // Every offer is made with its weapon; one that lost it still logs, with empty texts and no price.
    const weapons::WeaponData* weapon = offer.WeaponData.Get();
    parameters["weaponId"] = weapon ? weapon->UniqueId() : std::string();
    parameters["weaponName"] = weapon ? weapon->Title() : std::string();
    parameters["costHardCurrency"] = weapon ? weapon->HardCurrencyCost() : std::nullopt;
    parameters["rewardHardCurrency"] = offer.RewardHardCurrency();
    // Read when the event is logged, so this is the balance at that moment and not when the offer
    // was made.
    parameters["playerHardCurrency"] = App::User().HardCurrency();
    parameters["playerRegion"] = PerformanceRewardsUtils::GetLastCompletedRegionNumber();
    if (eventParamsModifier) eventParamsModifier(parameters);
    LogEvent(EnumName(analyticsEvent), std::move(parameters), false);
}

void PerformanceRewardAnalytics::LogShowOnPopup(const PerformanceRewardOffer& offer) {
    Log(offer, Event::PerformanceRewardShowOfferOnPopup);
}

void PerformanceRewardAnalytics::LogShowOnArsenal(const PerformanceRewardOffer& offer) {
    Log(offer, Event::PerformanceRewardShowOfferOnArsenal, [&](analytics::Parameters& parameters) {
        // An offer that expires at 12:00 and is shown at 11:45 logs fifteen minutes.
        parameters["offerTimeRemaining"] = (offer.ExpireTime - App::DateTime().UtcNow()).ToString();
    });
}

void PerformanceRewardAnalytics::LogBuyOffer(const PerformanceRewardOffer& offer, Source source) {
    Log(offer, Event::PerformanceRewardBuyOffer,
        [&](analytics::Parameters& parameters) { parameters["source"] = EnumName(source); });
}

void PerformanceRewardAnalytics::LogRefuseOnPopup(const PerformanceRewardOffer& offer) {
    Log(offer, Event::PerformanceRewardRefuseOfferOnPopup);
}

void PerformanceRewardAnalytics::LogReplacingOffer(const PerformanceRewardOffer& offer) {
    Log(offer, Event::PerformanceRewardReplacingOffer);
}

}  // namespace karvex::economy
