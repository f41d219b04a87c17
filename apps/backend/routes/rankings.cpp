// The arena's and the tournament's rankings: the top, the page around the player and the player's own entry, among
// everyone, among the players of the asker's country, and among clans. Scores are the world's "arena" and
// "tournament" rankings; the asker's arena score follows their PvP trophies.
#include <string>

#include "backend/routes.h"
#include "backend/routes/pvp_hub.h"
#include "backend/routes/tournament.h"

namespace karvex::backend {
namespace {

constexpr int TopCount = 50;
constexpr int AroundCount = 5;

struct Asked {
    std::string kind;
    std::string scope;
};

Asked Read(const Call& call) {
    const std::string kind = call.body["kind"].AsString();
    const std::string scope = call.body["scope"].AsString();
    if (kind != "arena" && kind != "tournament") throw Refusal("KVX-400", "unknown ranking kind");
    if (scope != "global" && scope != "local" && scope != "clan") throw Refusal("KVX-400", "unknown ranking scope");
    return {kind, scope};
}

/// The player's trophies are the arena score of the PvP hub; the ranking takes them as they are now.
void KeepArenaScore(const Call& call, Player& player) {
    const auto pvp = player.features.find("pvp");
    if (pvp == player.features.end() || !pvp->second.Contains("trophies")) return;
    call.world.rankings.SetScore(player.info.userId, "arena", pvp->second["trophies"].AsInt64());
}

JsonValue PlayerEntry(const Call& call, const std::string& kind, const RankedPlayer& ranked) {
    const int score = static_cast<int>(ranked.score);
    return JsonValue::Object({{"name", ranked.name},
                              {"publicID", ranked.publicId},
                              {"clanId", ranked.clanId},
                              {"clanName", ranked.clanName},
                              {"clanEmblem", ranked.clanEmblem},
                              {"countryCode", ranked.countryCode},
                              {"score", score},
                              {"rank", ranked.rank},
                              {"rankingTier", kind == "tournament" ? TournamentBandOfRank(call.world, ranked.rank) : 0},
                              {"pointsForNextTier", 0},
                              {"currentLeague", kind == "arena" ? ArenaLeagueOfTrophies(call, score) : 0}});
}

JsonValue ClanEntry(const RankedClan& ranked, const std::optional<Clan>& clan) {
    return JsonValue::Object({{"clanId", ranked.clanId},
                              {"name", ranked.name},
                              {"description", clan ? clan->description : std::string()},
                              {"emblem", ranked.emblem},
                              {"color", ranked.color},
                              {"country", ranked.country},
                              {"autoJoin", clan && clan->autoJoin},
                              {"allowApplication", clan && clan->allowApplication},
                              {"membershipCount", ranked.memberCount},
                              {"score", static_cast<int>(ranked.score)},
                              {"rank", ranked.rank},
                              {"rankingTier", 0},
                              {"pointsForNextTier", 0}});
}

JsonValue ClanList(const Call& call, const std::vector<RankedClan>& clans) {
    JsonValue list = JsonValue::Array();
    for (const RankedClan& ranked : clans) list.Append(ClanEntry(ranked, call.world.clans.Find(ranked.clanId)));
    return list;
}

JsonValue PlayerList(const Call& call, const std::string& kind, const std::vector<RankedPlayer>& players) {
    JsonValue list = JsonValue::Array();
    for (const RankedPlayer& ranked : players) list.Append(PlayerEntry(call, kind, ranked));
    return list;
}

Among AmongOf(const Asked& asked, const Player& player) {
    return asked.scope == "local" ? Among::Country(player.info.countryCode) : Among::Everyone();
}

/// The asker's clan, or the refusal that says they have none.
std::string ClanOf(const Call& call, const Player& player) {
    const auto membership = call.world.clans.MembershipOf(player.info.userId);
    if (!membership) throw Refusal("KVX-RNK-005", "player has no clan");
    return membership->clanId;
}

JsonValue GetTop(const Call& call) {
    const Asked asked = Read(call);
    Player& player = call.CurrentPlayer();
    KeepArenaScore(call, player);
    if (asked.scope == "clan") {
        ClanOf(call, player);
        const auto clans = call.world.rankings.TopClans(asked.kind, TopCount);
        if (clans.empty()) throw Refusal("KVX-404", "no clan is ranked");
        return JsonValue::Object({{"rankedClans", ClanList(call, clans)}});
    }
    const Among among = AmongOf(asked, player);
    const auto top = call.world.rankings.Top(asked.kind, TopCount, among);
    if (top.empty()) throw Refusal("KVX-404", "nobody is ranked");
    JsonValue answer = JsonValue::Object({{"rankedPlayers", PlayerList(call, asked.kind, top)}});
    if (const auto own = call.world.rankings.Member(player.info.userId, asked.kind, among))
        answer.Set("player", PlayerEntry(call, asked.kind, *own));
    return answer;
}

JsonValue GetAround(const Call& call) {
    const Asked asked = Read(call);
    Player& player = call.CurrentPlayer();
    KeepArenaScore(call, player);
    if (asked.scope == "clan") {
        const std::string clanId = ClanOf(call, player);
        const auto clans = call.world.rankings.AroundClan(clanId, asked.kind, AroundCount, AroundCount);
        const auto own = call.world.rankings.ClanMember(clanId, asked.kind);
        if (!own) throw Refusal("KVX-404", "the clan is not ranked");
        return JsonValue::Object(
            {{"rankedClans", ClanList(call, clans)}, {"clan", ClanEntry(*own, call.world.clans.Find(clanId))}});
    }
    const Among among = AmongOf(asked, player);
    const auto around = call.world.rankings.Around(player.info.userId, asked.kind, AroundCount, AroundCount, among);
    const auto own = call.world.rankings.Member(player.info.userId, asked.kind, among);
    if (around.empty() || !own) throw Refusal("KVX-404", "the player is not ranked");
    return JsonValue::Object(
        {{"rankedPlayers", PlayerList(call, asked.kind, around)}, {"player", PlayerEntry(call, asked.kind, *own)}});
}

JsonValue GetMember(const Call& call) {
    const Asked asked = Read(call);
    Player& player = call.CurrentPlayer();
    KeepArenaScore(call, player);
    if (asked.scope == "clan") {
        const std::string clanId = ClanOf(call, player);
        const auto own = call.world.rankings.ClanMember(clanId, asked.kind);
        if (!own) throw Refusal("KVX-404", "the clan is not ranked");
        return JsonValue::Object({{"clan", ClanEntry(*own, call.world.clans.Find(clanId))}});
    }
    const auto own = call.world.rankings.Member(player.info.userId, asked.kind, AmongOf(asked, player));
    if (!own) throw Refusal("KVX-404", "the player is not ranked");
    return JsonValue::Object({{"player", PlayerEntry(call, asked.kind, *own)}});
}

/// A cheat of test servers; this one refuses it.
JsonValue IncrementScores(const Call& call) {
    call.CurrentPlayer();
    throw Refusal("KVX-403", "scores are not changed from the game");
}

KARVEX_ROUTE("metagame.rankingsHandler.getTop", GetTop);
KARVEX_ROUTE("metagame.rankingsHandler.getAround", GetAround);
KARVEX_ROUTE("metagame.rankingsHandler.getMember", GetMember);
KARVEX_ROUTE("metagame.rankingsHandler.incrementScores", IncrementScores);

}  // namespace
}  // namespace karvex::backend
