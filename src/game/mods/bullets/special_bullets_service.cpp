/*
 * Fetches the special bullets' server configuration and the amounts granted as initial inventory,
 * and passes both on through signals. Each of the two data fetchers asks the ItemHandler, stores
 * the answer in its own map and then raises FetchSucceeded or FetchFailed. The service drives them
 * through retry fetchers and, on success, sends the stored map out through OnReceiveConfig or
 * OnReceiveInitialInventory. Fetching starts when the metagame connects, and the inventory is also
 * asked for when the scene changes to the menus.
 */
#include "game/mods/bullets/special_bullets_service.h"

#include "base/guard.h"
#include "base/log.h"
#include "game/metagame/core/metagame_interfaces.h"
#include "game/metagame/handlers/item_handler.h"
#include "game/weapons/model/special_bullets_config.h"

namespace karvex::mods {

// The manager skips a record whose attributes are empty, so a title or hidden flag sent alone
// changes nothing on the bullet.
void SpecialBulletConfigHandlerData::Describe(Fields& fields) {
    fields("attributes", attributes);
    fields("title", title);
    fields("hidden", hidden);
}

void SpecialBulletsDataFetcher::Fetch() {
    // From here until the answer comes IsDataFetched reads false, while GetConfigData still
    // returns the map of the previous answer.
    _fetched = false;
    metagame::ItemHandler(_metagameCommunication)
        .FetchSpecialBulletConfig(Guard(this, [this](bool success, const OrderedMap<std::string, JsonValue>& config) {
            _fetched = success;
            // Cleared before the result is looked at, so a failed fetch leaves an empty map rather
            // than old records.
            _configData.clear();
            if (!success) return FetchFailed();
            for (const auto& [id, record] : config) {
                SpecialBulletConfigHandlerData data;
                // The answer is the server's: a bullet's record of the wrong shape is passed over, with a warning,
                // and the bullets whose records read well keep their configuration.
                if (ReadJson(record, data)) {
                    _configData.emplace(id, std::move(data));
                } else {
                    Log::Warning("The special bullet {} has a configuration that cannot be read", id);
                }
            }
            // Raised last, because the service's handler reads the map as soon as the signal
            // arrives. It is raised even when some or all records were unreadable, so the map can
            // be empty here.
            FetchSucceeded();
        }));
}

void SpecialBulletsDataFetcher::Dispose() {
    FetchSucceeded.Clear();
    FetchFailed.Clear();
}

void SpecialBulletsInitialInventoryDataFetcher::Fetch() {
    _fetched = false;
    metagame::ItemHandler(_metagameCommunication)
        .FetchSpecialBulletsInitialInventory(
            Guard(this, [this](bool success, const OrderedMap<std::string, int>& amounts) {
                _fetched = success;
                _updatedBullets.clear();
                if (!success) return FetchFailed();
                // A grant below zero would take bullets away: it grants none.
                for (const auto& [id, amount] : amounts) _updatedBullets.emplace(id, std::max(amount, 0));
                FetchSucceeded();
            }));
}

void SpecialBulletsInitialInventoryDataFetcher::Dispose() {
    FetchSucceeded.Clear();
    FetchFailed.Clear();
}

// The retry fetchers are built from the two data providers, and members are initialised in the
// order the class declares them, so each provider must stay declared ahead of its retry fetcher.
SpecialBulletsService::SpecialBulletsService(metagame::IMetagameCommunication& communication,
                                             metagame::IMetagameStatus& status, app::IRoutineRunner& routineRunner)
    : _metagameStatus(status),
      _logger({"special-bullets-service", "special-bullets"}),
      _configDataProvider(communication),
      _configRetryDataFetcher(_logger, _configDataProvider, routineRunner),
      _initialInventoryDataProvider(communication),
      _initialInventoryRetryDataFetcher(_logger, _initialInventoryDataProvider, routineRunner) {
    _configRetryDataFetcher.FetchSucceeded().Subscribe(this, &SpecialBulletsService::OnConfigFetched);
    _configRetryDataFetcher.FetchFailed().Subscribe(this, &SpecialBulletsService::OnConfigFetchFailed);
    _initialInventoryRetryDataFetcher.FetchSucceeded().Subscribe(this,
                                                                 &SpecialBulletsService::OnInitialInventoryFetched);
    _initialInventoryRetryDataFetcher.FetchFailed().Subscribe(this,
                                                              &SpecialBulletsService::OnInitialInventoryFetchFailed);
}

SpecialBulletsService::~SpecialBulletsService() {
    _configRetryDataFetcher.FetchSucceeded().Unsubscribe(this, &SpecialBulletsService::OnConfigFetched);
    _configRetryDataFetcher.FetchFailed().Unsubscribe(this, &SpecialBulletsService::OnConfigFetchFailed);
    _initialInventoryRetryDataFetcher.FetchSucceeded().Unsubscribe(this,
                                                                   &SpecialBulletsService::OnInitialInventoryFetched);
    _initialInventoryRetryDataFetcher.FetchFailed().Unsubscribe(this,
                                                                &SpecialBulletsService::OnInitialInventoryFetchFailed);
    _configRetryDataFetcher.Dispose();
    _initialInventoryRetryDataFetcher.Dispose();
}

// Listeners get a reference to the provider's own map, which the next answer clears; one that
// needs the records later must copy them.
void SpecialBulletsService::OnConfigFetched() {
    OnReceiveConfig(_configDataProvider.GetConfigData());
}

// The manager adds these amounts to what the bullets already hold, so this must be raised once per
// grant: a grant of 5 handed over twice would add 10.
void SpecialBulletsService::OnInitialInventoryFetched() {
    OnReceiveInitialInventory(_initialInventoryDataProvider.GetUpdatedSpecialBullets());
}

void SpecialBulletsService::FetchConfig() {
    if (weapons::SpecialBulletsConfig::Get().Enabled()) _configRetryDataFetcher.Fetch();
}

void SpecialBulletsService::FetchInitialInventory() {
    if (!weapons::SpecialBulletsConfig::Get().Enabled()) return;
    // The callback is tested first because calling an empty std::function throws. The manager sets
    // it in Init and resets it in OnDestroy, so without a manager no inventory is requested.
    if (CheckPendingInitialInventory && CheckPendingInitialInventory()) _initialInventoryRetryDataFetcher.Fetch();
}

void SpecialBulletsService::OnMetagameConnectOnce() {
    FetchConfig();
    FetchInitialInventory();
}

// Queues the connect handler again, so the next connection repeats both fetches.
void SpecialBulletsService::OnMetagameDisconnect() {
    _metagameStatus.ExecuteOnConnect(Guard(this, [this] { OnMetagameConnectOnce(); }));
}

}  // namespace karvex::mods
