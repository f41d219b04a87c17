#pragma once

#include <string>
#include <string_view>

#include "framework/core/logging/tag_logger.h"
#include "game/app/services/retry_data_fetcher.h"
#include "game/app/services/routine_runner.h"
#include "game/economy/currency/currency_config.h"
#include "game/metagame/core/handler.h"

namespace karvex::economy {

struct GetAllCurrenciesRequest : metagame::EmptyRequest {};
struct GetPlayerCurrenciesRequest : metagame::EmptyRequest {};

struct GetAllCurrenciesResponse : metagame::BasePayloadResponse {
    configs::CurrencyConfig::Map config;

    void Describe(Fields& fields);
};

struct GetPlayerCurrenciesResponse : metagame::BasePayloadResponse {
    /// An answer without them holds none: the amounts that it replaces become empty.
    CurrencyValues currencies;

    void Describe(Fields& fields);
};

/// The generic currencies as the server holds them. The sender runs the success callback when the answer's status code
/// is a success, and the error callback otherwise.
class CurrencyHandler {
public:
    static constexpr std::string_view handlerName = "genericCurrenciesHandler";
    static constexpr std::string_view getAllCurrenciesRoute = "getAllCurrencies";
    static constexpr std::string_view getPlayerCurrenciesRoute = "getPlayerCurrencies";

    template <class Response>
    using Callback = metagame::HandlerSender::Callback<Response>;

    explicit CurrencyHandler(metagame::IMetagameCommunication& communication);

    void FetchCurrenciesConfigs(Callback<GetAllCurrenciesResponse> success, Callback<GetAllCurrenciesResponse> error);
    void FetchPlayerCurrencies(Callback<GetPlayerCurrenciesResponse> success,
                               Callback<GetPlayerCurrenciesResponse> error);

private:
    metagame::HandlerSender _handlerSender;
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
    void OnSuccess(const GetAllCurrenciesResponse& answer);
    void OnError(const GetAllCurrenciesResponse& answer);

    metagame::IMetagameCommunication& _communication;
    bool _fetched = false;
    std::string _errorCode;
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
    void OnSuccess(const GetPlayerCurrenciesResponse& answer);
    void OnError(const GetPlayerCurrenciesResponse& answer);

    metagame::IMetagameCommunication& _communication;
    bool _fetched = false;
    std::string _errorCode;
    CurrencyValues _currencies;
};

/// Where the player's amounts live.
class ICurrencyDataProvider {
public:
    virtual ~ICurrencyDataProvider() = default;
    virtual CurrencyValues& GetPlayerCurrencies() = 0;
};

/// Fetches the configuration and then the amounts, and keeps the amounts, stored, from one fetch to the next. It
/// writes no log of its own, so it holds no logger.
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

/// Repeats a failed fetch of the currencies after 2, 4, 8... seconds of real time, without limit, and starts again from
/// the first wait after a success.
class CurrencyRetryDataFetcher final : public app::RelayingRetryDataFetcher {
public:
    using RelayingRetryDataFetcher::RelayingRetryDataFetcher;
    /// The service holds it for as long as it holds the orchestrator, so its end is its disposal too.
    ~CurrencyRetryDataFetcher() override { Dispose(); }
};

}  // namespace karvex::economy
