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
    : Handler(communication, handlerName) {}

void CurrencyHandler::FetchCurrenciesConfigs(ResultCallback<GetAllCurrenciesResponse> callback) {
    SendRequest(getAllCurrenciesRoute, GetAllCurrenciesRequest(), std::move(callback));
}

void CurrencyHandler::FetchPlayerCurrencies(ResultCallback<GetPlayerCurrenciesResponse> callback) {
    SendRequest(getPlayerCurrenciesRoute, GetPlayerCurrenciesRequest(), std::move(callback));
}

void CurrencyConfigDataFetcher::Fetch() {
    _fetched = false;
    CurrencyHandler(_communication).FetchCurrenciesConfigs(Guard(this, &CurrencyConfigDataFetcher::OnAnswer));
}

void CurrencyConfigDataFetcher::OnAnswer(bool success, const GetAllCurrenciesResponse& answer) {
    if (!success) {
        _errorCode = answer.code;
        return FetchFailed();
    }
    _fetched = true;
    _errorCode.clear();
    CurrencyConfig::SaveConfig(answer.config);
    FetchSucceeded();
}

void CurrencyConfigDataFetcher::Dispose() {
    FetchSucceeded.Clear();
    FetchFailed.Clear();
}

void CurrencyDataFetcher::Fetch() {
    _fetched = false;
    CurrencyHandler(_communication).FetchPlayerCurrencies(Guard(this, &CurrencyDataFetcher::OnAnswer));
}

void CurrencyDataFetcher::OnAnswer(bool success, const GetPlayerCurrenciesResponse& answer) {
    if (!success) {
        _errorCode = answer.code;
        return FetchFailed();
    }
    _fetched = true;
    _currencies = answer.currencies;
    _errorCode.clear();
    FetchSucceeded();
}

void CurrencyDataFetcher::Dispose() {
    FetchSucceeded.Clear();
    FetchFailed.Clear();
}

CurrencyDataFetcherOrchestrator::CurrencyDataFetcherOrchestrator(metagame::IMetagameCommunication& communication)
    : _currencies(TryFromJsonText<CurrencyValues>(Preferences::GetString(PreferenceKey)).value_or(CurrencyValues())),
      _currencyConfigDataFetcher(communication),
      _currencyDataFetcher(communication) {
    _currencyConfigDataFetcher.FetchSucceeded.Subscribe(this, &CurrencyDataFetcherOrchestrator::FetchData);
    _currencyConfigDataFetcher.FetchFailed.Subscribe(this, [this] { FetchFailed(); });
    _currencyDataFetcher.FetchSucceeded.Subscribe(this, &CurrencyDataFetcherOrchestrator::OnDataFetched);
    _currencyDataFetcher.FetchFailed.Subscribe(this, [this] { FetchFailed(); });
}

std::string CurrencyDataFetcherOrchestrator::GetError() const {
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
    _currencies = _currencyDataFetcher.Currencies();
    PersistCurrencies();
    FetchSucceeded();
}

std::string CurrencyDataFetcherOrchestrator::GetCurrenciesAsJson() const {
    return ToJsonText(_currencies);
}

void CurrencyDataFetcherOrchestrator::PersistCurrencies() const {
    Preferences::SetString(PreferenceKey, GetCurrenciesAsJson());
    Preferences::Save();
}

}  // namespace karvex::economy
