#include "game/leaderboards/trophies/trophies_leaderboards.h"

#include <utility>

#include "base/fields.h"
#include "base/format.h"
#include "base/guard.h"
#include "framework/core/utils/text_utils.h"
#include "game/app/app.h"
#include "game/app/holdings.h"
#include "game/clans/service/clans_interactor.h"

namespace karvex::leaderboards::trophies {

void LegendaryTrophiesLeaderboardEntry::Describe(Fields& fields) {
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

void LegendaryTrophiesLeaderboardsHandler::GetLeaderboardRequest::Describe(Fields& fields) {
    fields("leaderboardKind", leaderboardKind);
    fields("leaderboardScope", leaderboardScope);
}

void LegendaryTrophiesLeaderboardsHandler::GetLeaderboardResponse::Describe(Fields& fields) {
    BasePayloadResponse::Describe(fields);
    fields("leaderboard", leaderboard);
}

void LegendaryTrophiesLeaderboardsHandler::GetLeaderboard(LeaderboardKind kind, LeaderboardScope scope,
                                                          std::function<void(const GetLeaderboardResponse&)> callback,
                                                          std::function<void()> failCallback) const {
    Send<GetLeaderboardResponse>(GetLeaderboardRequest{EnumToKey(kind), EnumToKey(scope)}, getLeaderboardRoute,
                                 std::move(callback), std::move(failCallback));
}

void LegendaryTrophiesLeaderboardsHandler::InitializeLeaderboard(
    std::function<void(const InitializeLeaderboardResponse&)> callback, std::function<void()> failCallback) const {
    Send<InitializeLeaderboardResponse>(InitializeLeaderboardRequest{}, initializeLeaderboardRoute, std::move(callback),
                                        std::move(failCallback));
}

std::string LegendaryTrophiesLeaderboardsHandler::EnumToKey(std::string_view name) {
    return core::KarvexUtils::ToLowerFirstChar(name);
}

std::string LegendaryTrophiesLeaderboardsErrorCodes::GetError(LeaderboardKind kind, LeaderboardScope scope) {
    return Format("KVX-TRL-0{0:00}", static_cast<int>(scope) + 3 * static_cast<int>(kind));
}

LegendaryTrophiesLeaderboardDataFetcher::LegendaryTrophiesLeaderboardDataFetcher(
    metagame::IMetagameCommunication& communication, const core::TagLogger& logger, LeaderboardKind kind,
    LeaderboardScope scope)
    : _logger(
          logger.WithTags({"trophy-leaderboard", Format("{0}", EnumName(kind)), EnumName(scope) + "-data-fetcher"})),
      _metagameCommunication(communication),
      _leaderboardKind(kind),
      _leaderboardScope(scope) {}

void LegendaryTrophiesLeaderboardDataFetcher::Fetch() {
    _fetched = false;
    LegendaryTrophiesLeaderboardsHandler(_metagameCommunication)
        .GetLeaderboard(_leaderboardKind, _leaderboardScope,
                        Guard(this,
                              [this](const LegendaryTrophiesLeaderboardsHandler::GetLeaderboardResponse& answer) {
                                  _leaderboard = answer.leaderboard
                                                     ? std::make_shared<const LeaderboardPlayers>(*answer.leaderboard)
                                                     : nullptr;
                                  _error = std::string();
                                  _fetched = true;
                                  FetchSucceeded();
                              }),
                        Guard(this, [this] {
                            _error =
                                LegendaryTrophiesLeaderboardsErrorCodes::GetError(_leaderboardKind, _leaderboardScope);
                            FetchFailed();
                        }));
}

void LegendaryTrophiesLeaderboardDataFetcher::Dispose() {
    FetchSucceeded.Clear();
    FetchFailed.Clear();
}

LegendaryTrophiesLeaderboardsDataFetcherOrchestrator::LegendaryTrophiesLeaderboardsDataFetcherOrchestrator(
    metagame::IMetagameCommunication& communication, const core::TagLogger& baseLogger, LeaderboardKind kind)
    : _logger(baseLogger.WithTags({"leaderboards-data-orchestrator"})),
      _globalDataFetcher(std::make_unique<LegendaryTrophiesLeaderboardDataFetcher>(communication, baseLogger, kind,
                                                                                   LeaderboardScope::Global)),
      _localDataFetcher(std::make_unique<LegendaryTrophiesLeaderboardDataFetcher>(communication, baseLogger, kind,
                                                                                  LeaderboardScope::Local)),
      _squadDataFetcher(std::make_unique<LegendaryTrophiesLeaderboardDataFetcher>(communication, baseLogger, kind,
                                                                                  LeaderboardScope::Squad)),
      _metagameCommunication(communication) {
    _globalDataFetcher->FetchSucceeded.Subscribe(
        this, &LegendaryTrophiesLeaderboardsDataFetcherOrchestrator::OnGlobalFetchSucceeded);
    _globalDataFetcher->FetchFailed.Subscribe(this, [this] { OnScopeFetchFailed(GlobalFetchFailed); });
    _localDataFetcher->FetchSucceeded.Subscribe(
        this, &LegendaryTrophiesLeaderboardsDataFetcherOrchestrator::OnLocalFetchSucceeded);
    _localDataFetcher->FetchFailed.Subscribe(this, [this] { OnScopeFetchFailed(LocalFetchFailed); });
    _squadDataFetcher->FetchSucceeded.Subscribe(
        this, &LegendaryTrophiesLeaderboardsDataFetcherOrchestrator::OnSquadFetchSucceeded);
    _squadDataFetcher->FetchFailed.Subscribe(this, [this] { OnScopeFetchFailed(SquadFetchFailed); });
}

std::string LegendaryTrophiesLeaderboardsDataFetcherOrchestrator::PlayerClanId() {
    // Without the application, as while it is torn down, there is no clans service and so no clan.
    const auto* clans = App::IsValid() ? app::Holdings::Find<clans::ClansInteractor>() : nullptr;
    return clans ? clans->ClanPlayer().Clan().Id() : std::string();
}

LegendaryTrophiesLeaderboardDataFetcher& LegendaryTrophiesLeaderboardsDataFetcherOrchestrator::Fetcher(
    LeaderboardScope scope) const {
    switch (scope) {
        case LeaderboardScope::Local: return *_localDataFetcher;
        case LeaderboardScope::Squad: return *_squadDataFetcher;
        case LeaderboardScope::Global: break;
    }
    return *_globalDataFetcher;
}

std::array<LegendaryTrophiesLeaderboardDataFetcher*, 3> LegendaryTrophiesLeaderboardsDataFetcherOrchestrator::Fetchers()
    const {
    return {_globalDataFetcher.get(), _localDataFetcher.get(), _squadDataFetcher.get()};
}

void LegendaryTrophiesLeaderboardsDataFetcherOrchestrator::Fetch() {
    _globalDataFetcher->Fetch();
    _localDataFetcher->Fetch();
    if (!PlayerClanId().empty()) _squadDataFetcher->Fetch();
}

bool LegendaryTrophiesLeaderboardsDataFetcherOrchestrator::IsDataFetched() const {
    for (const LegendaryTrophiesLeaderboardDataFetcher* fetcher : Fetchers()) {
        if (!fetcher->IsDataFetched()) return false;
    }
    return true;
}

std::string LegendaryTrophiesLeaderboardsDataFetcherOrchestrator::GetError() const {
    std::string error;
    for (const LegendaryTrophiesLeaderboardDataFetcher* fetcher : Fetchers()) {
        const std::string code = fetcher->GetError();
        if (!code.empty()) error += code + "\n";
    }
    if (!error.empty()) error.pop_back();
    return error;
}

void LegendaryTrophiesLeaderboardsDataFetcherOrchestrator::OnGlobalFetchSucceeded() {
    if (GlobalFetchSucceeded.HasSubscribers()) GlobalFetchSucceeded(_globalDataFetcher->GetLeaderboard());
    if (IsDataFetched()) FetchSucceeded();
}

void LegendaryTrophiesLeaderboardsDataFetcherOrchestrator::OnLocalFetchSucceeded() {
    if (LocalFetchSucceeded.HasSubscribers()) LocalFetchSucceeded(_localDataFetcher->GetLeaderboard());
    if (IsDataFetched()) FetchSucceeded();
}

void LegendaryTrophiesLeaderboardsDataFetcherOrchestrator::OnSquadFetchSucceeded() {
    if (SquadFetchSucceeded.HasSubscribers()) SquadFetchSucceeded(_squadDataFetcher->GetLeaderboard());
    if (IsDataFetched()) FetchSucceeded();
}

void LegendaryTrophiesLeaderboardsDataFetcherOrchestrator::OnScopeFetchFailed(Signal<>& scopeFailed) {
    scopeFailed();
    FetchFailed();
}

void LegendaryTrophiesLeaderboardsDataFetcherOrchestrator::Dispose() {
    FetchSucceeded.Clear();
    FetchFailed.Clear();
    GlobalFetchFailed.Clear();
    LocalFetchFailed.Clear();
    SquadFetchFailed.Clear();
    GlobalFetchSucceeded.Clear();
    LocalFetchSucceeded.Clear();
    SquadFetchSucceeded.Clear();
    for (LegendaryTrophiesLeaderboardDataFetcher* fetcher : Fetchers()) fetcher->Dispose();
}

void LegendaryTrophiesLeaderboardsDataFetcherOrchestrator::InitializeLeaderboard() {
    LegendaryTrophiesLeaderboardsHandler(_metagameCommunication).InitializeLeaderboard({}, {});
}

LegendaryTrophiesLeaderboardsService::LegendaryTrophiesLeaderboardsService(
    metagame::IMetagameCommunication& communication) {
    InitializeFetchers(communication);
}

void LegendaryTrophiesLeaderboardsService::InitializeFetchers(metagame::IMetagameCommunication& communication) {
    for (const LeaderboardKind kind : LegendaryTrophiesLeaderboardsHandler::GetLeaderboardKindValues()) {
        _dataFetchers[kind] =
            std::make_unique<LegendaryTrophiesLeaderboardsDataFetcherOrchestrator>(communication, _logger, kind);
    }
}

LegendaryTrophiesLeaderboardsService::~LegendaryTrophiesLeaderboardsService() {
    Dispose();
}

LegendaryTrophiesLeaderboardsDataFetcherOrchestrator*
LegendaryTrophiesLeaderboardsService::GetLegendaryTrophiesLeaderboardsDataFetcherOrchestrator(
    LeaderboardKind kind) const {
    const auto found = _dataFetchers.find(kind);
    return found == _dataFetchers.end() ? nullptr : found->second.get();
}

void LegendaryTrophiesLeaderboardsService::OnMetagameConnectOnce() {
    for (const auto& [kind, orchestrator] : _dataFetchers) orchestrator->InitializeLeaderboard();
}

void LegendaryTrophiesLeaderboardsService::Dispose() {
    for (const auto& [kind, orchestrator] : _dataFetchers) orchestrator->Dispose();
    _dataFetchers.clear();
}

}  // namespace karvex::leaderboards::trophies
