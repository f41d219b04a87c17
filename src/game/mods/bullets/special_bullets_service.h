#pragma once

#include <functional>
#include <optional>
#include <string>

#include "base/ordered_map.h"
#include "base/signal.h"
#include "framework/core/logging/tag_logger.h"
#include "framework/core/services/service_list.h"
#include "game/app/services/retry_data_fetcher.h"
#include "game/app/services/service_listeners.h"
#include "game/mods/bullets/special_bullet_attributes.h"

namespace karvex::metagame {
class IMetagameCommunication;
class IMetagameStatus;
}  // namespace karvex::metagame

namespace karvex::mods {

/// One bullet's record in the server's configuration.
struct SpecialBulletConfigHandlerData {
    std::optional<SpecialBulletConfigAttributes> attributes;
    std::string title;
    bool hidden = false;

    void Describe(Fields& fields);
};

using SpecialBulletConfigMap = OrderedMap<std::string, SpecialBulletConfigHandlerData>;
using SpecialBulletAmounts = OrderedMap<std::string, int>;

/// Fetches the bullets' configuration.
class SpecialBulletsDataFetcher final : public app::IDataFetcher, public Tracked {
public:
    explicit SpecialBulletsDataFetcher(metagame::IMetagameCommunication& communication)
        : _metagameCommunication(communication) {}

    void Fetch() override;
    /// Drops every subscriber of its two events.
    void Dispose() override;
    bool IsDataFetched() const override { return _fetched; }
    const SpecialBulletConfigMap& GetConfigData() const { return _configData; }

private:
    metagame::IMetagameCommunication& _metagameCommunication;
    bool _fetched = false;
    SpecialBulletConfigMap _configData;
};

/// Fetches what the server grants as the initial inventory.
class SpecialBulletsInitialInventoryDataFetcher final : public app::IDataFetcher, public Tracked {
public:
    explicit SpecialBulletsInitialInventoryDataFetcher(metagame::IMetagameCommunication& communication)
        : _metagameCommunication(communication) {}

    void Fetch() override;
    /// Drops every subscriber of its two events.
    void Dispose() override;
    bool IsDataFetched() const override { return _fetched; }
    const SpecialBulletAmounts& GetUpdatedSpecialBullets() const { return _updatedBullets; }

private:
    metagame::IMetagameCommunication& _metagameCommunication;
    bool _fetched = false;
    SpecialBulletAmounts _updatedBullets;
};

/// Hands the special bullet manager the server's configuration and initial inventory, retrying until they come.
class SpecialBulletsService final : public core::IService,
                                    public app::IServiceMetagameListener,
                                    public app::IServiceSceneChangeListener {
public:
    SpecialBulletsService(metagame::IMetagameCommunication& communication, metagame::IMetagameStatus& status,
                          app::IRoutineRunner& routineRunner);
    /// The service's disposal (our services are disposed of by their destructors): its four handlers come off the
    /// retry fetchers, then both retry fetchers are disposed of, which stops any retry they hold pending and drops
    /// every subscriber of the data fetchers, so a late answer raises nothing.
    ~SpecialBulletsService() override;

    Signal<>& OnConfigDataFetched() { return _configRetryDataFetcher.FetchSucceeded(); }
    Signal<>& OnConfigDataFetchedFailed() { return _configRetryDataFetcher.FetchFailed(); }
    Signal<>& OnSpecialBulletsAmountChanged() { return _initialInventoryRetryDataFetcher.FetchSucceeded(); }

    void FetchConfig();
    void FetchInitialInventory();
    void OnMetagameConnectOnce() override;
    void OnMetagameDisconnect() override;
    void OnSceneChangedToMenus() override { FetchInitialInventory(); }

private:
    void OnConfigFetched();
    /// A failure has nothing for the service to do: its retry fetcher schedules the next try.
    void OnConfigFetchFailed() {}
    void OnInitialInventoryFetched();
    void OnInitialInventoryFetchFailed() {}

    metagame::IMetagameStatus& _metagameStatus;
    core::TagLogger _logger;
    SpecialBulletsDataFetcher _configDataProvider;
    app::SimpleRetryDataFetcher _configRetryDataFetcher;
    SpecialBulletsInitialInventoryDataFetcher _initialInventoryDataProvider;
    app::SimpleRetryDataFetcher _initialInventoryRetryDataFetcher;

public:
    Signal<const SpecialBulletConfigMap&> OnReceiveConfig;
    Signal<const SpecialBulletAmounts&> OnReceiveInitialInventory;
    /// Asked before each fetch of the initial inventory.
    std::function<bool()> CheckPendingInitialInventory;
};

}  // namespace karvex::mods
