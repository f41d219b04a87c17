#pragma once

#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "base/ordered_map.h"
#include "framework/core/logging/tag_logger.h"
#include "game/app/services/retry_data_fetcher.h"
#include "game/app/services/service_listeners.h"
#include "game/economy/energy/energy.h"
#include "game/metagame/handlers/energy_handler.h"

namespace karvex::subscriptions {
class SinglePlayerSubscriptionInteractor;
class MultiplayerSubscriptionInteractor;
}  // namespace karvex::subscriptions

namespace karvex::economy {

/// Asks the game server for all energies.
class EnergyDataFetcher final : public Tracked, public app::IDataFetcher {
public:
    /// The service owns the handler.
    explicit EnergyDataFetcher(metagame::EnergyHandler& handler) : _handler(handler) {}

    void Fetch() override;
    bool IsDataFetched() const override { return _fetched; }
    const metagame::EnergyInfos& GetEnergyInfos() const { return _energies; }
    /// Lets both events' listeners go, so that an answer still on its way reaches nobody.
    void Dispose() override;

private:
    void OnAnswer(bool success, const metagame::EnergyInfos& energies);

    metagame::EnergyHandler& _handler;
    metagame::EnergyInfos _energies;
    bool _fetched = false;
};

/// Knows every energy by its type, keeps them in step with the game server, and recharges those that have no owner.
class EnergyService final : public core::IService, public app::IServiceMetagameListener {
public:
    EnergyService(metagame::IMetagameCommunication& communication, app::IRoutineRunner& routineRunner);
    /// Disposes it, and stops the recharge round, which reaches the service's energies.
    ~EnergyService() override;

    /// Null for an unknown type or item. An energy lasts as long as the service.
    IEnergy* GetEnergy(std::string_view energyType) const;
    IEnergy* GetEnergy(const store::TimeRechargeableItemData& item) const;

    /// The callback also hears of the retries, until the next request replaces it.
    void FetchEnergies(std::function<void(bool success)> callback);
    void OnMetagameConnectOnce() override { FetchEnergies({}); }
    void OnMetagameDisconnect() override {}
    /// Leaves the subscription interactors and the fetch wrapper, disposes the energies' statuses and the wrapper
    /// (which stops a pending retry); the recharge round ends at its next turn.
    void Dispose();

private:
    void CreateBuiltInEnergies();
    /// Registers its refill with the store.
    Energy& Add(const std::string& type, std::unique_ptr<IEnergyServiceStatus> status, EnergyServiceConfig config = {});
    Routine CalculateEnergies();
    void OnFetchSucceeded();
    void OnFetchFailed();
    /// A type that the server lists for the first time is counted here, and sold once it has its terms.
    void SyncEnergy(const std::string& type, const metagame::EnergyInfo& info);
    void OnSinglePlayerSubscriptionChanged();
    void OnMultiplayerSubscriptionChanged();
    void OnSubscriptionChanged(subscriptions::SubscriptionType type, bool isSubscriber);

    OrderedMap<std::string, std::unique_ptr<Energy>> _energies;
    core::TagLogger _logger{"energy", "service"};
    metagame::EnergyHandler _energyHandler;
    /// Taken from the application at construction.
    Ref<subscriptions::SinglePlayerSubscriptionInteractor> _singlePlayerSubscription;
    Ref<subscriptions::MultiplayerSubscriptionInteractor> _multiplayerSubscription;
    EnergyDataFetcher _fetcher;
    app::SimpleRetryDataFetcher _retryingFetcher;
    bool _disposed = false;
    std::function<void(bool)> _onFetchFinished;
    RoutineHandle _recharging;
};

}  // namespace karvex::economy
