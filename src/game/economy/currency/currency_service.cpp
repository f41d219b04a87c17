#include "game/economy/currency/currency_service.h"

#include <algorithm>
#include <cstdint>
#include <limits>

#include "base/guard.h"
#include "engine/device/screen.h"
#include "game/app/app.h"
#include "game/leaderboards/trophies/legendary_trophies_config.h"
#include "game/offers/battle_tokens_interactor.h"

namespace karvex::economy {
namespace {

/// On such a screen the PvP currency has a place of its own in the top bar.
bool IsWideScreen() {
    return static_cast<double>(Screen::Width()) / Screen::Height() >= 1.6;
}

}  // namespace

CurrencyService::CurrencyService(metagame::IMetagameCommunication& communication, metagame::IMetagameStatus& status,
                                 app::IRoutineRunner& routineRunner)
    : _orchestrator(std::make_unique<CurrencyDataFetcherOrchestrator>(communication)),
      _currencyDataProvider(*_orchestrator),
      _currencyDataFetcherOrchestrator(_logger, *_orchestrator, routineRunner),
      _metagameStatus(status) {
    _currencyDataFetcherOrchestrator.FetchSucceeded.Subscribe(this, &CurrencyService::OnFetched);
    SetDefaultRelevantCurrencies();
}

CurrencyService::~CurrencyService() {
    _currencyDataFetcherOrchestrator.FetchSucceeded.Unsubscribe(this, &CurrencyService::OnFetched);
    _currencyDataFetcherOrchestrator.Dispose();
}

void CurrencyService::SetDefaultRelevantCurrencies() {
    _relevantCurrencies = {CurrenciesConstants::SoftCurrencyCoinName, CurrenciesConstants::HardCurrencyCoinName};
    _hotSwapCurrency = CurrenciesConstants::SoftCurrencyCoinName;
    if (leaderboards::trophies::LegendaryTrophiesConfig::Get().Enabled) {
        _relevantCurrencies.emplace_back(CurrenciesConstants::LegacyTrophiesCurrencyName);
    }
    PlaceBattleTokens();
}

void CurrencyService::PlaceBattleTokens() {
    // Whether the tokens may be shown follows the arena's configuration and the player's progress, which are often
    // known only after this service was made, or change later: each selection asks again, so that a wide screen gives
    // them their place from the first bar presented after that.
    // A window that turns narrow takes the place away again; the tokens as the selected entry stay.
    const std::string& tokens = CurrenciesConstants::PvpCurrencyCoinName;
    const auto entry = std::ranges::find(_relevantCurrencies, tokens);
    const bool wanted = App::BattleTokensInteractor().ShouldShow() && IsWideScreen();
    if (wanted && entry == _relevantCurrencies.end()) _relevantCurrencies.push_back(tokens);
    if (!wanted && entry != _relevantCurrencies.end() && _hotSwapCurrency != tokens) _relevantCurrencies.erase(entry);
}

void CurrencyService::OnMetagameDisconnect() {
    _metagameStatus.ExecuteOnConnect(Guard(this, &CurrencyService::OnMetagameConnectOnce));
}

void CurrencyService::OnFetched() {
    const std::string selected = _currentSelectedCurrency;
    // Before any selection the name is empty: it is answered 0 without an entry, which would be stored and counted as
    // a currency of its own.
    OnPlayerCurrenciesUpdated(selected, selected.empty() ? 0 : GetCurrencyValue(selected));
}

void CurrencyService::UpdateCurrency(const std::string& name, int delta, bool callPlayerCurrencyUpdate) {
    // Clamping the sum rather than the delta also brings an amount that the server sent below 0 back to 0.
    const std::int64_t sum = std::int64_t{GetCurrencyValue(name)} + delta;
    const int amount = static_cast<int>(std::clamp<std::int64_t>(sum, 0, std::numeric_limits<int>::max()));
    _currencyDataProvider.GetPlayerCurrencies()[name].value = amount;
    if (callPlayerCurrencyUpdate) OnPlayerCurrenciesUpdated(name, amount);
}

void CurrencyService::UpdateAndPersist(const std::string& name, int delta) {
    UpdateCurrency(name, delta, true);
    PersistCurrencies();
}

void CurrencyService::UpdateCurrencies(const OrderedMap<std::string, int>& deltas) {
    // Nothing to change is nothing to store: the amounts changed unstored since are not written by an empty grant.
    if (deltas.empty()) return;
    for (const auto& [name, delta] : deltas) UpdateCurrency(name, delta, false);
    PersistCurrencies();
}

void CurrencyService::SelectCurrency(const std::string& name) {
    const std::string selected = name;  // the argument may be an entry of the list that is about to change
    PlaceBattleTokens();
    if (configs::CurrencyConfig::GetCurrencyConfig(selected)) {
        const int amount = GetCurrencyValue(selected);
        _currentSelectedCurrency = selected;
        SwapRelevantCurrency(selected);
        OnCurrencySelected(true, selected, amount);
        return;
    }
    if (selected == CurrenciesConstants::PvpCurrencyCoinName && IsWideScreen()) return;
    SwapRelevantCurrency(selected);
    OnCurrencySelected(false, selected, 0);
}

void CurrencyService::SwapRelevantCurrency(const std::string& name) {
    if (name == _hotSwapCurrency) return;
    _relevantCurrencies.erase(std::ranges::find(_relevantCurrencies, _hotSwapCurrency));
    _relevantCurrencies.push_back(name);
    _hotSwapCurrency = name;
}

}  // namespace karvex::economy
