#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <random>
#include <string>
#include <vector>

#include "base/json.h"

namespace karvex::backend {

/// One player of an arena match, a person or a bot.
struct ArenaFighter {
    /// The id by which a person joins; a bot's is made up.
    std::string id;
    /// The game server's user id; empty for a bot.
    std::string userId;
    std::string publicId;
    std::string name;
    std::string countryCode;
    /// The name of the fighter's squad; empty without one.
    std::string clanName;
    int rankPoints = 0;
    int patent = 0;
    bool bot = false;
    /// 0 to 1, from the rank: how well a bot aims.
    double skill = 0;
    std::string weapon;
    int weaponDamage = 0;
    /// What the applied pattern's and decal's damage bonuses make of the weapon's damage in this match.
    double damageMultiplier = 1;
    int gearRating = 0;
    JsonValue gear = JsonValue::Object();
    /// The ids of the pattern and decal applied to the gear; empty for none.
    std::string pattern;
    std::string decal;
    int characterType = 0;
    /// The special bullets that the player brought, by id: how many are left, and the extra damage of each.
    std::map<std::string, int> bullets;
    std::map<std::string, double> bulletDamage;
    /// A bullet's chance of a critical hit and the extra damage that it then adds, both fractions.
    struct BulletCritical {
        double chance = 0;
        double extra = 0;
    };
    std::map<std::string, BulletCritical> bulletCritical;
    /// How many of each this match has used.
    std::map<std::string, int> bulletsUsed;
    /// Each shot of a person that the match judged, in order, misses included; a respawn counts as a miss.
    struct JudgedShot {
        bool headshot = false;
        bool killed = false;
    };
    std::vector<JudgedShot> shots;

    bool ready = false;
    bool loaded = false;
    bool connected = false;

    int maxHealth = 100;
    int health = 100;
    bool alive = true;
    /// Out of cover, where shots can reach it and it can shoot.
    bool exposed = false;
    int cover = 0;
    double lastShotAt = -1e9;
    double respawnAt = 0;
    /// When a bot next changes what it does.
    double nextMoveAt = 0;
    int kills = 0;
    int deaths = 0;
    int score = 0;
    int headshots = 0;
    /// Shots fired in the match, misses included; kills since the fighter last died, and the most of them.
    int shotsFired = 0;
    int killStreak = 0;
    int bestKillStreak = 0;
    /// Respawns that the player paid for, to come back before his time.
    int boughtRespawns = 0;
};

/// The rules of an arena match, as the match server keeps them: who is in it, what each shot does, how the bots play,
/// and the result. Times are the stand-in's, in seconds.
class ArenaMatch {
public:
    enum class Phase { WaitingReady, Loading, Countdown, Running, Ended };

    static constexpr double CountdownSeconds = 5;
    static constexpr double MatchSeconds = 60;
    static constexpr double RespawnSeconds = 3;
    /// The gems of a respawn bought before its time, as the matchmaker quotes it.
    static constexpr int RespawnCost = 5;
    /// Between two shots of one player.
    static constexpr double FireInterval = 0.6;
    static constexpr int CoverCount = 8;
    static constexpr int KillScore = 100;
    static constexpr int HeadshotBonus = 50;

    /// What a message or a tick makes the server say: to everyone in the match, or to one player.
    struct Say {
        std::string to;  // empty for everyone
        std::string route;
        JsonValue body;
    };

    void Seed(std::uint32_t seed) { _random.seed(seed); }

    std::vector<ArenaFighter> fighters;
    Phase phase = Phase::WaitingReady;
    double startsAt = 0;
    double endsAt = 0;

    ArenaFighter* Find(const std::string& id);
    ArenaFighter* FindByPublicId(const std::string& publicId);
    bool AllPeople(bool ArenaFighter::* flag) const;

    /// The players as "match.levelLoaded" lists them.
    JsonValue PlayersJson() const;
    JsonValue StateJson(double now) const;

    /// Takes the price of a bought respawn by the game's id of the charge; false when the player cannot pay it. The
    /// same id again is not taken twice, and is paid.
    using RespawnPayer = std::function<bool(const ArenaFighter&, const std::string& chargeId)>;

    /// A person's game message. Malformed or impossible ones are dropped: the answer is empty and the reason is given.
    /// A respawn asked for with "bought" comes at once if `pay` takes its price; without `pay` none is sold.
    std::vector<Say> OnGameMessage(const std::string& playerId, const JsonValue& msg, double now,
                                   std::string* dropped = nullptr, const RespawnPayer& pay = {});
    /// The bots' turn, and the respawns that are due.
    std::vector<Say> Tick(double now);
    /// The place of a player (1 first): more kills, then more score, then fewer deaths.
    int PlaceOf(const ArenaFighter& fighter) const;
    /// Level at the top with another player.
    bool IsDrawFor(const ArenaFighter& fighter) const;
    /// The "match.arenaMatchResult" args of one person.
    JsonValue ResultFor(const std::string& matchId, const ArenaFighter& fighter) const;
    /// Rank points that a place earns, and PvP coins.
    int ScoreDeltaFor(const ArenaFighter& fighter) const;
    int TokensFor(const ArenaFighter& fighter) const;

private:
    /// The countdown ends at its time, whichever comes first: the tick or a player's message.
    void StartWhenDue(double now) {
        if (phase == Phase::Countdown && now >= startsAt) phase = Phase::Running;
    }
    Say Shot(ArenaFighter& shooter, ArenaFighter* target, bool headshot, double now, bool hit,
             const std::string& bulletId = {});
    static JsonValue GameMessage(const std::string& subtype, JsonValue msg);
    double Uniform() { return std::uniform_real_distribution<double>(0, 1)(_random); }

    std::mt19937 _random{1};
};

}  // namespace karvex::backend
