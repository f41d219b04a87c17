#pragma once

#include <string>
#include <string_view>

#include "game/app/services/retry_data_fetcher.h"
#include "game/economy/currency/currency_config.h"
#include "game/metagame/core/handler.h"

namespace karvex::economy {

struct GetAllCurrenciesRequest : metagame::EmptyRequest {};
struct GetPlayerCurrenciesRequest : metagame::EmptyRequest {};

struct GetAllCurrenciesResponse : metagame::BasePayloadResponse {
    CurrencyConfig::Map config;

    void Describe(Fields& fields);
};

struct GetPlayerCurrenciesResponse : metagame::BasePayloadResponse {
    /// An answer without them holds none: the amounts that it replaces become empty.
    CurrencyValues currencies;

    void Describe(Fields& fields);
};

/// The generic currencies as the server holds them. Each request takes one callback with the success flag in place of a
/// pair of success and error callbacks; the handler's sender decides the flag by the answer's status code.
class CurrencyHandler : private metagame::Handler {
public:
    static constexpr std::string_view handlerName = "genericCurrenciesHandler";
    static constexpr std::string_view getAllCurrenciesRoute = "getAllCurrencies";
    static constexpr std::string_view getPlayerCurrenciesRoute = "getPlayerCurrencies";

    explicit CurrencyHandler(metagame::IMetagameCommunication& communication);

    void FetchCurrenciesConfigs(ResultCallback<GetAllCurrenciesResponse> callback);
    void FetchPlayerCurrencies(ResultCallback<GetPlayerCurrenciesResponse> callback);
};

/// Fetches the configuration of every generic currency, and saves it.
class CurrencyConfigDataFetcher final : public Tracked, public app::IDataFetcherWithError {
public:
    explicit CurrencyConfigDataFetcher(metagame::IMetagameCommunication& communication)
        : _communication(communication) {}

    void Fetch() override;
    bool IsDataFetched() const override { return _fetched; }
    /// The status code of the last answer, while it was a failure.
    std::string GetError() const override { return _errorCode; }
    void Dispose() override;

private:
    void OnAnswer(bool success, const GetAllCurrenciesResponse& answer);

    metagame::IMetagameCommunication& _communication;
    std::string _errorCode;
    bool _fetched = false;
};

/// Fetches the player's amounts of them.
class CurrencyDataFetcher final : public Tracked, public app::IDataFetcherWithError {
public:
    explicit CurrencyDataFetcher(metagame::IMetagameCommunication& communication) : _communication(communication) {}

    void Fetch() override;
    bool IsDataFetched() const override { return _fetched; }
    std::string GetError() const override { return _errorCode; }
    void Dispose() override;
    /// Those of the last successful answer.
    const CurrencyValues& Currencies() const { return _currencies; }

private:
    void OnAnswer(bool success, const GetPlayerCurrenciesResponse& answer);

    metagame::IMetagameCommunication& _communication;
    CurrencyValues _currencies;
    std::string _errorCode;
    bool _fetched = false;
};

/// Where the player's amounts live.
class ICurrencyDataProvider {
public:
    virtual ~ICurrencyDataProvider() = default;
    virtual CurrencyValues& GetPlayerCurrencies() = 0;
};

/// Fetches the configuration and then the amounts, and keeps the amounts, stored, from one fetch to the next.
class CurrencyDataFetcherOrchestrator final : public Tracked,
                                              public app::IDataFetcherWithError,
                                              public ICurrencyDataProvider {
public:
    /// Starts from the stored amounts.
    explicit CurrencyDataFetcherOrchestrator(metagame::IMetagameCommunication& communication);

    void Fetch() override { FetchConfig(); }
    void FetchConfig() { _currencyConfigDataFetcher.Fetch(); }
    /// The amounts alone.
    void FetchData() { _currencyDataFetcher.Fetch(); }
    bool IsDataFetched() const override { return _currencyDataFetcher.IsDataFetched(); }
    /// That of the configuration's step first.
    std::string GetError() const override;
    /// Lets its listeners, and both steps' listeners, go: answers still on their way reach nobody.
    void Dispose() override;
    CurrencyValues& GetPlayerCurrencies() override { return _currencies; }

    std::string GetCurrenciesAsJson() const;
    void PersistCurrencies() const;

private:
    void OnDataFetched();

    CurrencyValues _currencies;
    CurrencyConfigDataFetcher _currencyConfigDataFetcher;
    CurrencyDataFetcher _currencyDataFetcher;
};

}  // namespace karvex::economy
