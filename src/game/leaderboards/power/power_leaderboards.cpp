#include "game/leaderboards/power/power_leaderboards.h"

#include <utility>

#include "base/fields.h"
#include "base/format.h"
#include "base/guard.h"
#include "framework/core/utils/text_utils.h"
#include "game/app/app.h"
#include "game/app/holdings.h"
#include "game/clans/service/clans_interactor.h"

namespace karvex::leaderboards::power {

void PowerLeaderboardEntry::Describe(Fields& fields) {
    fields("publicId", publicId);
    fields("name", name);
    fields("clanId", clanId);
    fields("clanName", clanName);
    fields("clanEmblem", clanEmblem);
    fields("countryCode", countryCode);
    fields("score", score);
    fields("currentLeague", currentLeague);
    fields("position", position);
}

void LeaderboardPlayers::Describe(Fields& fields) {
    fields("players", players);
    fields("player", player);
}

void PowerLeaderboardsHandler::GetLeaderboardRequest::Describe(Fields& fields) {
    fields("leaderboardKind", leaderboardKind);
    fields("leaderboardScope", leaderboardScope);
}

void PowerLeaderboardsHandler::GetLeaderboardResponse::Describe(Fields& fields) {
    BasePayloadResponse::Describe(fields);
    fields("leaderboard", leaderboard);
}

void PowerLeaderboardsHandler::GetLeaderboard(LeaderboardKind kind, LeaderboardScope scope,
                                              std::function<void(const GetLeaderboardResponse&)> callback,
                                              std::function<void()> failCallback) const {
    Send<GetLeaderboardResponse>(GetLeaderboardRequest{EnumToKey(kind), EnumToKey(scope)}, getLeaderboardRoute,
                                 std::move(callback), std::move(failCallback));
}

std::string PowerLeaderboardsHandler::EnumToKey(std::string_view name) {
    return core::KarvexUtils::ToLowerFirstChar(name);
}

std::string PowerLeaderboardsErrorCodes::GetError(LeaderboardKind kind, LeaderboardScope scope) {
    return Format("KVX-PWL-0{0:00}", static_cast<int>(scope) + 3 * static_cast<int>(kind));
}

PowerLeaderboardDataFetcher::PowerLeaderboardDataFetcher(metagame::IMetagameCommunication& communication,
                                                         const core::TagLogger& logger, LeaderboardKind kind,
                                                         LeaderboardScope scope)
    : _logger(logger.WithTags({"power-leaderboard", Format("{0}", EnumName(kind)), EnumName(scope) + "-data-fetcher"})),
      _metagameCommunication(communication),
      _leaderboardKind(kind),
      _leaderboardScope(scope) {}

void PowerLeaderboardDataFetcher::Fetch() {
    _fetched = false;
    PowerLeaderboardsHandler(_metagameCommunication)
        .GetLeaderboard(_leaderboardKind, _leaderboardScope,
                        Guard(this,
                              [this](const PowerLeaderboardsHandler::GetLeaderboardResponse& answer) {
                                  _leaderboard = answer.leaderboard
                                                     ? std::make_shared<const LeaderboardPlayers>(*answer.leaderboard)
                                                     : nullptr;
                                  _error = std::string();
                                  _fetched = true;
                                  FetchSucceeded();
                              }),
                        Guard(this, [this] {
                            _error = PowerLeaderboardsErrorCodes::GetError(_leaderboardKind, _leaderboardScope);
                            FetchFailed();
                        }));
}

void PowerLeaderboardDataFetcher::Dispose() {
    FetchSucceeded.Clear();
    FetchFailed.Clear();
}

PowerLeaderboardsDataFetcherOrchestrator::PowerLeaderboardsDataFetcherOrchestrator(
    metagame::IMetagameCommunication& communication, const core::TagLogger& baseLogger, LeaderboardKind kind)
    : _logger(baseLogger.WithTags({"leaderboards-data-orchestrator"})),
      _globalDataFetcher(
          std::make_unique<PowerLeaderboardDataFetcher>(communication, baseLogger, kind, LeaderboardScope::Global)),
      _localDataFetcher(
          std::make_unique<PowerLeaderboardDataFetcher>(communication, baseLogger, kind, LeaderboardScope::Local)),
      _squadDataFetcher(
          std::make_unique<PowerLeaderboardDataFetcher>(communication, baseLogger, kind, LeaderboardScope::Squad)) {
    _globalDataFetcher->FetchSucceeded.Subscribe(this,
                                                 &PowerLeaderboardsDataFetcherOrchestrator::OnGlobalFetchSucceeded);
    _globalDataFetcher->FetchFailed.Subscribe(this, [this] { OnScopeFetchFailed(GlobalFetchFailed); });
    _localDataFetcher->FetchSucceeded.Subscribe(this, &PowerLeaderboardsDataFetcherOrchestrator::OnLocalFetchSucceeded);
    _localDataFetcher->FetchFailed.Subscribe(this, [this] { OnScopeFetchFailed(LocalFetchFailed); });
    _squadDataFetcher->FetchSucceeded.Subscribe(this, &PowerLeaderboardsDataFetcherOrchestrator::OnSquadFetchSucceeded);
    _squadDataFetcher->FetchFailed.Subscribe(this, [this] { OnScopeFetchFailed(SquadFetchFailed); });
}

std::string PowerLeaderboardsDataFetcherOrchestrator::PlayerClanId() {
    // Without the application, as while it is torn down, there is no clans service and so no clan.
    const auto* clans = App::IsValid() ? app::Holdings::Find<clans::ClansInteractor>() : nullptr;
    return clans ? clans->ClanPlayer().Clan().Id() : std::string();
}

PowerLeaderboardDataFetcher& PowerLeaderboardsDataFetcherOrchestrator::Fetcher(LeaderboardScope scope) const {
    switch (scope) {
        case LeaderboardScope::Local: return *_localDataFetcher;
        case LeaderboardScope::Squad: return *_squadDataFetcher;
        case LeaderboardScope::Global: break;
    }
    return *_globalDataFetcher;
}

std::array<PowerLeaderboardDataFetcher*, 3> PowerLeaderboardsDataFetcherOrchestrator::Fetchers() const {
    return {_globalDataFetcher.get(), _localDataFetcher.get(), _squadDataFetcher.get()};
}

void PowerLeaderboardsDataFetcherOrchestrator::Fetch() {
    _globalDataFetcher->Fetch();
    _localDataFetcher->Fetch();
    if (!PlayerClanId().empty()) _squadDataFetcher->Fetch();
}

bool PowerLeaderboardsDataFetcherOrchestrator::IsDataFetched() const {
    for (const PowerLeaderboardDataFetcher* fetcher : Fetchers()) {
        if (!fetcher->IsDataFetched()) return false;
    }
    return true;
}

std::string PowerLeaderboardsDataFetcherOrchestrator::GetError() const {
    std::string error;
    for (const PowerLeaderboardDataFetcher* fetcher : Fetchers()) {
        const std::string code = fetcher->GetError();
        if (!code.empty()) error += code + "\n";
    }
    if (!error.empty()) error.pop_back();
    return error;
}

void PowerLeaderboardsDataFetcherOrchestrator::OnGlobalFetchSucceeded() {
    if (GlobalFetchSucceeded.HasSubscribers()) GlobalFetchSucceeded(_globalDataFetcher->GetLeaderboard());
    if (IsDataFetched()) FetchSucceeded();
}

void PowerLeaderboardsDataFetcherOrchestrator::OnLocalFetchSucceeded() {
    if (LocalFetchSucceeded.HasSubscribers()) LocalFetchSucceeded(_localDataFetcher->GetLeaderboard());
    if (IsDataFetched()) FetchSucceeded();
}

void PowerLeaderboardsDataFetcherOrchestrator::OnSquadFetchSucceeded() {
    if (SquadFetchSucceeded.HasSubscribers()) SquadFetchSucceeded(_squadDataFetcher->GetLeaderboard());
    if (IsDataFetched()) FetchSucceeded();
}

void PowerLeaderboardsDataFetcherOrchestrator::OnScopeFetchFailed(Signal<>& scopeFailed) {
    scopeFailed();
    FetchFailed();
}

void PowerLeaderboardsDataFetcherOrchestrator::Dispose() {
    FetchSucceeded.Clear();
    FetchFailed.Clear();
    GlobalFetchFailed.Clear();
    LocalFetchFailed.Clear();
    SquadFetchFailed.Clear();
    GlobalFetchSucceeded.Clear();
    LocalFetchSucceeded.Clear();
    SquadFetchSucceeded.Clear();
    for (PowerLeaderboardDataFetcher* fetcher : Fetchers()) fetcher->Dispose();
}

PowerLeaderboardsService::PowerLeaderboardsService(metagame::IMetagameCommunication& communication) {
    InitializeFetchers(communication);
}

void PowerLeaderboardsService::InitializeFetchers(metagame::IMetagameCommunication& communication) {
    for (const LeaderboardKind kind : PowerLeaderboardsHandler::GetLeaderboardKindValues()) {
        _dataFetchers[kind] = std::make_unique<PowerLeaderboardsDataFetcherOrchestrator>(communication, _logger, kind);
    }
}

PowerLeaderboardsService::~PowerLeaderboardsService() {
    Dispose();
}

PowerLeaderboardsDataFetcherOrchestrator* PowerLeaderboardsService::GetPowerLeaderboardsDataFetcherOrchestrator(
    LeaderboardKind kind) const {
    const auto found = _dataFetchers.find(kind);
    return found == _dataFetchers.end() ? nullptr : found->second.get();
}

void PowerLeaderboardsService::Dispose() {
    for (const auto& [kind, orchestrator] : _dataFetchers) orchestrator->Dispose();
    _dataFetchers.clear();
}

}  // namespace karvex::leaderboards::power
