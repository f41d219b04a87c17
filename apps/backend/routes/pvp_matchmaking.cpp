// The PvP matchmaker: players who search at the same time meet in one match, as many as a match holds; when the first
// of them has waited a short while, bots who play other players of the world take the places left. The match itself is
// played on the match server (pvp_match.cpp).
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

/// The bots of a match for a person of these rank points: each plays another player of the world, none twice.
std::vector<ArenaFighter> BotFighters(World& world, int rankPoints, int search, int count) {
    std::vector<ArenaFighter> bots;
    constexpr int DrawsEach = 8;
    for (std::uint32_t draw = 0; static_cast<int>(bots.size()) < count; ++draw) {
        ArenaFighter bot =
            BotFighter(world, rankPoints, static_cast<std::uint32_t>(search * 2654435761U) + draw * 40503U);
        // A small world has fewer players to draw than places: then the same may play more than once, as the cast does.
        const bool isTaken = std::ranges::any_of(bots, [&](const ArenaFighter& other) { return other.id == bot.id; });
        if (isTaken && draw < static_cast<std::uint32_t>(count * DrawsEach)) continue;
        if (isTaken) bot.id += "-" + std::to_string(bots.size());
        bots.push_back(std::move(bot));
    }
    return bots;
}

/// The searching people, the earliest first, at most as many as a match holds; one who is no longer a player of the
/// world leaves the queue.
std::vector<Searching> TakeSearching(const Call& call, Lobby& lobby, std::size_t most) {
    std::vector<Searching> taken;
    std::erase_if(lobby.queue, [&](const Searching& searching) {
        if (!call.world.FindPlayer(searching.userId)) return true;
        if (taken.size() >= most) return false;
        taken.push_back(searching);
        return true;
    });
    return taken;
}

void StartMatchOf(const Call& call, const std::vector<Searching>& people, int places) {
    std::vector<ArenaFighter> fighters;
    for (const Searching& searching : people) {
        fighters.push_back(PersonFighter(*call.world.FindPlayer(searching.userId), searching.args, BulletRules(call)));
        fighters.back().clanName = ClanNameOf(call.world, searching.userId);
    }
    const int left = places - static_cast<int>(fighters.size());
    if (left > 0) {
        for (ArenaFighter& bot : BotFighters(call.world, fighters.front().rankPoints, people.front().search, left)) {
            fighters.push_back(std::move(bot));
        }
    }
    StartMatch(call, std::move(fighters));
}

JsonValue FindMatch(const Call& call) {
    Player& player = call.CurrentPlayer();
    Lobby& lobby = LobbyOf(call);
    std::erase_if(lobby.queue, [&](const Searching& other) { return other.userId == player.info.userId; });

    const int places = std::clamp(call.world.StartOptions().arenaPlayers, 2, ArenaMatch::CoverCount);
    const int search = ++lobby.searches;
    lobby.queue.push_back({player.info.userId, player.info.id, call.body, search});
    if (static_cast<int>(lobby.queue.size()) >= places) {
        const std::vector<Searching> people = TakeSearching(call, lobby, static_cast<std::size_t>(places));
        if (static_cast<int>(people.size()) == places) {
            StartMatchOf(call, people, places);
        } else {
            lobby.queue.insert(lobby.queue.begin(), people.begin(), people.end());
        }
    }
    const bool isWaiting = std::ranges::find(lobby.queue, search, &Searching::search) != lobby.queue.end();
    if (isWaiting)
        call.After(call.world.StartOptions().arenaBotWaitSeconds, [search, places](const Call& later) {
            Lobby& waiting = LobbyOf(later);
            const auto mine = std::ranges::find(waiting.queue, search, &Searching::search);
            if (mine == waiting.queue.end()) return;  // matched or cancelled meanwhile
            // The first to have waited long enough takes whoever searches with him, and bots fill the rest.
            const std::vector<Searching> people = TakeSearching(later, waiting, static_cast<std::size_t>(places));
            if (!people.empty()) StartMatchOf(later, people, places);
        });
    const double estimate = call.world.StartOptions().arenaBotWaitSeconds + EstimateBeyondBotSeconds;
    return JsonValue::Object({{"timeout", estimate * 1.5},
                              {"estimatedTimeout", estimate},
                              {"respawnCost", ArenaMatch::RespawnCost},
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
