/*
 * Holds one energy: Sync spreads the server's data over the configuration, the status and the free
 * refills, and CheckRecharge updates whichever counts are below their maximum.
 */
#include "game/economy/energy/energy.h"

#include <utility>

#include "framework/core/time/trusted_clock.h"
#include "game/metagame/records/energy_info.h"

namespace karvex::economy {

subscriptions::SubscriptionType EnergyServiceConfig::SubscriptionPlan() const {
    using enum subscriptions::SubscriptionType;
    const Plans& plans = SubscriptionPlans();
    // PremiumPlus wins when both are present; a set with neither gives None, so
    // HasSubscriptionPlan is then false.
    return plans.contains(PremiumPlus) ? PremiumPlus : plans.contains(Premium) ? Premium : None;
}

void EnergyServiceConfig::Sync(const metagame::EnergyConfig& config) {
    _color = config.GetColor();
    _subscriptionPlans = config.GetSubscriptionPlans();
    _refillCost = config.GetRefillCost();
}

Energy::Energy(const std::string& energyType, std::unique_ptr<IEnergyServiceStatus> status, EnergyServiceConfig config)
    : _energyType(energyType), _config(std::move(config)), _status(std::move(status)), _storeItem(*this) {}

void Energy::Sync(const metagame::EnergyInfo& info) {
    if (info.config) _config.Sync(*info.config);
    // Configuration and status arrive independently: without a status, the counts stay as they
    // were.
    if (!info.status) return;
    _status->Sync(*info.status);
    _freeRefills.Sync(*info.status);
}

void Energy::Dispose() {
    if (auto* const wrapped = dynamic_cast<EnergyItemStatus*>(_status.get())) wrapped->Dispose();
}

void Energy::CheckRecharge() {
    if (!core::TrustedClock::Get().Validated()) return;
    if (!_freeRefills.IsFull()) _freeRefills.UpdateRefill(0);
    // The items of the mode energies recharge in their owners.
    auto* const kept = dynamic_cast<EnergyServiceStatus*>(_status.get());
    // The cast gives null for a status of another type, which is then left alone.
    if (kept && kept->Energy() < kept->MaxEnergy()) kept->UpdateEnergy(0);
}

}  // namespace karvex::economy
