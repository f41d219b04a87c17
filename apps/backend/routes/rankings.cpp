// The arena's and the tournament's rankings: the top, the page around the player and the player's own entry, among
// everyone, among the players of the asker's country, and among clans. Scores are the world's "arena" and
// "tournament" rankings; the asker's arena score follows their PvP trophies.
#include <algorithm>
#include <cmath>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "backend/routes.h"
#include "backend/routes/claims.h"
#include "backend/routes/pvp_hub.h"
#include "backend/routes/tournament.h"

namespace karvex::backend {

void KeepArenaScore(World& world, Player& player) {
    const auto pvp = player.features.find("pvp");
    if (pvp == player.features.end() || !pvp->second.Contains("trophies")) return;
    const std::int64_t trophies = pvp->second["trophies"].AsInt64();
    if (trophies > 0) {
        world.rankings.SetScore(player.info.userId, "arena", trophies);
    } else if (world.rankings.Score(player.info.userId, "arena")) {
        world.rankings.RemoveScore(player.info.userId, "arena");
    }
}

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

/// The arena's own row of a player who has no place yet: no score, no position, the last tier.
RankedPlayer Unplaced(const Player& player) {
    RankedPlayer row;
    row.userId = player.info.userId;
    row.publicId = player.info.publicId;
    row.name = player.info.name;
    row.countryCode = player.info.countryCode;
    row.rank = 0;
    row.score = 0;
    return row;
}

/// The arena's row of a clan that has no place yet (none of its members has arena points): no score, no position.
std::optional<RankedClan> UnplacedClan(World& world, const std::string& clanId) {
    const std::optional<Clan> clan = world.clans.Find(clanId);
    if (!clan) return std::nullopt;
    RankedClan row;
    row.clanId = clan->clanId;
    row.name = clan->name;
    row.emblem = clan->emblem;
    row.color = clan->color;
    row.country = clan->country;
    row.memberCount = world.clans.MemberCount(clanId);
    return row;
}

/// The places of the weekly competition's prize tiers, best first; a tier in percent ends at that share of the ranked.
std::vector<int> ArenaTierEnds(const Call& call, bool clans, int rankedCount) {
    const JsonValue tiers = call.world.Content("backend/pvp_weekly_tiers.json")[clans ? "clans" : "players"];
    std::vector<int> ends;
    for (const JsonValue& tier : tiers.Items()) {
        const JsonValue places = tier["places"];
        int end = places.Size() > 0 ? places.At(places.Size() - 1).AsInt() : 0;
        if (tier.Contains("percent")) end = static_cast<int>(std::ceil(rankedCount * tier["percent"].AsDouble() / 100));
        ends.push_back(std::max(end, ends.empty() ? 0 : ends.back()));
    }
    return ends;
}

/// The tier of a place from 1; an unplaced row falls in the last tier.
int ArenaTierOfRank(const std::vector<int>& ends, int rank) {
    if (ends.empty()) return 0;
    if (rank < 1) return static_cast<int>(ends.size()) - 1;
    for (std::size_t tier = 0; tier < ends.size(); ++tier) {
        if (rank <= ends[tier]) return static_cast<int>(tier);
    }
    return static_cast<int>(ends.size()) - 1;
}

struct ArenaTier {
    int tier = 0;
    int pointsForNextTier = 0;
};

/// The arena's tiers of one page, of players among some or of clans: the ranked are counted once, and the score at
/// the worst place of a tier is read once, when a row of the tier below first asks for it.
class ArenaTiers {
public:
    ArenaTiers(const Call& call, const Among& among) : _call(call), _among(among), _clans(false) { FindEnds(); }
    explicit ArenaTiers(const Call& call) : _call(call), _clans(true) { FindEnds(); }

