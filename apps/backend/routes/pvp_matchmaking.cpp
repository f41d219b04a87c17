// The PvP matchmaker: a player who searches meets another who searches at the same time, or else a bot after a short
// wait. The match itself is played on the match server (pvp_match.cpp).
#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "backend/match/arena_match.h"
#include "backend/match/arena_people.h"
#include "backend/routes.h"

namespace karvex::backend {
namespace {

constexpr const char* MatchFoundRoute = "metagame.matchmakingHandler.matchFound";
/// The estimate of a search's wait: a little longer than a bot takes to come.
constexpr double EstimateBeyondBotSeconds = 5;
constexpr int RespawnCost = 5;

struct Searching {
    std::string userId;
    std::string playerId;
    JsonValue args;
    int search = 0;
};

struct Lobby {
    std::vector<Searching> queue;
    int searches = 0;
};

JsonValue BulletRules(const Call& call) {
    return call.world.Content("backend/special_bullets.json")["config"];
}

Lobby& LobbyOf(const Call& call) {
    return call.matches.LobbyAs<Lobby>();
}

JsonValue MatchFound(const Call& call, const Match& match, const ArenaFighter& fighter, const ArenaMatch& arena) {
    JsonValue bullets = JsonValue::Object();
    for (const auto& [id, amount] : fighter.bullets) bullets.Set(id, amount);
    double sum = 0;
    for (const ArenaFighter& other : arena.fighters) sum += other.rankPoints;
    const double average = arena.fighters.empty() ? 0 : sum / static_cast<double>(arena.fighters.size());
    return JsonValue::Object({{"host", call.matches.Address()},
                              {"matchId", match.id},
                              {"elo", fighter.rankPoints},
                              {"avgElo", average},
                              {"avgScore", average},
                              {"mu", 25.0 + fighter.rankPoints / 200.0},
                              {"sigma", 25.0 / 3},
                              {"specialBullets", bullets}});
}

/// Makes the match on the match server with these fighters, and tells each person where to play it.
void StartMatch(const Call& call, std::vector<ArenaFighter> fighters) {
    std::vector<std::string> ids;
    for (const ArenaFighter& fighter : fighters) ids.push_back(fighter.id);
    Match& match = call.matches.Create(ids, call.world.Now());
    ArenaMatch& arena = match.StateAs<ArenaMatch>();
    arena.fighters = std::move(fighters);
    arena.Seed(static_cast<std::uint32_t>(std::hash<std::string>()(match.id)));
    for (std::size_t index = 0; index < arena.fighters.size(); ++index) {
        arena.fighters[index].cover = static_cast<int>(index) % ArenaMatch::CoverCount;
    }
    for (const ArenaFighter& fighter : arena.fighters) {
        if (!fighter.bot) call.PushTo(fighter.userId, MatchFoundRoute, MatchFound(call, match, fighter, arena));
    }
}

JsonValue FindMatch(const Call& call) {
    Player& player = call.CurrentPlayer();
    Lobby& lobby = LobbyOf(call);
    std::erase_if(lobby.queue, [&](const Searching& other) { return other.userId == player.info.userId; });

    const auto opponent = std::ranges::find_if(
        lobby.queue, [&](const Searching& other) { return call.world.FindPlayer(other.userId) != nullptr; });
    if (opponent != lobby.queue.end()) {
        const Searching other = *opponent;
        lobby.queue.erase(opponent);
        StartMatch(call, {PersonFighter(*call.world.FindPlayer(other.userId), other.args, BulletRules(call)),
                          PersonFighter(player, call.body, BulletRules(call))});
    } else {
        const int search = ++lobby.searches;
        lobby.queue.push_back({player.info.userId, player.info.id, call.body, search});
        call.After(call.world.StartOptions().arenaBotWaitSeconds, [search](const Call& later) {
            Lobby& waiting = LobbyOf(later);
            const auto mine = std::ranges::find(waiting.queue, search, &Searching::search);
            if (mine == waiting.queue.end()) return;  // matched or cancelled meanwhile
            const Searching searching = *mine;
            waiting.queue.erase(mine);
            Player* person = later.world.FindPlayer(searching.userId);
            if (!person) return;
            StartMatch(later,
                       {PersonFighter(*person, searching.args, BulletRules(later)),
                        BotFighter(later.world, person->info.rank, static_cast<std::uint32_t>(search * 2654435761U))});
        });
    }
    const double estimate = call.world.StartOptions().arenaBotWaitSeconds + EstimateBeyondBotSeconds;
    return JsonValue::Object({{"timeout", estimate * 1.5},
                              {"estimatedTimeout", estimate},
                              {"respawnCost", RespawnCost},
                              {"currencyMultiplier", 1}});
}

JsonValue Cancel(const Call& call) {
    const std::string userId = call.CurrentPlayer().info.userId;
    std::erase_if(LobbyOf(call).queue, [&](const Searching& other) { return other.userId == userId; });
    return {};
}

KARVEX_ROUTE("metagame.matchmakingHandler.findMatch", FindMatch);
KARVEX_ROUTE("metagame.matchmakingHandler.cancel", Cancel);

}  // namespace
}  // namespace karvex::backend
