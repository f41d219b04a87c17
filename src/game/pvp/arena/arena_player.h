#pragma once

#include <functional>
#include <memory>
#include <string>

#include "base/enum.h"
#include "base/ref.h"
#include "game/pvp/arena_rank.h"

namespace karvex::clans {
class ClanInfo;
}

namespace karvex::pvp {

class ArenaOpponent;

/// What the arena's weapon does, as a player of the match carries it.
struct ArenaWeaponInfo {
    double weaponDamage = 0;
};

/// One player of the match as the screens show him.
class IArenaPlayer {
public:
    virtual ~IArenaPlayer() = default;

    virtual const std::string& PublicId() const = 0;
    virtual const std::string& NameForCanvas() const = 0;
    /// Null without a clan.
    virtual const clans::ClanInfo* ClanInfo() const = 0;
    virtual const ArenaWeaponInfo& ArenaInfo() const = 0;
    virtual const std::string& CurrentWeapon() const = 0;
    virtual int MaxHealth() const = 0;
    virtual pvp::Patent Patent() const = 0;
    /// The country as an upper-case region code.
    virtual const std::string& CountryFlag() const = 0;
    virtual bool IsLocal() const = 0;
};

/// A player of the running match, as the match server last told of him.
class ArenaPlayer final : public IArenaPlayer {
public:
    const std::string& PublicId() const override { return publicId; }
    const std::string& NameForCanvas() const override { return name; }
    const clans::ClanInfo* ClanInfo() const override { return clan.get(); }
    const ArenaWeaponInfo& ArenaInfo() const override { return weaponInfo; }
    const std::string& CurrentWeapon() const override { return weapon; }
    int MaxHealth() const override { return maxHealth; }
    pvp::Patent Patent() const override { return patent; }
    const std::string& CountryFlag() const override { return countryCode; }
    bool IsLocal() const override { return isLocal; }

    std::string publicId;
    std::string name;
    /// His squad as the match server names it; null without one.
    std::shared_ptr<const clans::ClanInfo> clan;
    std::string countryCode;
    std::string weapon;
    ArenaWeaponInfo weaponInfo;
    /// His gear's rating without boosts.
    int gearRating = 0;
    /// The ids of the boosts on his gear; empty for none.
    std::string pattern;
    std::string decal;
    pvp::Patent patent = pvp::Patent::CopperRaven;
    int maxHealth = 100;
    int health = 100;
    bool alive = true;
    bool exposed = false;
    int cover = 0;
    int kills = 0;
    int deaths = 0;
    int score = 0;
    bool isLocal = false;
    /// When the player died, in game seconds.
    double diedAt = 0;
    /// The figure that stands for an opponent in the scene; none for the local player.
    Ref<ArenaOpponent> figure;
};

/// A line of the briefing's list of opponents.
struct ArenaPlayerInfo {
    std::string PublicId;
    std::string Name;
    std::string Flag;
    int Patent = 0;
};

/// Why the match cannot go on, and what closing its dialog does.
struct ConnectionErrorInfo {
    std::string ContentKey;
    std::function<void()> OnClose;
};

KARVEX_ENUM(SensorPingDistance, VeryFar = 0, Far = 1, Near = 2, Close = 3);

/// A sonar's ping at an opponent.
struct SensorPingInfo {
    SensorPingDistance Band = SensorPingDistance::VeryFar;
    float Distance = 0;
    /// How close the aim is, 0.1 to 1.
    float Value = 0;
    bool IsZoomActive = false;
};

struct RespawnInfo {
    const IArenaPlayer* RespawnedPlayer = nullptr;
    const IArenaPlayer* LocalPlayer = nullptr;
};

}  // namespace karvex::pvp
