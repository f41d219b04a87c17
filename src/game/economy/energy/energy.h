#pragma once

#include <memory>
#include <set>
#include <string>
#include <utility>

#include "base/ref.h"
#include "base/signal.h"
#include "engine/math/color.h"
#include "game/economy/energy/energy_free_refills.h"
#include "game/economy/energy/energy_refill_store_item.h"
#include "game/economy/energy/energy_status.h"
#include "game/metagame/records/cost.h"
#include "game/subscriptions/subscription_type.h"

namespace karvex::metagame {
struct EnergyConfig;
struct EnergyInfo;
}  // namespace karvex::metagame

namespace karvex::economy {

/// An energy's colour, the subscription that boosts it, and its price.
class IEnergyConfig {
public:
    virtual ~IEnergyConfig() = default;

    virtual karvex::Color Color() const = 0;
    /// Whether a plan that boosts it is among its plans.
    virtual bool HasSubscriptionPlan() const = 0;
    /// The multiplayer plan when it is among them, else the single-player plan when that is, else None.
    virtual subscriptions::SubscriptionType SubscriptionPlan() const = 0;
    virtual const metagame::Cost& RefillCost() const = 0;
};

/// The built-in configuration, until the server sends its own.
class EnergyServiceConfig final : public IEnergyConfig {
public:
    using Plans = std::set<subscriptions::SubscriptionType>;

    EnergyServiceConfig() = default;
    EnergyServiceConfig(karvex::Color color, Plans plans) : _color(color), _subscriptionPlans(std::move(plans)) {}

    karvex::Color Color() const override { return _color; }
    bool HasSubscriptionPlan() const override { return SubscriptionPlan() != subscriptions::SubscriptionType::None; }
    /// The plans that boost the energy.
    const Plans& SubscriptionPlans() const { return _subscriptionPlans; }
    subscriptions::SubscriptionType SubscriptionPlan() const override;
    const metagame::Cost& RefillCost() const override { return _refillCost; }

    void Sync(const metagame::EnergyConfig& config);

private:
    karvex::Color _color = karvex::Color::Black;
    Plans _subscriptionPlans;
    metagame::Cost _refillCost{.gems = 15};
};

/// One energy, whoever keeps its count.
class IEnergy {
public:
    virtual ~IEnergy() = default;

    /// Whether the player now subscribes to the plan that boosts it.
    virtual Signal<bool>& EnergyBoostSubscriptionChanged() = 0;

    virtual const std::string& EnergyType() const = 0;
    virtual const IEnergyConfig& Config() const = 0;
    virtual IEnergyStatus& Status() = 0;
    virtual IEnergyFreeRefills& FreeRefills() = 0;
    virtual EnergyRefillStoreItem& StoreItem() = 0;
};

/// An energy as the service holds it.
class Energy final : public Tracked, public IEnergy {
public:
    Energy(const std::string& energyType, std::unique_ptr<IEnergyServiceStatus> status, EnergyServiceConfig config);
    Energy(const Energy&) = delete;

    Signal<bool>& EnergyBoostSubscriptionChanged() override { return _energyBoostSubscriptionChanged; }
    const std::string& EnergyType() const override { return _energyType; }
    const IEnergyConfig& Config() const override { return _config; }
    IEnergyStatus& Status() override { return *_status; }
    IEnergyFreeRefills& FreeRefills() override { return _freeRefills; }
    EnergyRefillStoreItem& StoreItem() override { return _storeItem; }

    void Sync(const metagame::EnergyInfo& info);
    void CheckRecharge();
    /// Disposes the status when it is disposable.
    void Dispose();

private:
    Signal<bool> _energyBoostSubscriptionChanged;
    std::string _energyType;
    EnergyServiceConfig _config;
    std::unique_ptr<IEnergyServiceStatus> _status;
    EnergyFreeRefills _freeRefills;
    EnergyRefillStoreItem _storeItem;
};

}  // namespace karvex::economy
