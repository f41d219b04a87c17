#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "engine/scene/component.h"
#include "game/leaderboards/rankings/player_ranking_handler.h"
#include "game/metagame/handlers/progress_handlers.h"

namespace karvex::challenges {

struct TournamentRewardResource;

/// The tournament's access to the game server.
class AbstractTournamentClient : public Component {
public:
    using RewardsCallback =
        std::function<void(bool success, bool isProcessingReward, const std::optional<TournamentRewardResource>&)>;
    using ReportCallback = std::function<void(bool success, const metagame::LevelRewards& levelRewards)>;

    template <class Response>
    using RankingCallback = std::function<void(const Response&)>;

    virtual void GetGlobalTop(RankingCallback<leaderboards::IGetPlayersResponse> callback) = 0;
    virtual void GetGlobalAround(RankingCallback<leaderboards::IGetPlayersResponse> callback) = 0;
    virtual void GetGlobalMember(RankingCallback<leaderboards::IGetPlayerMemberResponse> callback) = 0;
    virtual void GetSquadMember(RankingCallback<leaderboards::IGetSquadMemberResponse> callback) = 0;
    virtual void GetRewards(const std::string& id, RewardsCallback callback) = 0;
    virtual void CollectReward(const std::string& id, const std::string& rewardId,
                               std::function<void(bool)> callback) = 0;
    virtual void StartLevel(std::function<void(bool)> callback) = 0;
    virtual void ReportLevelResult(int scoreDelta, int headshots, int kills, int roundType, bool won,
                                   const std::string& weaponId, ReportCallback callback) = 0;
};

/// The client over the game server's prize and zivaz-aru handlers, which the metagame initializer hands it.
class TournamentClient : public AbstractTournamentClient {
public:
    // The metagame initializer hands over the three handlers at start-up; each is empty until then.
    /// The same prize handler as PvP's and the clans'.
    metagame::PrizeHandler* PrizeHandler() const { return _prizeHandler.get(); }
    void SetPrizeHandler(std::shared_ptr<metagame::PrizeHandler> handler) { _prizeHandler = std::move(handler); }
    metagame::ZivazAruHandler* ZivazAruHandler() const { return _zivazAruHandler.get(); }
    void SetZivazAruHandler(std::shared_ptr<metagame::ZivazAruHandler> handler) {
        _zivazAruHandler = std::move(handler);
    }
    /// The same rankings client as PvP's and the clans'.
    leaderboards::IPlayerRankingHandler* PlayerRankingHandler() const { return _playerRankingHandler; }
    void SetPlayerRankingHandler(leaderboards::IPlayerRankingHandler* handler) { _playerRankingHandler = handler; }

    void GetGlobalTop(RankingCallback<leaderboards::IGetPlayersResponse> callback) override;
    void GetGlobalAround(RankingCallback<leaderboards::IGetPlayersResponse> callback) override;
    void GetGlobalMember(RankingCallback<leaderboards::IGetPlayerMemberResponse> callback) override;
    void GetSquadMember(RankingCallback<leaderboards::IGetSquadMemberResponse> callback) override;

    /// Asks for the prize of an ended period; `id` is not sent. A prize without id is none.
    void GetRewards(const std::string& id, RewardsCallback callback) override;
    /// The server hands a prize out when it is fetched, so this asks nothing.
    void CollectReward(const std::string& id, const std::string& rewardId, std::function<void(bool)> callback) override;
    void StartLevel(std::function<void(bool)> callback) override;
    void ReportLevelResult(int scoreDelta, int headshots, int kills, int roundType, bool won,
                           const std::string& weaponId, ReportCallback callback) override;

private:
    /// The prize type asked of the prize handler.
    static constexpr const char* _tournamentType = "tournament";
    /// The rankings every query of the tournament reads.
    static constexpr leaderboards::RankingKind _tournamentKind = leaderboards::RankingKind::ZivazAru;

    // Until the metagame initializer hands them over, every query fails at once, as it would with no server.
    std::shared_ptr<metagame::PrizeHandler> _prizeHandler;
    std::shared_ptr<metagame::ZivazAruHandler> _zivazAruHandler;
    leaderboards::IPlayerRankingHandler* _playerRankingHandler = nullptr;
};

}  // namespace karvex::challenges
