#pragma once

#include <array>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "base/enum.h"
#include "base/json.h"
#include "base/ordered_map.h"
#include "game/liveevents/seasonal/halloween/match/config.h"
#include "game/liveevents/seasonal/match_config.h"
#include "game/liveevents/seasonal/match_enemy.h"

namespace karvex {
class Fields;
}

namespace karvex::liveevents {
struct LiveEvent;
}

namespace karvex::liveevents::christmas {

class ChristmasLiveEventMatchTimer;
class Enemy;
class EnemySpawn;
struct ChristmasLiveEventData;

/// The records that the parts both modes share take, kept as in the Halloween match: the player's health and the
/// rifle's damage (with their loader) set up the shared `PlayerStatus` component, the streak's tiers feed the shared
/// counter's rules, and the result's milestone and win streak fill the shared `MilestoneView` and `StreakView`. The
/// scenes and templates name a component by its bare class name, and the engine refuses a name that two classes of
/// the same depth share, so those components, and with them the records they take, are one for both modes.
using halloween::HeadshotKillStreakConfig;
using halloween::MatchEffectConfig;
using halloween::MilestoneConfig;
using halloween::PlayerStatusConfig;
using halloween::PlayerStatusConfigLoader;
using halloween::WinStreakConfig;

KARVEX_ENUM(EnemyType, Pistol, Rifle, Rocket, Jeep);

/// The document texts of the enemy kinds. A jeep is configured, scored and reported as a rifle enemy.
struct EnemyTypeConverter {
    static constexpr std::string_view PistolName = "pistolEnemy";
    static constexpr std::string_view RifleName = "assaultEnemy";
    static constexpr std::string_view RocketName = "rocketEnemy";
    static constexpr std::string_view JeepName = "jeepEnemy";
    static constexpr std::array<std::pair<EnemyType, std::string_view>, 4> names{{{EnemyType::Pistol, PistolName},
                                                                                  {EnemyType::Rifle, RifleName},
                                                                                  {EnemyType::Rocket, RocketName},
                                                                                  {EnemyType::Jeep, RifleName}}};

    /// Any other text, "jeepEnemy" among them, is a pistol enemy.
    static EnemyType FromString(std::string_view text);
    /// A jeep is written as the rifle enemy.
    static std::string_view ToString(EnemyType type);
};

/// The pool codes of the three pooled kinds.
struct EnemyPoolCode {
    static constexpr std::string_view Pistol = "pistolEnemiesPool";
    static constexpr std::string_view Rifle = "rifleEnemiesPool";
    static constexpr std::string_view Rocket = "rocketEnemiesPool";
};

/// One enemy kind's record of the match configuration document.
struct EnemyConfigPayload {
    int maxHealth = 0;
    int damage = 0;
    bool canExplode = false;
    int explosionDamage = 0;
    int explosionRadius = 0;
    int scorePoints = 0;
    float movementSpeed = 0;
    float attackDelaySeconds = 0;
    std::string enemyType;

    void Describe(Fields& fields);
};

/// A timed spawn of the match configuration document: its second, and a number of enemies by kind name.
struct ChristmasEnemySpawn {
    int timeInSeconds = 0;
    OrderedMap<std::string, int> enemyAmounts;

    void Describe(Fields& fields);
};

/// The match configuration document as the server sends it; its keys are the members' names. Every object and array
/// is required: a document without one is not read (`Read`).
struct ChristmasLiveEventGameplayConfigPayload {
    struct HeadshotKillStreakConfigPayload {
        std::vector<int> headshotsToUnlockTier;
        std::vector<float> streakMultiplier;
        void Describe(Fields& fields);
    };
    struct MatchTimeConfigPayload {
        int matchTimeSeconds = 0;
        void Describe(Fields& fields);
    };
    using PlayerStatusConfigPayload = seasonal::PlayerStatusConfigPayload;
    struct ScoreConfigPayload {
        float scorePercentLostByDeath = 0;
        void Describe(Fields& fields);
    };
    struct EnemiesSpawnConfigPayload {
        std::vector<ChristmasEnemySpawn> hordeSpawns;
        std::vector<ChristmasEnemySpawn> interstiscialSpawns;
        void Describe(Fields& fields);
    };

    HeadshotKillStreakConfigPayload headshotKillStreakConfig;
    MatchTimeConfigPayload matchTimeConfig;
    PlayerStatusConfigPayload playerStatusConfig;
    ScoreConfigPayload scoreConfig;
    /// One member per enemy kind, in document order; the members' names are not used.
    OrderedMap<std::string, EnemyConfigPayload> enemiesConfig;
    EnemiesSpawnConfigPayload enemiesSpawnConfig;

