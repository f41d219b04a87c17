#pragma once

#include <memory>
#include <string>
#include <vector>

#include "base/signal.h"
#include "framework/core/logging/tag_logger.h"
#include "game/app/services/service_listeners.h"
#include "game/economy/currency/currency_fetcher.h"

namespace karvex::economy {

/// The player's generic currencies, and which currencies the top bar shows. The amounts are the server's: local changes
/// are never sent, and last until the next fetch.
class CurrencyService final : public core::IService, public app::IServiceMetagameListener {
public:
    CurrencyService(metagame::IMetagameCommunication& communication, metagame::IMetagameStatus& status,
                    app::IRoutineRunner& routineRunner);
    /// Unhooks the fetch chain: its own handler leaves, and the retrying fetcher is disposed of, which leaves the
    /// orchestrator, disposes of it (and through it of both steps) and stops a pending wait.
    ~CurrencyService() override;

private:
    core::TagLogger _logger{"currency-service", "currency-system"};
    /// Owns the orchestrator, of which the next two are the two faces: the amounts it keeps, and its fetch wrapped in
    /// the retries.
    std::unique_ptr<CurrencyDataFetcherOrchestrator> _orchestrator;
    ICurrencyDataProvider& _currencyDataProvider;
    CurrencyRetryDataFetcher _currencyDataFetcherOrchestrator;
    metagame::IMetagameStatus& _metagameStatus;

public:
    /// Name and new amount; after a fetch, those of the selected currency.
    Signal<const std::string&, int> OnPlayerCurrenciesUpdated;
    /// Whether it is a generic one, its name, and its amount if so.
    Signal<bool, const std::string&, int> OnCurrencySelected;

    const CurrencyValues& PlayerCurrencies() const { return _currencyDataProvider.GetPlayerCurrencies(); }
    /// A name that is not held yet is added with 0.
    int GetCurrencyValue(const std::string& name) { return _currencyDataProvider.GetPlayerCurrencies()[name].value; }
    std::string GetCurrenciesAsJson() const { return _orchestrator->GetCurrenciesAsJson(); }

    /// Adds the delta, staying within 0 and the largest int. Stores nothing.
    void UpdateCurrency(const std::string& name, int delta, bool callPlayerCurrencyUpdate);
    /// The same, announced and stored: the store pays a price in the price's own currency, which need not be the one
    /// that is selected.
    void UpdateAndPersist(const std::string& name, int delta);
    void UpdateCurrentCurrency(int delta) { UpdateAndPersist(GetCurrentCurrencyName(), delta); }
    /// Stored, but not announced.
    void UpdateCurrencies(const OrderedMap<std::string, int>& deltas);
    void PersistCurrencies() const { _orchestrator->PersistCurrencies(); }

    /// What the top bar shows: some fixed entries, and the last one selected.
    const std::vector<std::string>& RelevantCurrencies() const { return _relevantCurrencies; }
    void SelectCurrency(const std::string& name);
    void SelectDefaultCurrency() { SelectCurrency(CurrenciesConstants::SoftCurrencyCoinName); }
    /// The generic currency that was selected last; empty at first.
    std::string GetCurrentCurrencyName() const { return _currentSelectedCurrency; }
    int GetCurrentCurrencyValue() { return GetCurrencyValue(_currentSelectedCurrency); }

    /// For those who watch the fetches and their errors.
    app::IDataFetchStatusReportWithError& GetCurrencyDataFetcher() { return _currencyDataFetcherOrchestrator; }
    void Refetch() { _currencyDataFetcherOrchestrator.Fetch(); }
    void OnMetagameConnectOnce() override { Refetch(); }
    void OnMetagameDisconnect() override;

private:
    void SetDefaultRelevantCurrencies();
    /// Gives the battle tokens their own entry where they may be shown and the screen is wide enough for it.
    void PlaceBattleTokens();
    void SwapRelevantCurrency(const std::string& name);
    void OnFetched();

    std::string _currentSelectedCurrency;
    std::vector<std::string> _relevantCurrencies;
    std::string _hotSwapCurrency;
};

}  // namespace karvex::economy
