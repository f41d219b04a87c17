#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "base/enum.h"
#include "base/json.h"
#include "base/ordered_map.h"
#include "game/liveevents/model/live_event_data.h"
#include "game/liveevents/seasonal/match_config.h"
#include "game/liveevents/seasonal/match_enemy.h"

namespace karvex {
class Fields;
}

namespace karvex::liveevents {
struct LiveEvent;
}

namespace karvex::liveevents::halloween {

class HalloweenLiveEventMatchTimer;
class PlayerStatus;
class Zombie;
class ZombieSpawn;

KARVEX_ENUM(ZombieType, Normal, Runner, Bigger);

/// The document texts of the zombie kinds; any other text is a normal zombie.
struct ZombieTypeNames {
    static constexpr std::string_view Normal = "normalZombie";
    static constexpr std::string_view Runner = "runnerZombie";
    static constexpr std::string_view Bigger = "tankZombie";
    static constexpr std::array<std::pair<ZombieType, std::string_view>, 3> names{
        {{ZombieType::Normal, Normal}, {ZombieType::Runner, Runner}, {ZombieType::Bigger, Bigger}}};

    static ZombieType FromString(std::string_view text);
    static std::string_view ToString(ZombieType type);
};

/// The play data the server keeps of the player in the Halloween mode: the shared record of the single-player event
/// modes, with nothing of its own.
struct HalloweenLiveEventData : LiveEventData {};

/// One zombie kind's record of the match configuration document.
struct ZombieConfigPayload {
    int maxHealth = 0;
    int damage = 0;
    bool canExplode = false;
    int explosionDamage = 0;
    int explosionRadius = 0;
    int scorePoints = 0;
    float movementSpeed = 0;
    float attackDelaySeconds = 0;
    std::string zombieType;

    void Describe(Fields& fields);
};

/// A number for each zombie kind, under the kinds' document texts.
struct ZombieAmountsPayload {
    int normalZombie = 0;
    int runnerZombie = 0;
    int tankZombie = 0;

    void Describe(Fields& fields);
};

/// One horde of the match configuration document.
struct HordeSpawnConfigPayload {
    float timeToHappenInSeconds = 0;
    ZombieAmountsPayload amount;

    void Describe(Fields& fields);
};

/// The match configuration document as the server sends it; its keys are the members' names. Every object and array
/// is required: a document without one is not read (`Read`).
struct HalloweenLiveEventGameplayConfigPayload {
    struct MatchTimerConfigPayload {
        float matchTimeSeconds = 0;
        void Describe(Fields& fields);
    };
    using PlayerStatusConfigPayload = seasonal::PlayerStatusConfigPayload;
    struct ZombieSpawnConfigPayload {
        int spawnedLimit = 0;
        float spawnInterval = 0;
        ZombieAmountsPayload weight;
        std::vector<HordeSpawnConfigPayload> hordes;
        void Describe(Fields& fields);
    };
    struct MatchHudConfigPayload {
        bool showScore = false;
        bool showPlayerSpot = false;
        void Describe(Fields& fields);
    };
    struct ScoreConfigPayload {
        int noDamageScore = 0;
        float scorePercentLostByDeath = 0;
        void Describe(Fields& fields);
    };
    struct HeadshotKillStreakConfigPayload {
        std::vector<int> headshotNumber;
        std::vector<float> streakMultiplier;
        void Describe(Fields& fields);
    };
    struct MatchEffectConfigPayload {
        bool showFog = false;
        bool showDecorations = false;
        void Describe(Fields& fields);
    };

    MatchTimerConfigPayload matchTimerConfig;
    PlayerStatusConfigPayload playerStatusConfig;
    /// One member per zombie kind, in document order; the members' names are not used.
    OrderedMap<std::string, ZombieConfigPayload> zombieConfig;
    ZombieSpawnConfigPayload zombieSpawnConfig;
    MatchHudConfigPayload matchHudConfig;
    ScoreConfigPayload scoreConfig;
    HeadshotKillStreakConfigPayload headshotKillStreakConfig;
    MatchEffectConfigPayload matchEffectConfig;

