#include "game/economy/currency/currency_fetcher.h"

#include <utility>

#include "base/fields.h"
#include "base/guard.h"

namespace karvex::economy {

void GetAllCurrenciesResponse::Describe(Fields& fields) {
    BasePayloadResponse::Describe(fields);
    fields("config", config);
}

void GetPlayerCurrenciesResponse::Describe(Fields& fields) {
    BasePayloadResponse::Describe(fields);
    fields("currencies", currencies);
}

CurrencyHandler::CurrencyHandler(metagame::IMetagameCommunication& communication)
    : Handler(communication, "genericCurrenciesHandler") {}

void CurrencyHandler::FetchCurrenciesConfigs(ResultCallback<GetAllCurrenciesResponse> callback) {
    SendRequest("getAllCurrencies", metagame::EmptyRequest(), std::move(callback));
}

void CurrencyHandler::FetchPlayerCurrencies(ResultCallback<GetPlayerCurrenciesResponse> callback) {
    SendRequest("getPlayerCurrencies", metagame::EmptyRequest(), std::move(callback));
}

void CurrencyDataFetcherOrchestrator::Fetch() {
    _handler.FetchCurrenciesConfigs(Guard(this, &CurrencyDataFetcherOrchestrator::OnConfig));
}

void CurrencyDataFetcherOrchestrator::OnConfig(bool success, const GetAllCurrenciesResponse& answer) {
    _configError = success ? "" : answer.code;
    if (!success) return FetchFailed();
    CurrencyConfig::SaveConfig(answer.config);
    FetchData();
}

void CurrencyDataFetcherOrchestrator::FetchData() {
    _fetched = false;
    _handler.FetchPlayerCurrencies(Guard(this, &CurrencyDataFetcherOrchestrator::OnData));
}

void CurrencyDataFetcherOrchestrator::OnData(bool success, const GetPlayerCurrenciesResponse& answer) {
    _dataError = success ? "" : answer.code;
    if (!success) return FetchFailed();
    _fetched = true;
    _currencies = answer.currencies;
    FetchSucceeded();
}

}  // namespace karvex::economy
