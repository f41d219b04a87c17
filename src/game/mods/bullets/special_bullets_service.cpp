#include "game/mods/bullets/special_bullets_service.h"

#include "base/guard.h"
#include "base/log.h"
#include "game/metagame/core/metagame_interfaces.h"
#include "game/metagame/handlers/item_handler.h"
#include "game/weapons/model/special_bullets_config.h"

namespace karvex::mods {

void SpecialBulletConfigHandlerData::Describe(Fields& fields) {
    fields("attributes", attributes);
    fields("title", title);
    fields("hidden", hidden);
}

void SpecialBulletsDataFetcher::Fetch() {
    fetched = false;
    metagame::ItemHandler(metagameCommunication)
        .FetchSpecialBulletConfig(Guard(this, [this](bool success, const OrderedMap<std::string, JsonValue>& config) {
            fetched = success;
            configData.clear();
            if (!success) return FetchFailed();
            for (const auto& [id, record] : config) {
                SpecialBulletConfigHandlerData data;
                if (ReadJson(record, data)) {
                    configData.emplace(id, std::move(data));
                } else {
                    Log::Warning("The special bullet {} has a configuration that cannot be read", id);
                }
            }
            FetchSucceeded();
        }));
}

void SpecialBulletsDataFetcher::Dispose() {
    FetchSucceeded.Clear();
    FetchFailed.Clear();
}

void SpecialBulletsInitialInventoryDataFetcher::Fetch() {
    fetched = false;
    metagame::ItemHandler(metagameCommunication)
        .FetchSpecialBulletsInitialInventory(
            Guard(this, [this](bool success, const OrderedMap<std::string, int>& amounts) {
                fetched = success;
                updatedBullets.clear();
                if (!success) return FetchFailed();
                // A grant below zero would take bullets away: it grants none.
                for (const auto& [id, amount] : amounts) updatedBullets.emplace(id, std::max(amount, 0));
                FetchSucceeded();
            }));
}

void SpecialBulletsInitialInventoryDataFetcher::Dispose() {
    FetchSucceeded.Clear();
    FetchFailed.Clear();
}

SpecialBulletsService::SpecialBulletsService(metagame::IMetagameCommunication& communication,
                                             metagame::IMetagameStatus& status, app::IRoutineRunner& routineRunner)
    : metagameStatus(status),
      logger({"special-bullets-service", "special-bullets"}),
      configDataProvider(communication),
      configRetryDataFetcher(logger, configDataProvider, routineRunner),
      initialInventoryDataProvider(communication),
      initialInventoryRetryDataFetcher(logger, initialInventoryDataProvider, routineRunner) {
    // A failure is the retry fetchers' business: the service has nothing to do with it.
    configRetryDataFetcher.FetchSucceeded().Subscribe(this,
                                                      [this] { OnReceiveConfig(configDataProvider.GetConfigData()); });
    initialInventoryRetryDataFetcher.FetchSucceeded().Subscribe(
        this, [this] { OnReceiveInitialInventory(initialInventoryDataProvider.GetUpdatedSpecialBullets()); });
}

SpecialBulletsService::~SpecialBulletsService() {
    configRetryDataFetcher.FetchSucceeded().UnsubscribeAll(this);
    initialInventoryRetryDataFetcher.FetchSucceeded().UnsubscribeAll(this);
    // The data fetchers drop their subscribers, such as the store cards that wait for the configuration.
    configDataProvider.Dispose();
    initialInventoryDataProvider.Dispose();
}

void SpecialBulletsService::FetchConfig() {
    if (weapons::SpecialBulletsConfig::Get().Enabled()) configRetryDataFetcher.Fetch();
}

void SpecialBulletsService::FetchInitialInventory() {
    if (!weapons::SpecialBulletsConfig::Get().Enabled()) return;
    if (CheckPendingInitialInventory && CheckPendingInitialInventory()) initialInventoryRetryDataFetcher.Fetch();
}

void SpecialBulletsService::OnMetagameConnectOnce() {
    FetchConfig();
    FetchInitialInventory();
}

void SpecialBulletsService::OnMetagameDisconnect() {
    metagameStatus.ExecuteOnConnect(Guard(this, [this] { OnMetagameConnectOnce(); }));
}

}  // namespace karvex::mods