    void Describe(Fields& fields);
    /// The document as the record, or none with the reason in `error` when it lacks an object or an array or holds
    /// one of another kind.
    static std::optional<HalloweenLiveEventGameplayConfigPayload> Read(const JsonValue& document, std::string& error);
};

struct MatchTimerConfig {
    float MatchTimeSeconds = 0;
};

struct PlayerStatusConfig {
    int MaxHealth = 0;
    float HeadshotDamageMultiplier = 0;
    int WeaponDamage = 0;
    int HeadshotWeaponDamage = 0;
};

struct ScoreConfig {
    int NoDamageScore = 0;
    float ScorePercentLostByDeath = 0;
    float KillZombieScoreMultiplier = 1;
    float WeaponUpgradesBasePointsMultiplier = 0;
    float GearUpgradesBasePointsMultiplier = 0;
};

struct HeadshotKillStreakConfig {
    std::vector<int> HeadshotNumber;
    std::vector<float> StreakMultiplier;
};

struct MatchHudConfig {
    bool ShowScore = true;
    bool ShowPlayerSpot = false;
};

struct MatchEffectConfig {
    bool ShowFog = true;
    bool ShowDecorations = true;
};

struct ZombieConfig : seasonal::EnemyKindConfig {
    /// The zombie's kind; `Type`, as `ZombieType` is the kind's own enumeration in this namespace.
    ZombieType Type = ZombieType::Normal;
};

/// One entry per kind; a kind that the map lacks is never placed (see the level controller).
class ZombieConfigMap : public seasonal::KindConfigMap<ZombieConfig, ZombieType, &ZombieConfig::Type> {};

struct HordeSpawnConfig {
    float TimeToHappenInSeconds = 0;
    int NormalZombiesAmount = 0;
    int RunnerZombiesAmount = 0;
    int BiggerZombiesAmount = 0;
};

struct ZombieSpawnConfig {
    static constexpr int UnlimitedSpawns = 999999999;

    int SpawnLeft = UnlimitedSpawns;
    int SpawnedLimit = 0;
    float SpawnInterval = 0;
    int NormalZombieWeight = 0;
    int RunnerZombieWeight = 0;
    int BiggerZombieWeight = 0;
    std::vector<HordeSpawnConfig> HordeConfigs;
};

struct MilestoneConfig {
    int CurrentMilestone = 0;
    int TotalMilestones = 0;
    std::int64_t CurrentPoints = 0;
    std::int64_t PointsToNextMilestone = 0;
};

struct WinStreakConfig {
    int Tier = 0;
    float Multiplier = 0;
    int CurrentStreak = 0;
    int TotalStreaks = 0;
    bool IsInLastTier = false;
};

/// Each part is named after its record with a lower-case first letter: a member named as its own type would hide the
/// type inside the record.
struct HalloweenLiveEventGameplayConfig {
    MatchTimerConfig matchTimerConfig;
    PlayerStatusConfig playerStatusConfig;
    ZombieConfigMap zombieConfigMap;
    ZombieSpawnConfig zombieSpawnConfig;
    MatchHudConfig matchHudConfig;
    ScoreConfig scoreConfig;
    HeadshotKillStreakConfig headshotKillStreakConfig;
    MatchEffectConfig matchEffectConfig;
};

/// The document's records turned into the typed configuration, or why they cannot be: a kind may not come twice, and
/// the streak's multipliers must cover its thresholds.
struct HalloweenConfigParse {
    std::optional<HalloweenLiveEventGameplayConfig> config;
    std::string error;

    static HalloweenConfigParse FromPayload(const HalloweenLiveEventGameplayConfigPayload& payload);
};

/// What the menus hand to the match scene. Filled just before the level loads; cleared when the player leaves the
/// match.
struct HalloweenLiveEventGameplayStaticData
    : seasonal::SeasonalGameplayStaticData<HalloweenLiveEventData, HalloweenLiveEventGameplayConfigPayload> {};

/// Builds the match's configuration once from the static holder and what the player brings: health from the boosted
/// gear rating, the fixed rifle damage, and the score multipliers.
class HalloweenLiveEventConfigGetter
    : public seasonal::SeasonalLiveEventConfigGetter<HalloweenLiveEventConfigGetter, HalloweenLiveEventGameplayConfig,
                                                     HalloweenConfigParse, HalloweenLiveEventGameplayStaticData> {
public:
    /// The player-dependent values laid over a parsed document.
    static void AdjustForPlayer(HalloweenLiveEventGameplayConfig& config, const LiveEvent* event,
                                const HalloweenLiveEventData* data);
    /// With the event and the play data that the match started with.
    static void AdjustForPlayer(HalloweenLiveEventGameplayConfig& config) {
        AdjustForPlayer(config, HalloweenLiveEventGameplayStaticData::Event().get(),
                        HalloweenLiveEventGameplayStaticData::Data().get());
    }
};

struct MatchTimerConfigLoader {
    void SetupMatchTimer(HalloweenLiveEventMatchTimer& timer, const MatchTimerConfig& config) const;
};

struct PlayerStatusConfigLoader {
    void SetupPlayerStatus(PlayerStatus& status, const PlayerStatusConfig& config) const;
};

struct ZombieConfigLoader {
    /// False when the map has no entry of the zombie's kind.
    bool SetupZombie(Zombie& zombie, const ZombieConfigMap& map) const;
};

struct ZombieSpawnConfigLoader {
    void SetupZombieSpawn(ZombieSpawn& spawn, const ZombieSpawnConfig& config) const;
};

}  // namespace karvex::liveevents::halloween
