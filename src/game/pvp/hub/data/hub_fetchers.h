#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "base/ref.h"
#include "base/signal.h"
#include "game/app/services/retry_data_fetcher.h"
#include "game/metagame/handlers/progress_handlers.h"
#include "game/pvp/hub/data/arena_stats_handler.h"
#include "game/pvp/hub/data/league_progress.h"
#include "game/pvp/leagues/league_interactor.h"

namespace karvex::metagame {
class IMetagameCommunication;
}

namespace karvex::pvp {

/// The league progress as its readers see it: the last good answer, and the rewards and unlocks claimed since; with
/// the fetch, so that a reader can wait for it or ask for it again.
class ILeagueProgressAsyncData : public app::IDataFetcherWithError {
public:
    Signal<const LeagueReward&> LeagueRewardUpdated;
    Signal<const UnlockableFeature&> LeagueUnlockedFeatureUpdated;

    /// None before the first success.
    virtual const std::optional<pvp::LeagueProgress>& LeagueProgress() const = 0;
    /// Replaces the cached reward of the same id, in place; an unknown id, or no progress fetched yet, changes
    /// nothing and tells no one.
    virtual void UpdateLeagueReward(const LeagueReward& reward) = 0;
    virtual void UpdateFeatureUnlock(const UnlockableFeature& feature) = 0;
};

/// Keeps the last good league progress; a failure leaves it readable.
class LeagueProgressDataFetcher final : public ILeagueProgressAsyncData, public Tracked {
public:
    explicit LeagueProgressDataFetcher(IArenaStatsHandler& arenaStatsHandler) : _arenaStatsHandler(arenaStatsHandler) {}

    /// Each answer is taken as it comes, also that of a second fetch sent before the first was answered.
    void Fetch() override;
    bool IsDataFetched() const override { return _isDataFetched; }
    std::string GetError() const override { return {}; }
    /// Drops the listeners of the fetch's outcome; those of the claims and the cache stay.
    void Dispose() override;
    const std::optional<pvp::LeagueProgress>& LeagueProgress() const override { return _cachedLeagueProgress; }
    /// On the trusted clock: when the last good answer came; none before the first. After a match the data service
    /// reads it so that a past end the server tells of again at each visit does not fetch and rebuild the hub twice.
    std::optional<DateTime> FetchedAt() const { return _fetchedAt; }
    void UpdateLeagueReward(const LeagueReward& reward) override;
    void UpdateFeatureUnlock(const UnlockableFeature& feature) override;

private:
    IArenaStatsHandler& _arenaStatsHandler;
    std::optional<pvp::LeagueProgress> _cachedLeagueProgress;
    std::optional<DateTime> _fetchedAt;
    bool _isDataFetched = false;
};

/// The player's record of the older league list, as its readers see it, with its fetch.
class ILegacyPlayerLeagueAsyncData : public app::IDataFetcherWithError {
public:
    /// None before the first success.
    virtual const std::optional<pvp::LeaguePlayerInfo>& LeaguePlayerInfo() const = 0;
};

/// The player's league record from the game server's "leagueHandler"; a failure keeps the last one.
class LegacyPlayerLeagueDataFetcher final : public ILegacyPlayerLeagueAsyncData, public Tracked {
public:
    explicit LegacyPlayerLeagueDataFetcher(std::shared_ptr<ILeagueHandler> leagueHandler)
        : _leagueHandler(std::move(leagueHandler)) {}

    /// A second fetch while one is on its way sends nothing.
    void Fetch() override;
    bool IsDataFetched() const override { return _hasFetchedData; }
    std::string GetError() const override { return {}; }
    void Dispose() override;
    const std::optional<pvp::LeaguePlayerInfo>& LeaguePlayerInfo() const override { return _cachedLeaguePlayerInfo; }

private:
    std::shared_ptr<ILeagueHandler> _leagueHandler;
    bool _isFetching = false;
    bool _hasFetchedData = false;
    std::optional<pvp::LeaguePlayerInfo> _cachedLeaguePlayerInfo;
};

/// A weekly competition's prize as its readers see it: the last one fetched, and whether it has been collected.
class IWeeklyCompetitionPrizeAsyncData : public app::IDataFetcherWithError {
public:
    /// None until a prize has come; an empty id is no prize.
    virtual const std::optional<metagame::TournamentRewardResource>& GetTournamentRewardResource() const = 0;
    virtual bool HasAlreadyCollectedTheFetchedPrize() const = 0;
    /// From now on the prize held is no more offered.
    virtual void SetPrizeAsCollected() = 0;

    /// A prize fetched and not collected yet.
    bool HasPrize() const {
        const auto& prize = GetTournamentRewardResource();
        return !HasAlreadyCollectedTheFetchedPrize() && prize && !prize->Id.empty();
    }
};

/// A weekly competition's prize waiting for the player ("arena" or "clan-arena"). The server hands a prize out once,
/// so one not collected yet stays through answers that bring none.
class WeeklyCompetitionPrizeDataFetcher final : public IWeeklyCompetitionPrizeAsyncData, public Tracked {
public:
    WeeklyCompetitionPrizeDataFetcher(metagame::PrizeHandler& prizeHandler, std::string tournamentType)
        : _prizeHandler(prizeHandler), _tournamentType(std::move(tournamentType)) {}

    void Fetch() override;
    bool IsDataFetched() const override { return _hasFetched; }
    std::string GetError() const override { return {}; }
    void Dispose() override;
    const std::optional<metagame::TournamentRewardResource>& GetTournamentRewardResource() const override {
        return _prize;
    }
    bool HasAlreadyCollectedTheFetchedPrize() const override { return _hasAlreadyCollectedTheFetchedPrize; }
    void SetPrizeAsCollected() override { _hasAlreadyCollectedTheFetchedPrize = true; }

private:
    metagame::PrizeHandler& _prizeHandler;
    std::string _tournamentType;
    bool _hasFetched = false;
    std::optional<metagame::TournamentRewardResource> _prize;
    bool _hasAlreadyCollectedTheFetchedPrize = false;
};

}  // namespace karvex::pvp
