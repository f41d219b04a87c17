#include "game/liveevents/seasonal/halloween/match/zombie.h"

#include <algorithm>
#include <string_view>

#include "base/strings.h"
#include "engine/audio/audio_source.h"
#include "engine/physics/collider.h"
#include "engine/physics/rigidbody.h"
#include "engine/render/material.h"
#include "engine/render/mesh_renderer.h"
#include "engine/routines/waits.h"
#include "game/app/app.h"
#include "game/gear/gear_manager.h"
#include "game/gear/temporary_boost_data.h"
#include "game/level/controller/event_manager.h"
#include "game/level/scripting/distance_action.h"
#include "game/level/scripting/timers.h"
#include "game/liveevents/seasonal/halloween/match/player_status.h"
#include "game/liveevents/seasonal/halloween/match/spawning.h"
#include "game/liveevents/seasonal/opponent_steps.h"
#include "game/shooting/impacts/explosion.h"
#include "game/weapons/model/params.h"
#include "game/weapons/model/weapon_data.h"
#include "game/world/current_mission.h"
#include "game/world/movement/flee.h"
#include "game/world/people/person_model.h"

namespace karvex::liveevents::halloween {

namespace {

/// The material's texture that holds a normal map.
constexpr const char* NormalMapProperty = "Normalmap";

}  // namespace

// The person

KARVEX_COMPONENT(HalloweenLiveEventPerson);

void HalloweenLiveEventPerson::Describe(Fields& fields) {
    Person::Describe(fields);
    fields("zombieTemplate", _zombieTemplate);
}

Ref<SceneObject> HalloweenLiveEventPerson::Load(std::string_view name) const {
    return _zombieTemplate ? _zombieTemplate : Person::Load(name);
}

bool TakeEventDamages(world::Person& person, double& currentHealth, float multiplier, double damage, bool headshot) {
    currentHealth -= damage * multiplier;
    if (world::CurrentMission::IsPlayerWeaponSilenced()) level::EventManager::ThrowEvent(level::EventType::ShotNoise);
    person.NotifyShot(damage, headshot);
    if (currentHealth <= 0) {
        // The freeze shot never holds a match's enemy: it dies at once.
        person.Kill(headshot);
        return true;
    }
    if (person.IncreaseAwarenessOnDamage()) person.SendMessage("DamageTaken");
    person.NotifyDamageTaken(person.GetSceneObject());
    return false;
}

bool HalloweenLiveEventPerson::TakeDamages(double damage, bool headshot, bool /*isExplosion*/) {
    return TakeEventDamages(*this, _currentHealth, headshot ? _headShotDamageMultiplier : _bodyShotDamageMultiplier,
                            damage, headshot);
}

// The zombie

KARVEX_COMPONENT(Zombie);

// Only the person and the three audio sources are required. The movement, the attack timing, the explosion, the
// rigid body and the life bar's anchor are optional parts of a template, and each use below skips one that is absent.
void Zombie::Describe(Fields& fields) {
    fields.Required("person", _person);
    fields("fleeAuto", _fleeAuto);
    fields("timedAction", _timedAction);
    fields("distanceAction", _distanceAction);
    // Only a zombie whose template gives it an explosion can blow up.
    fields("explosion", _explosion);
    fields.Required("walkAudioSource", _walkAudioSource);
    fields.Required("spawnAudioSource", _spawnAudioSource);
    fields.Required("deathAudioSource", _deathAudioSource);
    fields("headerPointTransform", _headerPointTransform);
    fields("rigidbody", _rigidbody);
    fields("colliders", _colliders);
    fields("zombieType", _zombieType);
    fields.Method("ApplyDamageOnPlayer", &Zombie::ApplyDamageOnPlayer);
    fields.Method("Explode", &Zombie::Explode);
    fields.Method("DisableDependencies", &Zombie::DisableDependencies);
}

void Zombie::Reset() {
    _person->Reset();
    ResetLife();
}

void Zombie::ApplyDamageOnPlayer() {
    // A zombie killed in the frame its blow was due strikes no more: its timed action may still run that step.
    if (!_playerStatus || !IsAlive()) return;
    // The swing is started with the blow rather than by the template's action beside it, so that a zombie that died
    // in that frame does not swing as a corpse.
    _person->PlayAnimation("Attack");
    HurtPlayer();
}

void Zombie::OnShot(double damage, bool headshot) {
    Steps::OnShot(*this, damage, headshot);
}

void Zombie::Play(const Ref<AudioSource>& source, const Ref<AudioClip>& clip, float volume) {
    // A sound set without that clip stays silent.
    if (!clip) return;
    source->SetClip(clip);
    source->SetVolume(volume);
    source->Play();
}

void Zombie::PlayWalkAudio(const Ref<AudioClip>& clip, float volume) {
    Play(_walkAudioSource, clip, volume);
}

void Zombie::PlaySpawnAudio(const Ref<AudioClip>& clip, float volume) {
    Play(_spawnAudioSource, clip, volume);
}

void Zombie::PlayDeathAudio(const Ref<AudioClip>& clip, float volume) {
    Play(_deathAudioSource, clip, volume);
}

void Zombie::StopWalkAudio() {
    _walkAudioSource->Stop();
}

// The shared steps of each life

void Zombie::OnCreate() {
    Steps::SubscribeToPerson(*this);
}

void Zombie::OnDestroy() {
    Steps::UnsubscribeFromPerson(*this);
}

double Zombie::MaxHealth() const {
    return _person->BaseHealth();
}

double Zombie::CurrentHealth() const {
    return _person->CurrentHealth();
}

bool Zombie::IsAlive() const {
    return _person->IsAlive();
}

Ref<world::PersonModel> Zombie::Model() const {
    return _person->Model();
}

void Zombie::SetTargetPlayer(PlayerStatus* playerStatus) {
    _playerStatus = playerStatus;
}

void Zombie::ResetLife() {
    Steps::ResetLife(*this);
}

void Zombie::Setup(const ZombieConfig& config) {
    Steps::Setup(*this, config);
}

void Zombie::SetDependenciesEnabled(bool enabled) {
    Steps::SetDependenciesEnabled(*this, enabled);
}

void Zombie::HurtPlayer() {
    Steps::HurtPlayer(*this);
}

void Zombie::Explode() {
    Steps::Explode(*this);
}

void Zombie::DisableDependencies() {
    Steps::DisableDependencies(*this);
}

void Zombie::OnMovementStopped() {
    Steps::OnMovementStopped(*this);
}

void Zombie::OnPersonKilled(const world::Person::KilledInfo& info) {
    Steps::OnPersonKilled(*this, info);
}

// The destroyer

void ZombieDestroyer::DestroyZombie(Zombie& zombie) {
    _hostComponent.StartRoutine(DestroyZombieRoutine(&zombie));
}

Routine ZombieDestroyer::DestroyZombieRoutine(Ref<Zombie> zombie) {
    return seasonal::OpponentSteps<Zombie>::ReturnToPool(std::move(zombie), _objectPool, ReturnDelaySeconds);
}

// The look

KARVEX_COMPONENT(HalloweenLiveEventZombieTextureSetter);

void HalloweenLiveEventZombieTextureSetter::Describe(Fields& fields) {
    fields("_maleHeadDiffuse", _maleHeadDiffuse);
    fields("_maleHeadNormal", _maleHeadNormal);
    fields("_maleLowerDiffuse", _maleLowerDiffuse);
    fields("_maleUpperDiffuse", _maleUpperDiffuse);
    fields("_femaleHeadDiffuse", _femaleHeadDiffuse);
    fields("_femaleHeadNormal", _femaleHeadNormal);
    fields("_femaleLowerDiffuse", _femaleLowerDiffuse);
    fields("_femaleUpperDiffuse", _femaleUpperDiffuse);
}

void HalloweenLiveEventZombieTextureSetter::SetZombieTexture(Zombie& zombie) const {
    if (zombie.ZombieType() != ZombieType::Normal) return;
    struct Row {
        std::string_view name;
        const Ref<Texture>* diffuse;
        /// None leaves the material's own.
        const Ref<Texture>* normal;
    };
    const Row rows[] = {
        {"ManBody", &_maleUpperDiffuse, nullptr},          {"ManLegs", &_maleLowerDiffuse, nullptr},
        {"ManHeads", &_maleHeadDiffuse, &_maleHeadNormal}, {"FemaleUpper", &_femaleUpperDiffuse, nullptr},
        {"FemaleLower", &_femaleLowerDiffuse, nullptr},    {"FemaleHeads", &_femaleHeadDiffuse, &_femaleHeadNormal},
    };
    for (const Ref<SkinnedMeshRenderer>& renderer : zombie.GetComponentsInChildren<SkinnedMeshRenderer>(true)) {
        for (const Ref<Material>& material : renderer->OwnMaterials()) {
            // A renderer's empty material slot has nothing to retexture.
            if (!material) continue;
            for (const Row& row : rows) {
                if (!Contains(material->Name(), row.name)) continue;
                // A texture the setter was not given leaves the material's own.
                if (*row.diffuse) material->SetMainTexture(*row.diffuse);
                if (row.normal && *row.normal) material->SetTexture(NormalMapProperty, *row.normal);
            }
        }
    }
    if (const Ref<world::PersonModel> model = zombie.Model()) {
        model->SetShowHair(false);
        for (const Ref<Transform>& child : model->GetComponentsInChildren<Transform>(true)) {
            if (child && Contains(child->GetSceneObject().Name(), "Hair")) Destroy(&child->GetSceneObject());
        }
    }
}

// The rifle

KARVEX_COMPONENT(HalloweenCharacterShooter);

std::vector<Ref<gear::TemporaryBoostData>> CurrentAppliedBoosts() {
    std::vector<Ref<gear::TemporaryBoostData>> boosts;
    // A shooter set up with no game around it has no applied pattern or decal to boost its fire rate.
    if (!App::IsValid()) return boosts;
    const gear::GearManager& gear = App::GearManager();
    if (const Ref<gear::PatternData> pattern = gear.CurrentAppliedPattern()) boosts.emplace_back(pattern);
    if (const Ref<gear::DecalData> decal = gear.CurrentAppliedDecal()) boosts.emplace_back(decal);
    return boosts;
}

void HalloweenCharacterShooter::SetUp() {
    CharacterShooter::SetUp();
    _allCurrentBoosts = CurrentAppliedBoosts();
}

float HalloweenCharacterShooter::GetCoolDownDelay() const {
    // Before a rifle is set up there is no fire rate to boost: the shooter's own delay stands.
    if (!_weaponData) return CharacterShooter::GetCoolDownDelay();
    return 1 / _weaponData->GetFireRateWithModifiers(_allCurrentBoosts);
}

}  // namespace karvex::liveevents::halloween
