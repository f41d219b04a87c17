#pragma once

#include <cstdint>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "base/date_time.h"
#include "engine/math/color.h"
#include "game/metagame/records/cost.h"
#include "game/subscriptions/subscription_type.h"

namespace karvex::metagame {

/// One energy as the server counts it. Dates are Unix seconds.
struct EnergyStatus {
    std::string energyType;
    std::int64_t startDate = 0;  // of the running recharge
    int energy = 0;
    int maxEnergy = 0;
    int rechargeInterval = 0;  // seconds for one unit
    int refills = 0;           // free ones left
    std::int64_t refillStartDate = 0;
    int maxRefills = 0;
    int refillRenewalInterval = 0;  // days
    int refillIntervalOffset = 0;   // seconds

    DateTime GetStartDate() const { return DateTime::FromUnixSeconds(startDate); }
    DateTime GetRefillStartDate() const { return DateTime::FromUnixSeconds(refillStartDate); }
    TimeSpan GetRechargeInterval() const { return TimeSpan::FromSeconds(rechargeInterval); }
    TimeSpan GetRefillIntervalOffset() const { return TimeSpan::FromSeconds(refillIntervalOffset); }
    TimeSpan GetRefillRenewalInterval() const { return TimeSpan::FromDays(refillRenewalInterval); }
    void Describe(Fields& fields);
};

struct EnergyConfig {
    std::string colorHex;
    Cost refillCost;  // a zero cost when the server sends none
    std::vector<std::string> subscriptionPlans;

    /// Black when the text is no colour.
    Color GetColor() const;
    const Cost& GetRefillCost() const { return refillCost; }
    /// "premium" or "premiumPlus"; None for any other text.
    static subscriptions::SubscriptionType ParseSubscriptionPlan(const std::string& plan);
    /// The subscriptions that boost the energy, without the texts that name none.
    std::set<subscriptions::SubscriptionType> GetSubscriptionPlans() const;
    void Describe(Fields& fields);
};

struct EnergyInfo {
    std::optional<EnergyConfig> config;
    std::optional<EnergyStatus> status;

    void Describe(Fields& fields);
};

}  // namespace karvex::metagame
