#pragma once

#include <string>

#include "game/app/services/retry_data_fetcher.h"
#include "game/economy/currency/currency_config.h"
#include "game/metagame/core/handler.h"

namespace karvex::economy {

struct GetAllCurrenciesResponse : metagame::BasePayloadResponse {
    CurrencyConfig::Map config;

    void Describe(Fields& fields);
};

struct GetPlayerCurrenciesResponse : metagame::BasePayloadResponse {
    CurrencyValues currencies;

    void Describe(Fields& fields);
};

/// The generic currencies as the server holds them.
class CurrencyHandler : private metagame::Handler {
public:
    explicit CurrencyHandler(metagame::IMetagameCommunication& communication);

    void FetchCurrenciesConfigs(ResultCallback<GetAllCurrenciesResponse> callback);
    void FetchPlayerCurrencies(ResultCallback<GetPlayerCurrenciesResponse> callback);
};

/// Fetches and saves the currencies' configuration, and then fetches the player's amounts.
class CurrencyDataFetcherOrchestrator final : public Tracked, public app::IDataFetcher {
public:
    explicit CurrencyDataFetcherOrchestrator(metagame::IMetagameCommunication& communication)
        : _handler(communication) {}

    void Fetch() override;
    /// The amounts alone.
    void FetchData();
    bool IsDataFetched() const override { return _fetched; }
    /// The status code of a step whose last attempt failed; empty when there is none.
    const std::string& GetError() const { return _configError.empty() ? _dataError : _configError; }
    /// Those of the last successful answer.
    const CurrencyValues& GetPlayerCurrencies() const { return _currencies; }

private:
    void OnConfig(bool success, const GetAllCurrenciesResponse& answer);
    void OnData(bool success, const GetPlayerCurrenciesResponse& answer);

    CurrencyHandler _handler;
    CurrencyValues _currencies;
    std::string _configError;
    std::string _dataError;
    bool _fetched = false;
};

}  // namespace karvex::economy
