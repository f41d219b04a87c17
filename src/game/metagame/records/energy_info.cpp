#include "game/metagame/records/energy_info.h"

#include <algorithm>

#include "base/fields.h"

namespace karvex::metagame {

Color EnergyConfig::GetColor() const {
    return Color::Parse(colorHex).value_or(Color::Black);
}

bool EnergyConfig::HasPremiumPlan() const {
    return std::ranges::count(subscriptionPlans, "premium") > 0;
}

bool EnergyConfig::HasPremiumPlusPlan() const {
    return std::ranges::count(subscriptionPlans, "premiumPlus") > 0;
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
