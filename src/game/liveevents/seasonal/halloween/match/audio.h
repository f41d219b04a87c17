#pragma once

#include <vector>

#include "base/tracked.h"
#include "engine/scene/component.h"
#include "framework/core/audio/audio_clip_info.h"
#include "game/liveevents/seasonal/halloween/match/config.h"
#include "game/liveevents/seasonal/halloween/match/player_status.h"
#include "game/liveevents/seasonal/halloween/match/spawning.h"

namespace karvex::liveevents::halloween {

using core::AudioClipInfo;

class PlayerStatus;
class Zombie;
class ZombieSpawn;

/// Every sound of the Halloween match.
class HalloweenLiveEventSounds : public Component {
public:
    void Describe(Fields& fields) override;

    const AudioClipInfo& AmbienceLoop() const { return _ambienceLoop; }
    const AudioClipInfo& HordeWarning() const { return _hordeWarning; }
    const AudioClipInfo& PlayerDamage01() const { return _playerDamage01; }
    const AudioClipInfo& PlayerDamage02() const { return _playerDamage02; }
    const AudioClipInfo& PlayerDead() const { return _playerDead; }
    const AudioClipInfo& ZombieFastDeath01() const { return _zombieFastDeath01; }
    const AudioClipInfo& ZombieFastDeath02() const { return _zombieFastDeath02; }
    const AudioClipInfo& ZombieFastSpawn01() const { return _zombieFastSpawn01; }
    const AudioClipInfo& ZombieFastSpawn02() const { return _zombieFastSpawn02; }
    const AudioClipInfo& ZombieFastWalk01() const { return _zombieFastWalk01; }
    const AudioClipInfo& ZombieFastWalk02() const { return _zombieFastWalk02; }
    const AudioClipInfo& ZombieFastWalk03() const { return _zombieFastWalk03; }
    const AudioClipInfo& ZombieFastWalk04() const { return _zombieFastWalk04; }
    const AudioClipInfo& ZombieFastWalk05() const { return _zombieFastWalk05; }
    const AudioClipInfo& ZombieLargeDeath01() const { return _zombieLargeDeath01; }
    const AudioClipInfo& ZombieLargeDeath02() const { return _zombieLargeDeath02; }
    const AudioClipInfo& ZombieLargeSpawn01() const { return _zombieLargeSpawn01; }
    const AudioClipInfo& ZombieLargeSpawn02() const { return _zombieLargeSpawn02; }
    const AudioClipInfo& ZombieLargeWalk01() const { return _zombieLargeWalk01; }
    const AudioClipInfo& ZombieLargeWalk02() const { return _zombieLargeWalk02; }
    const AudioClipInfo& ZombieLargeWalk03() const { return _zombieLargeWalk03; }
    const AudioClipInfo& ZombieLargeWalk04() const { return _zombieLargeWalk04; }
    const AudioClipInfo& ZombieLargeWalk05() const { return _zombieLargeWalk05; }
    const AudioClipInfo& ZombieNormalDeath01() const { return _zombieNormalDeath01; }
    const AudioClipInfo& ZombieNormalDeath02() const { return _zombieNormalDeath02; }
    const AudioClipInfo& ZombieNormalSpawn01() const { return _zombieNormalSpawn01; }
    const AudioClipInfo& ZombieNormalSpawn02() const { return _zombieNormalSpawn02; }
    const AudioClipInfo& ZombieNormalWalk01() const { return _zombieNormalWalk01; }
    const AudioClipInfo& ZombieNormalWalk02() const { return _zombieNormalWalk02; }
    const AudioClipInfo& ZombieNormalWalk03() const { return _zombieNormalWalk03; }
    const AudioClipInfo& ZombieNormalWalk04() const { return _zombieNormalWalk04; }
    const AudioClipInfo& ZombieNormalWalk05() const { return _zombieNormalWalk05; }

private:
    AudioClipInfo _ambienceLoop;
    AudioClipInfo _hordeWarning;
    AudioClipInfo _playerDamage01;
    AudioClipInfo _playerDamage02;
    AudioClipInfo _playerDead;
    AudioClipInfo _zombieFastDeath01;
    AudioClipInfo _zombieFastDeath02;
    AudioClipInfo _zombieFastSpawn01;
    AudioClipInfo _zombieFastSpawn02;
    AudioClipInfo _zombieFastWalk01;
    AudioClipInfo _zombieFastWalk02;
    AudioClipInfo _zombieFastWalk03;
    AudioClipInfo _zombieFastWalk04;
    AudioClipInfo _zombieFastWalk05;
    AudioClipInfo _zombieLargeDeath01;
    AudioClipInfo _zombieLargeDeath02;
    AudioClipInfo _zombieLargeSpawn01;
    AudioClipInfo _zombieLargeSpawn02;
    AudioClipInfo _zombieLargeWalk01;
    AudioClipInfo _zombieLargeWalk02;
    AudioClipInfo _zombieLargeWalk03;
    AudioClipInfo _zombieLargeWalk04;
    AudioClipInfo _zombieLargeWalk05;
    AudioClipInfo _zombieNormalDeath01;
    AudioClipInfo _zombieNormalDeath02;
    AudioClipInfo _zombieNormalSpawn01;
    AudioClipInfo _zombieNormalSpawn02;
    AudioClipInfo _zombieNormalWalk01;
    AudioClipInfo _zombieNormalWalk02;
    AudioClipInfo _zombieNormalWalk03;
    AudioClipInfo _zombieNormalWalk04;
    AudioClipInfo _zombieNormalWalk05;
};

/// Plays the horde warning when a horde is announced.
class HordeWarningAudioPlayer : public Tracked {
public:
    HordeWarningAudioPlayer(ZombieSpawn& zombieSpawn, HalloweenLiveEventSounds& sounds)
        : _zombieSpawn(&zombieSpawn), _sounds(&sounds) {}
    /// Lets go of the announcements even when the level controller goes without calling `Dispose()`.
    ~HordeWarningAudioPlayer() override { Dispose(); }

