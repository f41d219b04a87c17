/*
 * Brings the generic currencies from the server in two chained steps and keeps the player's
 * amounts in the preferences. The orchestrator starts the configuration's fetcher, whose success
 * starts the amounts' fetcher, whose success replaces and stores the amounts and then tells the
 * orchestrator's listeners. A failure of either step ends the chain and raises the orchestrator's
 * own `FetchFailed`.
 */
#include "game/economy/currency/currency_fetcher.h"

#include <utility>

#include "base/fields.h"
#include "base/guard.h"
#include "engine/device/preferences.h"

namespace karvex::economy {
namespace {

constexpr std::string_view PreferenceKey = "Currencies";

}  // namespace

void GetAllCurrenciesResponse::Describe(Fields& fields) {
    BasePayloadResponse::Describe(fields);
    fields("config", config);
}

void GetPlayerCurrenciesResponse::Describe(Fields& fields) {
    BasePayloadResponse::Describe(fields);
    fields("currencies", currencies);
}

CurrencyHandler::CurrencyHandler(metagame::IMetagameCommunication& communication)
    : _handlerSender(communication, handlerName) {}

void CurrencyHandler::FetchCurrenciesConfigs(Callback<GetAllCurrenciesResponse> success,
                                             Callback<GetAllCurrenciesResponse> error) {
    _handlerSender.Send<GetAllCurrenciesResponse>(GetAllCurrenciesRequest(), getAllCurrenciesRoute, std::move(success),
                                                  std::move(error));
}

void CurrencyHandler::FetchPlayerCurrencies(Callback<GetPlayerCurrenciesResponse> success,
                                            Callback<GetPlayerCurrenciesResponse> error) {
    _handlerSender.Send<GetPlayerCurrenciesResponse>(GetPlayerCurrenciesRequest(), getPlayerCurrenciesRoute,
                                                     std::move(success), std::move(error));
}

void CurrencyConfigDataFetcher::Fetch() {
    // Cleared up front, so the data reads as not fetched while the request is under way and after
    // it fails. The error code of the previous answer stays until the next one arrives.
    _fetched = false;
    CurrencyHandler(_communication)
        .FetchCurrenciesConfigs(Guard(this, &CurrencyConfigDataFetcher::OnSuccess),
                                Guard(this, &CurrencyConfigDataFetcher::OnError));
}

void CurrencyConfigDataFetcher::OnSuccess(const GetAllCurrenciesResponse& answer) {
    _fetched = true;
    _errorCode.clear();
    // Saved before the event, because its listener goes on to fetch the amounts and others may
    // read the registry from there.
    configs::CurrencyConfig::SaveConfig(answer.config);
    FetchSucceeded();
}

void CurrencyConfigDataFetcher::OnError(const GetAllCurrenciesResponse& answer) {
    _errorCode = answer.code;
    FetchFailed();
}

void CurrencyConfigDataFetcher::Dispose() {
    FetchSucceeded.Clear();
    FetchFailed.Clear();
}

void CurrencyDataFetcher::Fetch() {
    _fetched = false;
    CurrencyHandler(_communication)
        .FetchPlayerCurrencies(Guard(this, &CurrencyDataFetcher::OnSuccess),
                               Guard(this, &CurrencyDataFetcher::OnError));
}

void CurrencyDataFetcher::OnSuccess(const GetPlayerCurrenciesResponse& answer) {
    _fetched = true;
    // Copied before the event: the orchestrator reads `Currencies()` inside its handler and would
    // otherwise store the previous amounts.
    _currencies = answer.currencies;
    _errorCode.clear();
    FetchSucceeded();
}

void CurrencyDataFetcher::OnError(const GetPlayerCurrenciesResponse& answer) {
    _errorCode = answer.code;
    FetchFailed();
}

void CurrencyDataFetcher::Dispose() {
    FetchSucceeded.Clear();
    FetchFailed.Clear();
}

// Stored text that does not parse gives an empty set of amounts rather than a failure.
CurrencyDataFetcherOrchestrator::CurrencyDataFetcherOrchestrator(metagame::IMetagameCommunication& communication)
    : _currencies(TryFromJsonText<CurrencyValues>(Preferences::GetString(PreferenceKey)).value_or(CurrencyValues())),
      _currencyConfigDataFetcher(communication),
      _currencyDataFetcher(communication) {
    // These subscriptions are what chains the steps. `Dispose` clears the events that hold them
    // and nothing here makes them again, so a disposed orchestrator no longer goes from the
    // configuration to the amounts.
    _currencyConfigDataFetcher.FetchSucceeded.Subscribe(this, &CurrencyDataFetcherOrchestrator::FetchData);
    _currencyConfigDataFetcher.FetchFailed.Subscribe(this, [this] { FetchFailed(); });
    _currencyDataFetcher.FetchSucceeded.Subscribe(this, &CurrencyDataFetcherOrchestrator::OnDataFetched);
    _currencyDataFetcher.FetchFailed.Subscribe(this, [this] { FetchFailed(); });
}

std::string CurrencyDataFetcherOrchestrator::GetError() const {
    // When the configuration fails the amounts are not requested, so its code is the one that
    // explains why the chain stopped.
    std::string error = _currencyConfigDataFetcher.GetError();
    return error.empty() ? _currencyDataFetcher.GetError() : error;
}

void CurrencyDataFetcherOrchestrator::Dispose() {
    FetchSucceeded.Clear();
    FetchFailed.Clear();
    _currencyConfigDataFetcher.Dispose();
    _currencyDataFetcher.Dispose();
}

/// The server's amounts replace those changed here since, and those of names that it no longer lists.
void CurrencyDataFetcherOrchestrator::OnDataFetched() {
    // The map is assigned in place: a reference from `GetPlayerCurrencies` stays valid, but one to
    // an entry inside it does not.
    _currencies = _currencyDataFetcher.Currencies();
    PersistCurrencies();
    FetchSucceeded();
}

std::string CurrencyDataFetcherOrchestrator::GetCurrenciesAsJson() const {
    return ToJsonText(_currencies);
}

void CurrencyDataFetcherOrchestrator::PersistCurrencies() const {
    // `GetPlayerCurrencies` hands out a mutable reference and nothing watches it, so a change made
    // through it reaches the preferences when this is called, and is lost if the next fetch
    // succeeds first.
    Preferences::SetString(PreferenceKey, GetCurrenciesAsJson());
    Preferences::Save();
}

}  // namespace karvex::economy
