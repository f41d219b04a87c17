#include "game/economy/energy/energy_service.h"

#include <utility>

#include "base/format.h"
#include "base/guard.h"
#include "base/log.h"
#include "engine/sdk/monitoring.h"
#include "game/app/app.h"
#include "game/challenges/tournament/tournament_manager.h"
#include "game/economy/energy/watch_ad_video_for_energy.h"
#include "game/metagame/records/energy_types.h"
#include "game/profile/profile.h"
#include "game/pvp/multiplayer_manager.h"
#include "game/store/items/time_rechargeable_item_data.h"
#include "game/store/store.h"
#include "game/subscriptions/subscription_interactors.h"

namespace karvex::economy {

using metagame::EnergyTypes;
using subscriptions::SubscriptionType;

void EnergyDataFetcher::Fetch() {
    _fetched = false;
    _handler.GetEnergies(Guard(this, &EnergyDataFetcher::OnAnswer));
}

void EnergyDataFetcher::OnAnswer(bool success, const metagame::EnergyInfos& energies) {
    if (!success) return FetchFailed();
    _energies = energies;
    _fetched = true;
    FetchSucceeded();
}

void EnergyDataFetcher::Dispose() {
    FetchSucceeded.Clear();
    FetchFailed.Clear();
}

EnergyService::EnergyService(metagame::IMetagameCommunication& communication, app::IRoutineRunner& routineRunner)
    // The fetcher and its wrapper are members, made before the body runs; they do nothing until the first fetch, so
    // the energies, the round and the subscriptions below come first in effect.
    : _energyHandler(communication),
      _singlePlayerSubscription(&App::SinglePlayerSubscriptionInteractor()),
      _multiplayerSubscription(&App::MultiplayerSubscriptionInteractor()),
      _fetcher(_energyHandler),
      _retryingFetcher(_logger, _fetcher, routineRunner) {
    CreateBuiltInEnergies();
    _recharging = routineRunner.StartRoutine(CalculateEnergies());

    _singlePlayerSubscription->OnChanged.Subscribe(this, &EnergyService::OnSinglePlayerSubscriptionChanged);
    _multiplayerSubscription->OnChanged.Subscribe(this, &EnergyService::OnMultiplayerSubscriptionChanged);
    _retryingFetcher.FetchSucceeded().Subscribe(this, &EnergyService::OnFetchSucceeded);
    _retryingFetcher.FetchFailed().Subscribe(this, &EnergyService::OnFetchFailed);
    // The moment the campaign's energy runs out starts the wait before the video for energy is offered; nothing else
    // stores that moment, and without it the variants that wait for one break would never offer the video.
    App::User().EnergyChanged.Subscribe(this, [](int before, int after) {
        if (before > 0 && after <= 0) WatchAdVideoForEnergy::OnEnergyReachedZero();
    });
}

EnergyService::~EnergyService() {
    Dispose();
    // The round reaches this service's energies: one left on the runner past the service would reach freed ones.
    _recharging.Stop();
}

void EnergyService::Dispose() {
    if (_disposed) return;  // the destructor disposes again after an explicit disposal
    // An interactor that a restart has already ended has no subscription left to leave.
    if (_singlePlayerSubscription) {
        _singlePlayerSubscription->OnChanged.Unsubscribe(this, &EnergyService::OnSinglePlayerSubscriptionChanged);
    }
    if (_multiplayerSubscription) {
        _multiplayerSubscription->OnChanged.Unsubscribe(this, &EnergyService::OnMultiplayerSubscriptionChanged);
    }
    for (const auto& [type, energy] : _energies) energy->Dispose();
    _retryingFetcher.FetchSucceeded().Unsubscribe(this, &EnergyService::OnFetchSucceeded);
    _retryingFetcher.FetchFailed().Unsubscribe(this, &EnergyService::OnFetchFailed);
    _retryingFetcher.Dispose();
    _disposed = true;
}

void EnergyService::CreateBuiltInEnergies() {
    Add(EnergyTypes::SinglePlayer, std::make_unique<EnergyItemStatus>(App::User().EnergyItem(), true),
        {Color(1, 0.8235294F, 0), {SubscriptionType::Premium}});
    Add(EnergyTypes::ZivazAru, std::make_unique<EnergyItemStatus>(App::TournamentManager().EnergyItem(), false),
        {Color(0.95686275F, 0.09019608F, 0), {SubscriptionType::PremiumPlus}});
    Add(EnergyTypes::Arena, std::make_unique<EnergyItemStatus>(App::PvpManager().EnergyItem(), false),
        {Color(0.011764706F, 0.58431375F, 0.8980392F), {SubscriptionType::PremiumPlus}});
    Add(EnergyTypes::Halloween, std::make_unique<EnergyServiceStatus>(),
        {Color(0.6784314F, 0.11372549F, 0.94509804F), {SubscriptionType::PremiumPlus}});
}

Energy& EnergyService::Add(const std::string& type, std::unique_ptr<IEnergyServiceStatus> status,
                           EnergyServiceConfig config) {
    Energy& energy = *(_energies[type] = std::make_unique<Energy>(type, std::move(status), std::move(config)));
    App::Store().Register(energy.StoreItem());
    return energy;
}

void EnergyService::SyncEnergy(const std::string& type, const metagame::EnergyInfo& info) {
    if (const std::unique_ptr<Energy>* known = _energies.Find(type)) return (*known)->Sync(info);
    Energy& energy = *(_energies[type] = std::make_unique<Energy>(type, std::make_unique<EnergyServiceStatus>(),
                                                                  EnergyServiceConfig()));
    energy.Sync(info);
    App::Store().Register(energy.StoreItem());
}

IEnergy* EnergyService::GetEnergy(std::string_view energyType) const {
    const std::unique_ptr<Energy>* energy = _energies.Find(energyType);
    return energy ? energy->get() : nullptr;
}

IEnergy* EnergyService::GetEnergy(const store::TimeRechargeableItemData& item) const {
    if (item.UniqueId() == App::User().EnergyItem().UniqueId()) return GetEnergy(EnergyTypes::SinglePlayer);
    if (item.UniqueId() == App::PvpManager().EnergyItem().UniqueId()) return GetEnergy(EnergyTypes::Arena);
    if (item.UniqueId() == App::TournamentManager().EnergyItem().UniqueId()) return GetEnergy(EnergyTypes::ZivazAru);
    return nullptr;
}

Routine EnergyService::CalculateEnergies() {
    // The round after a disposal ends the routine; a service that ends undisposed stops it in its destructor.
    while (!_disposed) {
        // A fault in one energy's round is logged and must neither stop the others' nor end the routine.
        for (const auto& [type, energy] : _energies) Log::Catching([&] { energy->CheckRecharge(); });
        co_await RealSeconds(1);
    }
}

void EnergyService::FetchEnergies(std::function<void(bool)> callback) {
    _onFetchFinished = std::move(callback);
    _retryingFetcher.Fetch();
}

void EnergyService::OnFetchSucceeded() {
    for (const auto& [type, info] : _fetcher.GetEnergyInfos()) SyncEnergy(type, info);
    if (const auto finished = _onFetchFinished) finished(true);
}

void EnergyService::OnFetchFailed() {
    sdk::Get<sdk::Monitoring>().LogBreadcrumb("Fail to fetch energies from server");
    if (const auto finished = _onFetchFinished) finished(false);
}

void EnergyService::OnSinglePlayerSubscriptionChanged() {
    OnSubscriptionChanged(SubscriptionType::Premium, _singlePlayerSubscription->IsSubscriber());
}

void EnergyService::OnMultiplayerSubscriptionChanged() {
    OnSubscriptionChanged(SubscriptionType::PremiumPlus, _multiplayerSubscription->IsSubscriber());
}

void EnergyService::OnSubscriptionChanged(SubscriptionType type, bool isSubscriber) {
    Log::Info(Format("OnSubscriptionChanged {0} {1}", EnumName(type), isSubscriber));
    const auto announce = [type, isSubscriber](IEnergy& energy) {
        if (energy.Config().SubscriptionPlan() == type) energy.EnergyBoostSubscriptionChanged()(isSubscriber);
    };
    announce(*GetEnergy(EnergyTypes::SinglePlayer));
    FetchEnergies(Guard(this, [this, announce](bool success) {
        Log::Info(Format("OnSubscriptionChanged success={0} ", success));
        if (!success) return;
        for (const auto& [name, energy] : _energies) announce(*energy);
    }));
}

}  // namespace karvex::economy
