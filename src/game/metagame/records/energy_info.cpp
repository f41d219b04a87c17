/*
 * Turns the plain texts of an energy's configuration into a colour and a set of subscriptions, and
 * ties the energy records to their field names. Texts that cannot be understood fall back to a
 * default instead of failing.
 */
#include "game/metagame/records/energy_info.h"

#include "base/fields.h"

namespace karvex::metagame {

Color EnergyConfig::GetColor() const {
    return Color::Parse(colorHex).value_or(Color::Black);
}

subscriptions::SubscriptionType EnergyConfig::ParseSubscriptionPlan(const std::string& plan) {
    using enum subscriptions::SubscriptionType;
    // The match is exact and case-sensitive, so "Premium" gives None.
    return plan == "premium" ? Premium : plan == "premiumPlus" ? PremiumPlus : None;
}

std::set<subscriptions::SubscriptionType> EnergyConfig::GetSubscriptionPlans() const {
    std::set<subscriptions::SubscriptionType> plans;
    for (const std::string& plan : subscriptionPlans) plans.insert(ParseSubscriptionPlan(plan));
    // Every unknown plan has become the same None, which the set holds once, so one erase removes
    // them all: "premium", "x", "y" leaves just Premium. With no known plan the result is empty.
    plans.erase(subscriptions::SubscriptionType::None);
    return plans;
}

void EnergyStatus::Describe(Fields& fields) {
    fields("energyType", energyType);
    fields("startDate", startDate);
    fields("energy", energy);
    fields("maxEnergy", maxEnergy);
    fields("rechargeInterval", rechargeInterval);
    fields("refills", refills);
    fields("refillStartDate", refillStartDate);
    fields("maxRefills", maxRefills);
    fields("refillRenewalInterval", refillRenewalInterval);
    fields("refillIntervalOffset", refillIntervalOffset);
}

void EnergyConfig::Describe(Fields& fields) {
    fields("colorHex", colorHex);
    fields("refillCost", refillCost);
    fields("subscriptionPlans", subscriptionPlans);
}

void EnergyInfo::Describe(Fields& fields) {
    fields("config", config);
    fields("status", status);
}

}  // namespace karvex::metagame