    /// The tier of a place, and the points that would lift its score to the worst place of the tier above.
    ArenaTier Of(int rank, std::int64_t score) {
        const int tier = ArenaTierOfRank(_ends, rank);
        if (tier == 0 || rank < 1) return {tier, 0};
        const auto boundary = BoundaryOf(tier - 1);
        if (!boundary) return {tier, 0};
        return {tier, static_cast<int>(std::max<std::int64_t>(1, *boundary - score + 1))};
    }

private:
    /// Only a tier of a share of the ranked needs them counted; the clans are counted on their index, a step a clan.
    void FindEnds() {
        const JsonValue tiers = _call.world.Content("backend/pvp_weekly_tiers.json")[_clans ? "clans" : "players"];
        const std::vector<JsonValue> items = tiers.Items();
        const bool shares = std::ranges::any_of(items, [](const JsonValue& tier) { return tier.Contains("percent"); });
        _ends = ArenaTierEnds(_call, _clans, shares ? Count() : 0);
    }

    int Count() {
        if (!_count)
            _count = _clans ? _call.world.rankings.CountClans("arena") : _call.world.rankings.Count("arena", _among);
        return *_count;
    }

    std::optional<std::int64_t> ScoreAt(int place) {
        return _clans ? _call.world.rankings.ClanScoreAt("arena", place)
                      : _call.world.rankings.ScoreAt("arena", place, _among);
    }

    std::optional<std::int64_t> BoundaryOf(int tier) {
        const auto known = _boundaries.find(tier);
        if (known != _boundaries.end()) return known->second;
        const int place = _ends[static_cast<std::size_t>(tier)];
        std::optional<std::int64_t> score = ScoreAt(place);
        // Fewer ranked than the place: the worst of them stands at it.
        if (!score && place > 1) {
            const int count = Count();
            if (count > 0 && count < place) score = ScoreAt(count);
        }
        _boundaries.emplace(tier, score);
        return score;
    }