    void Describe(Fields& fields);
    /// The document as the record, or none with the reason in `error` when it lacks an object or an array or holds
    /// one of another kind.
    static std::optional<ChristmasLiveEventGameplayConfigPayload> Read(const JsonValue& document, std::string& error);
};

struct MatchTimerConfig {
    int MatchTimeSeconds = 0;
};

struct ScoreConfig {
    float ScorePercentLostByDeath = 0;
    float KillEnemyScoreMultiplier = 1;
};

/// Not configurable in this mode: the score is shown and the player's spot is not.
struct MatchHudConfig {
    static constexpr bool ShowScore = true;
    static constexpr bool ShowPlayerSpot = false;
};

struct EnemyConfig : seasonal::EnemyKindConfig {
    christmas::EnemyType EnemyType = christmas::EnemyType::Pistol;
};

/// One entry per kind; the first of a kind is kept. A jeep reads the rifle's entry.
class EnemyConfigMap : public seasonal::KindConfigMap<EnemyConfig, christmas::EnemyType, &EnemyConfig::EnemyType> {
public:
    const EnemyConfig* Find(christmas::EnemyType type) const {
        return KindConfigMap::Find(type == christmas::EnemyType::Jeep ? christmas::EnemyType::Rifle : type);
    }
    bool Contains(christmas::EnemyType type) const { return Find(type) != nullptr; }
};

struct EnemySpawnConfig {
    int TimeToHappenInSeconds = 0;
    int PistolEnemiesAmount = 0;
    int RifleEnemiesAmount = 0;
    int RocketEnemiesAmount = 0;
};

struct EnemySpawnsConfig {
    std::vector<EnemySpawnConfig> HordeConfigs;
    std::vector<EnemySpawnConfig> InterstiscialEnemiesConfig;
};

/// The parts are named as the Halloween configuration's, after their records with a lower-case first letter.
struct ChristmasLiveEventGameplayConfig {
    MatchTimerConfig matchTimerConfig;
    PlayerStatusConfig playerStatusConfig;
    EnemyConfigMap enemyConfigMap;
    EnemySpawnsConfig enemySpawnsConfig;
    ScoreConfig scoreConfig;
    HeadshotKillStreakConfig headshotKillStreakConfig;
    /// Never filled: this mode's document has no effect section, and the scene keeps its fog and decorations.
    std::optional<MatchEffectConfig> matchEffectConfig;
};

/// The document's records turned into the typed configuration, or why they cannot be: the streak's multipliers must
/// cover its thresholds.
struct ChristmasConfigParse {
    std::optional<ChristmasLiveEventGameplayConfig> config;
    std::string error;

    static ChristmasConfigParse FromPayload(const ChristmasLiveEventGameplayConfigPayload& payload);
};

/// What the menus hand to the match scene. Filled just before the level loads; cleared when the player leaves the
/// match.
struct ChristmasLiveEventGameplayStaticData
    : seasonal::SeasonalGameplayStaticData<ChristmasLiveEventData, ChristmasLiveEventGameplayConfigPayload> {};

/// Builds the match's configuration once from the static holder and what the player brings: health from the boosted
/// gear rating, the rifle's damage raised by the event's special gear, and the win-streak multiplier.
class ChristmasLiveEventConfigGetter
    : public seasonal::SeasonalLiveEventConfigGetter<ChristmasLiveEventConfigGetter, ChristmasLiveEventGameplayConfig,
                                                     ChristmasConfigParse, ChristmasLiveEventGameplayStaticData> {
public:
    /// The player-dependent values laid over a parsed document.
    static void AdjustForPlayer(ChristmasLiveEventGameplayConfig& config, const ChristmasLiveEventData* data);
    /// With the event and the play data that the match started with.
    static void AdjustForPlayer(ChristmasLiveEventGameplayConfig& config) {
        AdjustForPlayer(config, ChristmasLiveEventGameplayStaticData::Data().get());
    }
};

struct MatchTimerConfigLoader {
    void SetupMatchTimer(ChristmasLiveEventMatchTimer& timer, const MatchTimerConfig& config) const;
};

struct EnemyConfigLoader {
    /// False when the map has no entry of the enemy's kind (a jeep's is the rifle's).
    bool SetupEnemy(Enemy& enemy, const EnemyConfigMap& map) const;
};

struct EnemySpawnConfigLoader {
    void SetupEnemySpawn(EnemySpawn& spawn, const EnemySpawnsConfig& config) const;
};

}  // namespace karvex::liveevents::christmas