    void Start();
    void Dispose();
    void PlayHordeSpawnSound();

private:
    Ref<ZombieSpawn> _zombieSpawn;
    Ref<HalloweenLiveEventSounds> _sounds;
};

/// Plays the player's death once.
class PlayerDeathAudioPlayer : public Tracked {
public:
    PlayerDeathAudioPlayer(PlayerStatus& playerStatus, HalloweenLiveEventSounds& sounds)
        : _playerStatus(&playerStatus), _sounds(&sounds) {}
    /// Lets go of the player even when the level controller goes without calling `Dispose()`.
    ~PlayerDeathAudioPlayer() override { Dispose(); }

    void Start();
    void Dispose();
    void PlayDeathAudio();

private:
    // Tracked: the player and the sounds go with the match's scene, which a late health change or the disposal may
    // outlive; each use checks them.
    Ref<PlayerStatus> _playerStatus;
    Ref<HalloweenLiveEventSounds> _sounds;
};

/// Plays one of the hurt sounds when the player loses health.
class PlayerTookDamageAudioPlayer : public Tracked {
public:
    PlayerTookDamageAudioPlayer(PlayerStatus& playerStatus, HalloweenLiveEventSounds& sounds);
    /// Lets go of the player even when the level controller goes without calling `Dispose()`.
    ~PlayerTookDamageAudioPlayer() override { Dispose(); }

    void Start();
    void Dispose();
    void PlayTookDamageAudio();
    const AudioClipInfo& GetTookDamageAudio() const;

private:
    // Tracked: the player and the sounds go with the match's scene, which a late health change or the disposal may
    // outlive; each use checks them.
    Ref<PlayerStatus> _playerStatus;
    Ref<HalloweenLiveEventSounds> _sounds;
    std::vector<const AudioClipInfo*> _tookDamageAudioList;
};

/// The clips of one moment of a zombie's life, for each kind, drawn from the sound set it holds.
class ZombieClipLists {
public:
    const AudioClipInfo& Draw(ZombieType type) const;

protected:
    explicit ZombieClipLists(HalloweenLiveEventSounds& sounds) : _sounds(&sounds) {}

    Ref<HalloweenLiveEventSounds> _sounds;
    std::vector<const AudioClipInfo*> _normal;
    std::vector<const AudioClipInfo*> _runner;
    std::vector<const AudioClipInfo*> _bigger;
};

/// Plays a spawn sound on every zombie placed.
class ZombieSpawnAudioPlayer : public ZombieClipLists {
public:
    explicit ZombieSpawnAudioPlayer(HalloweenLiveEventSounds& sounds);
    void AddZombie(Zombie& zombie) const;
    const AudioClipInfo& GetZombieSpawnAudio(ZombieType type) const { return Draw(type); }
};

/// Plays a walk sound on every zombie placed, until it dies.
class ZombieWalkAudioPlayer : public ZombieClipLists, public Tracked {
public:
    explicit ZombieWalkAudioPlayer(HalloweenLiveEventSounds& sounds);
    void AddZombie(Zombie& zombie);
    const AudioClipInfo& GetZombieWalkAudio(ZombieType type) const { return Draw(type); }
};

/// Plays a death sound on a killed zombie.
class ZombieDeathAudioPlayer : public ZombieClipLists {
public:
    explicit ZombieDeathAudioPlayer(HalloweenLiveEventSounds& sounds);
    void OnZombieKilled(Zombie& zombie) const;
    const AudioClipInfo& GetZombieDeathAudio(ZombieType type) const { return Draw(type); }
};

}  // namespace karvex::liveevents::halloween