    const Call& _call;
    Among _among;
    bool _clans;
    std::optional<int> _count;
    std::vector<int> _ends;
    std::map<int, std::optional<std::int64_t>> _boundaries;
};

JsonValue PlayerEntry(const Call& call, const std::string& kind, const RankedPlayer& ranked, ArenaTiers& tiers) {
    const int score = static_cast<int>(ranked.score);
    const ArenaTier arena = kind == "arena" ? tiers.Of(ranked.rank, ranked.score) : ArenaTier{};
    return JsonValue::Object(
        {{"name", ranked.name},
         {"publicID", ranked.publicId},
         {"clanId", ranked.clanId},
         {"clanName", ranked.clanName},
         {"clanEmblem", ranked.clanEmblem},
         {"countryCode", ranked.countryCode},
         {"score", score},
         {"rank", ranked.rank},
         {"rankingTier", kind == "tournament" ? TournamentBandOfRank(call.world, ranked.rank) : arena.tier},
         {"pointsForNextTier", arena.pointsForNextTier},
         {"currentLeague", kind == "arena" ? ArenaLeagueOfRanked(call, ranked.userId, score) : 0}});
}

JsonValue ClanEntry(const Call& call, const std::string& kind, const RankedClan& ranked,
                    const std::optional<Clan>& clan, ArenaTiers& tiers) {
    const ArenaTier arena = kind == "arena" ? tiers.Of(ranked.rank, ranked.score) : ArenaTier{};
    return JsonValue::Object(
        {{"clanId", ranked.clanId},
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
         {"rankingTier", kind == "tournament" ? TournamentSquadBandOfRank(call.world, ranked.rank) : arena.tier},
         {"pointsForNextTier", arena.pointsForNextTier}});
}

JsonValue ClanList(const Call& call, const std::string& kind, const std::vector<RankedClan>& clans, ArenaTiers& tiers) {
    JsonValue list = JsonValue::Array();
    for (const RankedClan& ranked : clans)
        list.Append(ClanEntry(call, kind, ranked, call.world.clans.Find(ranked.clanId), tiers));
    return list;
}

JsonValue PlayerList(const Call& call, const std::string& kind, const std::vector<RankedPlayer>& players,
                     ArenaTiers& tiers) {
    JsonValue list = JsonValue::Array();
    for (const RankedPlayer& ranked : players) list.Append(PlayerEntry(call, kind, ranked, tiers));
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
    KeepArenaScore(call.world, player);
    if (asked.scope == "clan") {
        // The best squads are the same for every asker, one without a squad of his own included.
        const auto clans = call.world.rankings.TopClans(asked.kind, TopCount);
        if (clans.empty()) throw Refusal("KVX-404", "no clan is ranked");
        ArenaTiers tiers(call);
        return JsonValue::Object({{"rankedClans", ClanList(call, asked.kind, clans, tiers)}});
    }
    const Among among = AmongOf(asked, player);
    const auto top = call.world.rankings.Top(asked.kind, TopCount, among);
    if (top.empty()) throw Refusal("KVX-404", "nobody is ranked");
    ArenaTiers tiers(call, among);
    JsonValue answer = JsonValue::Object({{"rankedPlayers", PlayerList(call, asked.kind, top, tiers)}});
    if (const auto own = call.world.rankings.Member(player.info.userId, asked.kind, among))
        answer.Set("player", PlayerEntry(call, asked.kind, *own, tiers));
    return answer;
}

JsonValue GetAround(const Call& call) {
    const Asked asked = Read(call);
    Player& player = call.CurrentPlayer();
    KeepArenaScore(call.world, player);
    if (asked.scope == "clan") {
        const std::string clanId = ClanOf(call, player);
        const auto clans = call.world.rankings.AroundClan(clanId, asked.kind, AroundCount, AroundCount);
        auto own = call.world.rankings.ClanMember(clanId, asked.kind);
        // As for a player: the weekly competition shows a squad without a place yet as unplaced.
        if (!own && asked.kind == "arena") own = UnplacedClan(call.world, clanId);
        if (!own) throw Refusal("KVX-404", "the clan is not ranked");
        ArenaTiers tiers(call);
        return JsonValue::Object({{"rankedClans", ClanList(call, asked.kind, clans, tiers)},
                                  {"clan", ClanEntry(call, asked.kind, *own, call.world.clans.Find(clanId), tiers)}});
    }
    const Among among = AmongOf(asked, player);
    const auto around = call.world.rankings.Around(player.info.userId, asked.kind, AroundCount, AroundCount, among);
    auto own = call.world.rankings.Member(player.info.userId, asked.kind, among);
    ArenaTiers tiers(call, among);
    // The weekly competition shows an arena player who has no place yet as unplaced, among the last tier.
    if (!own && asked.kind == "arena") {
        const auto last = call.world.rankings.Bottom(asked.kind, 2 * AroundCount + 1, among);
        return JsonValue::Object({{"rankedPlayers", PlayerList(call, asked.kind, last, tiers)},
                                  {"player", PlayerEntry(call, asked.kind, Unplaced(player), tiers)}});
    }
    if (around.empty() || !own) throw Refusal("KVX-404", "the player is not ranked");
    return JsonValue::Object({{"rankedPlayers", PlayerList(call, asked.kind, around, tiers)},
                              {"player", PlayerEntry(call, asked.kind, *own, tiers)}});
}

JsonValue GetMember(const Call& call) {
    const Asked asked = Read(call);
    Player& player = call.CurrentPlayer();
    KeepArenaScore(call.world, player);
    if (asked.scope == "clan") {
        const std::string clanId = ClanOf(call, player);
        auto own = call.world.rankings.ClanMember(clanId, asked.kind);
        if (!own && asked.kind == "arena") own = UnplacedClan(call.world, clanId);
        if (!own) throw Refusal("KVX-404", "the clan is not ranked");
        ArenaTiers tiers(call);
        return JsonValue::Object({{"clan", ClanEntry(call, asked.kind, *own, call.world.clans.Find(clanId), tiers)}});
    }
    const Among among = AmongOf(asked, player);
    const auto own = call.world.rankings.Member(player.info.userId, asked.kind, among);
    ArenaTiers tiers(call, among);
    if (!own && asked.kind == "arena")
        return JsonValue::Object({{"player", PlayerEntry(call, asked.kind, Unplaced(player), tiers)}});
    if (!own) throw Refusal("KVX-404", "the player is not ranked");
    return JsonValue::Object({{"player", PlayerEntry(call, asked.kind, *own, tiers)}});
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

namespace {

/// The week of the weekly PvP competition now: its weeks follow one another from the client configuration's
/// "PvpStartDate", each "PvpEventDuration" seconds long, as the game counts them.
std::int64_t ArenaWeekOf(const Call& call) {
    const JsonValue config = call.world.clientConfig["PvpConfig"];
    const std::optional<DateTime> start = DateTime::TryParse(config["PvpStartDate"].AsString("2024-01-01T00:00:00Z"));
    const double duration = config["PvpEventDuration"].AsDouble(604800);
    if (!start || !(duration > 0)) return 0;
    return static_cast<std::int64_t>(std::floor((call.world.Now() - *start).TotalSeconds() / duration));
}

}  // namespace

JsonValue RetrieveArenaWeeklyPrize(const Call& call, bool clans) {
    const char* kind = clans ? "clan-arena" : "arena";
    const JsonValue none = JsonValue::Object({{"id", ""}, {"type", kind}});
    Player& player = call.CurrentPlayer();
    KeepArenaScore(call.world, player);
    JsonValue& pvp = player.features["pvp"];
    const char* askedKey = clans ? "clanPrizeWeek" : "prizeWeek";
    const std::int64_t week = ArenaWeekOf(call);
    const bool firstQuestion = !pvp.Contains(askedKey);
    const std::int64_t asked = pvp[askedKey].AsInt64();
    if (!firstQuestion && asked >= week) return none;
    pvp.Set(askedKey, week);
    if (firstQuestion) return none;
    // The place held now stands for the place at the week's close.
    int rank = 0;
    int count = 0;
    if (clans) {
        const auto membership = call.world.clans.MembershipOf(player.info.userId);
        const auto own = membership ? call.world.rankings.ClanMember(membership->clanId, "arena") : std::nullopt;
        if (own) rank = own->rank;
        count = call.world.rankings.CountClans("arena");
    } else {
        const auto own = call.world.rankings.Member(player.info.userId, "arena", Among::Everyone());
        if (own) rank = own->rank;
        count = call.world.rankings.Count("arena", Among::Everyone());
    }
    if (rank < 1) return none;
    const int tier = ArenaTierOfRank(ArenaTierEnds(call, clans, count), rank);
    // The game grants its own table's row of that tier; the wallet here takes the same.
    const JsonValue rows = call.world.Content(
        "resources/pvp/PvpRankingRewards.json")["MultiplayerRewardRepository"][clans ? "clanRewards" : "_rewards"];
    const JsonValue row = tier < static_cast<int>(rows.Size()) ? rows.At(static_cast<std::size_t>(tier)) : JsonValue();
    const int gems = row["_currency"]["hardCurrency"].AsInt();
    const int tokens = row["_currency"]["pvpCurrency"].AsInt();
    const std::int64_t gold = row["_currency"]["softCurrency"].AsInt64();
    std::string weapon = row["_weapon"].AsString();
    if (const auto slash = weapon.rfind('/'); slash != std::string::npos) weapon = weapon.substr(slash + 1);
    player.info.gems += gems;
    player.info.tokens += tokens;
    player.info.gold += gold;
    if (!weapon.empty()) player.GrantWeapon(weapon);
    const std::string id = std::string(kind) + "-" + std::to_string(week - 1);
    RecordGrant(call.world, player, "rankingPrizes:" + id);
    return JsonValue::Object({{"id", id},
                              {"type", kind},
                              {"tournament", id},
                              {"index", tier},
                              {"rank", rank},
                              {"gems", gems},
                              {"tokens", tokens},
                              {"gold", gold},
                              {"weapon", weapon}});
}

}  // namespace karvex::backend
