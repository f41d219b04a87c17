/*
 * Plays the sounds of the Halloween match from one shared set of clips. The horde, death and
 * damage players subscribe to game signals in Start() and let go in Dispose(), while the spawn,
 * walk and death sounds of zombies start when their player is called with a zombie. Where a moment
 * has several clips, one is drawn at random, for zombies from the list of their type. The lists
 * point into the sound set, so that component must outlive every draw.
 */
#include "game/liveevents/seasonal/halloween/match/audio.h"

#include "engine/math/random.h"
#include "game/liveevents/seasonal/halloween/match/player_status.h"
#include "game/liveevents/seasonal/halloween/match/spawning.h"
#include "game/liveevents/seasonal/halloween/match/zombie.h"

namespace karvex::liveevents::halloween {

namespace {

/// Every list is built with its clips when its player is made, so none is empty.
const AudioClipInfo& DrawFrom(const std::vector<const AudioClipInfo*>& list) {
    // The list's size is passed as the upper bound and must never come back as a result: with two
    // clips the valid indices are 0 and 1. An empty list would have no valid index at all.
    return *list[static_cast<std::size_t>(Random::Range(0, static_cast<int>(list.size())))];
}

}  // namespace

KARVEX_COMPONENT(HalloweenLiveEventSounds);

// The strings are the names under which the clips are described, so they must stay in step with
// the component's stored data even if a member is renamed.
void HalloweenLiveEventSounds::Describe(Fields& fields) {
    fields("ambienceLoop", _ambienceLoop);
    fields("hordeWarning", _hordeWarning);
    fields("playerDamage01", _playerDamage01);
    fields("playerDamage02", _playerDamage02);
    fields("playerDead", _playerDead);
    fields("zombieFastDeath01", _zombieFastDeath01);
    fields("zombieFastDeath02", _zombieFastDeath02);
    fields("zombieFastSpawn01", _zombieFastSpawn01);
    fields("zombieFastSpawn02", _zombieFastSpawn02);
    fields("zombieFastWalk01", _zombieFastWalk01);
    fields("zombieFastWalk02", _zombieFastWalk02);
    fields("zombieFastWalk03", _zombieFastWalk03);
    fields("zombieFastWalk04", _zombieFastWalk04);
    fields("zombieFastWalk05", _zombieFastWalk05);
    fields("zombieLargeDeath01", _zombieLargeDeath01);
    fields("zombieLargeDeath02", _zombieLargeDeath02);
    fields("zombieLargeSpawn01", _zombieLargeSpawn01);
    fields("zombieLargeSpawn02", _zombieLargeSpawn02);
    fields("zombieLargeWalk01", _zombieLargeWalk01);
    fields("zombieLargeWalk02", _zombieLargeWalk02);
    fields("zombieLargeWalk03", _zombieLargeWalk03);
    fields("zombieLargeWalk04", _zombieLargeWalk04);
    fields("zombieLargeWalk05", _zombieLargeWalk05);
    fields("zombieNormalDeath01", _zombieNormalDeath01);
    fields("zombieNormalDeath02", _zombieNormalDeath02);
    fields("zombieNormalSpawn01", _zombieNormalSpawn01);
    fields("zombieNormalSpawn02", _zombieNormalSpawn02);
    fields("zombieNormalWalk01", _zombieNormalWalk01);
    fields("zombieNormalWalk02", _zombieNormalWalk02);
    fields("zombieNormalWalk03", _zombieNormalWalk03);
    fields("zombieNormalWalk04", _zombieNormalWalk04);
    fields("zombieNormalWalk05", _zombieNormalWalk05);
}

// The zombie spawn, the player status and the sound set are components of the level's scene, given at construction.
// The level controller disposes these players as the scene ends, while all of them are still there; each destructor
// disposes again once the controller is freed, when the scene's references have emptied, and then does nothing.

void HordeWarningAudioPlayer::Start() {
    // The lambda captures this object, so the subscription must not outlive it. Passing the same
    // pointer as the key is what lets Dispose() find the entry.
    _zombieSpawn->HordeWillSpawn().Subscribe(this, [this] { PlayHordeSpawnSound(); });
}

void HordeWarningAudioPlayer::Dispose() {
    // The reference empties when the spawn component is destroyed, and its signal goes with it, so
    // there is then nothing to unsubscribe from.
    if (_zombieSpawn) _zombieSpawn->HordeWillSpawn().UnsubscribeAll(this);
}

void HordeWarningAudioPlayer::PlayHordeSpawnSound() {
    _zombieSpawn->PlayHordeSpawnAudio(_sounds->HordeWarning().Clip(), _sounds->HordeWarning().Volume());
}

void PlayerDeathAudioPlayer::Start() {
    _playerStatus->HealthChanged.Subscribe(this, [this](PlayerStatus&, const PlayerStatus::HealthChangedInfo& info) {
        // This listener and the damage player's look at the same signal independently. A change
        // from 20 to 0 health that is flagged as dead therefore sets off both the death sound and
        // a hurt sound.
        if (info.IsDead) PlayDeathAudio();
    });
}

void PlayerDeathAudioPlayer::Dispose() {
    if (_playerStatus) _playerStatus->HealthChanged.UnsubscribeAll(this);
}

void PlayerDeathAudioPlayer::PlayDeathAudio() {
    _playerStatus->PlayDeathAudio(_sounds->PlayerDead().Clip(), _sounds->PlayerDead().Volume());
}

// The list takes the addresses of the sound set's own fields, not copies, so it costs no clip data
// but dangles once that set is destroyed.
PlayerTookDamageAudioPlayer::PlayerTookDamageAudioPlayer(PlayerStatus& playerStatus, HalloweenLiveEventSounds& sounds)
    : _playerStatus(&playerStatus),
      _sounds(&sounds),
      _tookDamageAudioList{&sounds.PlayerDamage01(), &sounds.PlayerDamage02()} {}

void PlayerTookDamageAudioPlayer::Start() {
    _playerStatus->HealthChanged.Subscribe(this, [this](PlayerStatus&, const PlayerStatus::HealthChangedInfo& info) {
        // The comparison is strict: 80 to 60 plays a sound, while healing from 60 to 80 or a
        // change that leaves health at 60 stays silent.
        if (info.NewHealth < info.OldHealth) PlayTookDamageAudio();
    });
}

void PlayerTookDamageAudioPlayer::Dispose() {
    if (_playerStatus) _playerStatus->HealthChanged.UnsubscribeAll(this);
}

const AudioClipInfo& PlayerTookDamageAudioPlayer::GetTookDamageAudio() const {
    return DrawFrom(_tookDamageAudioList);
}

void PlayerTookDamageAudioPlayer::PlayTookDamageAudio() {
    // Drawn once and kept, so that the clip and the volume belong together; a second draw could
    // pair one clip with the other's volume.
    const AudioClipInfo& clip = GetTookDamageAudio();
    _playerStatus->PlayTookDamageAudio(clip.Clip(), clip.Volume());
}

// Types other than Runner and Bigger share the normal list, so a type added later sounds like a
// normal zombie until it gets its own case.
const AudioClipInfo& ZombieClipLists::Draw(ZombieType type) const {
    switch (type) {
        case ZombieType::Runner: return DrawFrom(_runner);
        case ZombieType::Bigger: return DrawFrom(_bigger);
        default: return DrawFrom(_normal);
    }
}

// The base only stores the sound set and leaves the three lists empty. Each derived constructor
// must fill all three, because Draw() can pick from any of them.
ZombieSpawnAudioPlayer::ZombieSpawnAudioPlayer(HalloweenLiveEventSounds& sounds) : ZombieClipLists(sounds) {
    _normal = {&sounds.ZombieNormalSpawn01(), &sounds.ZombieNormalSpawn02()};
    _runner = {&sounds.ZombieFastSpawn01(), &sounds.ZombieFastSpawn02()};
    _bigger = {&sounds.ZombieLargeSpawn01(), &sounds.ZombieLargeSpawn02()};
}

// Keeps no record of the zombie, so the caller must call this again each time a pooled zombie is
// placed.
void ZombieSpawnAudioPlayer::AddZombie(Zombie& zombie) const {
    const AudioClipInfo& clip = GetZombieSpawnAudio(zombie.ZombieType());
    zombie.PlaySpawnAudio(clip.Clip(), clip.Volume());
}

ZombieWalkAudioPlayer::ZombieWalkAudioPlayer(HalloweenLiveEventSounds& sounds) : ZombieClipLists(sounds) {
    _normal = {&sounds.ZombieNormalWalk01(), &sounds.ZombieNormalWalk02(), &sounds.ZombieNormalWalk03(),
               &sounds.ZombieNormalWalk04()};
    _runner = {&sounds.ZombieFastWalk01(), &sounds.ZombieFastWalk02(), &sounds.ZombieFastWalk03(),
               &sounds.ZombieFastWalk04()};
    _bigger = {&sounds.ZombieLargeWalk01(), &sounds.ZombieLargeWalk02(), &sounds.ZombieLargeWalk03(),
               &sounds.ZombieLargeWalk04()};
}

// The walk clip is drawn once per placement and stays the same until the zombie's death stops it.
void ZombieWalkAudioPlayer::AddZombie(Zombie& zombie) {
    const AudioClipInfo& clip = GetZombieWalkAudio(zombie.ZombieType());
    zombie.PlayWalkAudio(clip.Clip(), clip.Volume());
    // A pooled zombie comes back many times: one subscription for each of its lives.
    zombie.Killed.UnsubscribeAll(this);
    // The lambda captures nothing and stops the zombie the signal hands it. This object serves
    // purely as the key, which keeps the removal above from touching other listeners of the same
    // zombie.
    zombie.Killed.Subscribe(this, [](Zombie& killed, const ZombieKilledInfo&) { killed.StopWalkAudio(); });
}

ZombieDeathAudioPlayer::ZombieDeathAudioPlayer(HalloweenLiveEventSounds& sounds) : ZombieClipLists(sounds) {
    _normal = {&sounds.ZombieNormalDeath01(), &sounds.ZombieNormalDeath02()};
    _runner = {&sounds.ZombieFastDeath01(), &sounds.ZombieFastDeath02()};
    _bigger = {&sounds.ZombieLargeDeath01(), &sounds.ZombieLargeDeath02()};
}

// Subscribes to nothing itself: whoever learns of the kill must call it. Stopping the walk sound
// is left to the walk player's own subscription.
void ZombieDeathAudioPlayer::OnZombieKilled(Zombie& zombie) const {
    const AudioClipInfo& clip = GetZombieDeathAudio(zombie.ZombieType());
    zombie.PlayDeathAudio(clip.Clip(), clip.Volume());
}

}  // namespace karvex::liveevents::halloween
