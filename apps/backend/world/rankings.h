#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace karvex::backend {

class Players;
class Store;

/// Which players a ranking takes in: everyone, the players of one country, or the members of one clan.
struct Among {
    static Among Everyone() { return {}; }
    static Among Country(std::string countryCode) { return {std::move(countryCode), {}}; }
    static Among Clan(std::string clanId) { return {{}, std::move(clanId)}; }

    std::string countryCode;
    std::string clanId;
};

/// A player's place in a ranking, with what a ranking shows of them.
struct RankedPlayer {
    /// 1 for the best.
    int rank = 0;
    std::int64_t score = 0;
    std::string userId;
    std::string publicId;
    std::string name;
    std::string countryCode;
    int patent = 0;
    std::string equippedWeaponId;
    /// Empty without a clan.
    std::string clanId;
    std::string clanName;
    std::string clanEmblem;
    /// One of the world's seeded population, not a player of the game.
    bool isPopulation = false;
};

/// A clan's place in the ranking of clans.
struct RankedClan {
    int rank = 0;
    std::int64_t score = 0;
    std::string clanId;
    std::string name;
    std::string emblem;
    std::string color;
    std::string country;
    int memberCount = 0;
};

/// Scores by a name of the feature's choice ("arena", "tournament", "totalCollectionPower" ...), and the rankings by
/// them. Higher is better; of equal scores, the player who joined the world first ranks first. A clan's score of a
/// kind is the sum of its members' scores of that kind, plus whatever was added to the clan itself.
class Rankings {
public:
    Rankings(Store& store, Players& players) : _store(store), _players(players) {}

    /// None when the player has no score of that kind, and so is not ranked by it.
    std::optional<std::int64_t> Score(std::string_view userId, std::string_view kind);
    /// Throws KeyNotFoundError for an unknown player.
    void SetScore(std::string_view userId, std::string_view kind, std::int64_t score);
    /// Adds to the score (from 0 when there is none) and answers the new one.
    std::int64_t AddScore(std::string_view userId, std::string_view kind, std::int64_t points);
    /// Takes the player out of that ranking.
    void RemoveScore(std::string_view userId, std::string_view kind);

    /// The best `count`, best first.
    std::vector<RankedPlayer> Top(std::string_view kind, int count, const Among& among = {});
    /// The player's page: up to `above` better players, the player, and up to `below` worse ones. Empty when the player
    /// is not ranked among them.
    std::vector<RankedPlayer> Around(std::string_view userId, std::string_view kind, int above, int below,
                                     const Among& among = {});
    /// The players whose scores are nearest to the score: up to `count` of those above it and up to `count` of those
    /// at or below it, best first. For opponents of a like strength.
    std::vector<RankedPlayer> Near(std::string_view kind, std::int64_t score, int count);
    /// The player's own place, if ranked among them.
    std::optional<RankedPlayer> Member(std::string_view userId, std::string_view kind, const Among& among = {});
    /// The last `count`, best first, with their ranks: the bottom of the ranking.
    std::vector<RankedPlayer> Bottom(std::string_view kind, int count, const Among& among = {});
    /// The score of the player at that place from 1, if that many are ranked among them. The rows of the places above
    /// are counted on the score bands, not read.
    std::optional<std::int64_t> ScoreAt(std::string_view kind, int place, const Among& among = {});
    /// How many are ranked among them.
    int Count(std::string_view kind, const Among& among = {});

    std::optional<std::int64_t> ClanScore(std::string_view clanId, std::string_view kind);
    /// Adds to the clan's own score, besides its members'.
    std::int64_t AddClanScore(std::string_view clanId, std::string_view kind, std::int64_t points);
    std::vector<RankedClan> TopClans(std::string_view kind, int count);
    std::vector<RankedClan> AroundClan(std::string_view clanId, std::string_view kind, int above, int below);
    std::optional<RankedClan> ClanMember(std::string_view clanId, std::string_view kind);
    /// The score of the clan at that place from 1, if that many clans are ranked.
    std::optional<std::int64_t> ClanScoreAt(std::string_view kind, int place);
    /// How many clans are ranked by the kind.
    int CountClans(std::string_view kind);

private:
    struct Place {
        std::int64_t row = 0;
        std::int64_t score = 0;
    };

    std::vector<Place> PlacesAround(std::int64_t row, std::int64_t score, std::string_view kind, int above, int below,
                                    const std::string& countryCode);
    int BetterThan(std::int64_t row, std::int64_t score, std::string_view kind, const std::string& countryCode);
    std::vector<RankedPlayer> InClan(std::string_view kind, const std::string& clanId);
    RankedPlayer Describe(const Place& place, int rank);
    RankedClan DescribeClan(const Place& place, int rank);

    Store& _store;
    Players& _players;
};

}  // namespace karvex::backend
