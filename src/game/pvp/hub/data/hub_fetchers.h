#pragma once

#include <functional>
#include <optional>
#include <string>

#include "base/ref.h"
#include "base/signal.h"
#include "game/app/services/retry_data_fetcher.h"
#include "game/metagame/handlers/progress_handlers.h"
#include "game/pvp/hub/data/league_progress.h"

namespace karvex::metagame {
class IMetagameCommunication;
}

namespace karvex::pvp {

/// The game server's "arenaProgressRewardsHandler": the league progress and the claims of its rewards.
/// The game server's league progress: its fetch and the claims of its rewards and unlocks.
class IArenaStatsHandler {
public:
    virtual ~IArenaStatsHandler() = default;
    virtual void GetProgress(std::function<void(const LeagueProgress&)> onSuccess, std::function<void()> onFail) = 0;
    virtual void CollectLeagueReward(const LeagueReward& reward, float softMultiplier,
                                     std::function<void(const LeagueReward&)> onSuccess,
                                     std::function<void()> onFail) = 0;
    virtual void CollectFeatureUnlockReward(const UnlockableFeature& feature,
                                            std::function<void(const UnlockableFeature&)> onSuccess,
                                            std::function<void()> onFail) = 0;
};

class ArenaStatsHandler final : public IArenaStatsHandler {
public:
    static constexpr std::string_view HandlerName = "arenaProgressRewardsHandler";
    static constexpr std::string_view GetProgressRoute = "getMetadata";
    static constexpr std::string_view CollectLeagueRewardRoute = "collectLeagueReward";
    static constexpr std::string_view CollectFeatureUnlockRoute = "collectFeatureUnlock";

    explicit ArenaStatsHandler(metagame::IMetagameCommunication& communication);

    void GetProgress(std::function<void(const LeagueProgress&)> onSuccess, std::function<void()> onFail) override;
    void CollectLeagueReward(const LeagueReward& reward, float softMultiplier,
                             std::function<void(const LeagueReward&)> onSuccess, std::function<void()> onFail) override;
    void CollectFeatureUnlockReward(const UnlockableFeature& feature,
                                    std::function<void(const UnlockableFeature&)> onSuccess,
                                    std::function<void()> onFail) override;

private:
    metagame::IMetagameCommunication& _communication;
};

/// Keeps the last good league progress; a failure leaves it readable.
class LeagueProgressDataFetcher final : public app::IDataFetcherWithError, public Tracked {
public:
    explicit LeagueProgressDataFetcher(metagame::IMetagameCommunication& communication);

    Signal<const LeagueReward&> LeagueRewardUpdated;
    Signal<const UnlockableFeature&> LeagueUnlockedFeatureUpdated;

    void Fetch() override;
    bool IsDataFetched() const override { return _isDataFetched; }
    std::string GetError() const override { return {}; }
    void Dispose() override;
    /// None before the first success.
    const std::optional<LeagueProgress>& GetLeagueProgress() const { return _cachedLeagueProgress; }
    /// Replaces the cached reward of the same id, in place; an unknown id changes nothing.
    void UpdateLeagueReward(const LeagueReward& reward);
    void UpdateFeatureUnlock(const UnlockableFeature& feature);
    ArenaStatsHandler& Handler() { return _handler; }

private:
    ArenaStatsHandler _handler;
    std::optional<LeagueProgress> _cachedLeagueProgress;
    bool _isDataFetched = false;
};

/// The player's record in the PvP ranking.
struct RankedPlayer {
    std::string publicId;
    std::string name;
    int trophies = 0;
    /// A `PvpLeague` ladder number.
    int currentLeague = 0;
    /// 1 first; below 1 when the player has no place.
    int rank = 0;
};

/// The player's league information from the game server's "leagueHandler"; it also serves as the player's ranking
/// record until the rankings have a client of their own.
class PlayerLeagueDataFetcher final : public app::IDataFetcherWithError, public Tracked {
public:
    explicit PlayerLeagueDataFetcher(metagame::IMetagameCommunication& communication) : _communication(communication) {}

    /// A second fetch while one is on its way sends nothing.
    void Fetch() override;
    bool IsDataFetched() const override { return _hasFetchedData; }
    std::string GetError() const override { return {}; }
    void Dispose() override;
    const std::optional<RankedPlayer>& GetRankedPlayer() const { return _rankedPlayer; }

private:
    metagame::IMetagameCommunication& _communication;
    bool _isFetching = false;
    bool _hasFetchedData = false;
    std::optional<RankedPlayer> _rankedPlayer;
};

/// A weekly competition's prize waiting for the player ("arena" or "clan-arena"); an empty id is no prize. The server
/// hands a prize out once, so one not collected yet stays through answers that bring none.
class WeeklyCompetitionPrizeDataFetcher final : public app::IDataFetcherWithError, public Tracked {
public:
    WeeklyCompetitionPrizeDataFetcher(metagame::PrizeHandler& handler, std::string tournamentType)
        : _handler(handler), _tournamentType(std::move(tournamentType)) {}

    void Fetch() override;
    bool IsDataFetched() const override { return _hasFetched; }
    std::string GetError() const override { return {}; }
    void Dispose() override;
    /// A prize fetched and not collected yet.
    bool HasPrize() const { return _prize.has_value() && !_hasAlreadyCollectedTheFetchedPrize; }
    const std::optional<metagame::TournamentRewardResource>& GetPrize() const { return _prize; }
    bool HasAlreadyCollectedTheFetchedPrize() const { return _hasAlreadyCollectedTheFetchedPrize; }
    void SetPrizeAsCollected() { _hasAlreadyCollectedTheFetchedPrize = true; }

private:
    metagame::PrizeHandler& _handler;
    std::string _tournamentType;
    bool _hasFetched = false;
    bool _hasAlreadyCollectedTheFetchedPrize = false;
    std::optional<metagame::TournamentRewardResource> _prize;
};

}  // namespace karvex::pvp
