#include "game/level/scripting/vip.h"

#include <algorithm>

#include "base/log.h"
#include "engine/math/scalar.h"
#include "engine/scene/time.h"
#include "engine/widgets/image.h"
#include "game/level/controller/level_controller.h"
#include "game/level/hud/hud.h"
#include "game/level/scripting/generated_mission.h"

namespace karvex::level {
namespace {

constexpr float FullBarHealth = 100;
constexpr float BarEaseRate = 2;

}  // namespace

KARVEX_COMPONENT(VIPDamager);
KARVEX_COMPONENT(VIP);

void VIPDamager::Describe(Fields& fields) {
    fields("_damage", _damage);
    fields("_atOnce", _atOnce);
    fields.Method("DamageVip", &VIPDamager::DamageVip);
    fields.Method("OnKill", &VIPDamager::OnKill);
}

void VIPDamager::DamageVip() {
    // The current VIP is the one the generated mission's controller chose; with none chosen the strike hurts nobody.
    if (const Ref<VIP> vip = GeneratedMission::Vip()) vip->TakeDamage(this);
}

void VIPDamager::OnKill() {
    if (_atOnce) return;
    // With no VIP chosen there is nobody this attacker was hurting.
    if (const Ref<VIP> vip = GeneratedMission::Vip()) vip->RemoveDotDamageobject(*this);
}

void VIP::Describe(Fields& fields) {
    fields("_damagePerPersonMultiplier", _damagePerPersonMultiplier);
    fields("_OnKilled", _onKilled);
    fields("_blinkInterval", _blinkInterval);
    fields("_totalBlinks", _totalBlinks);
    fields("_cooldownBlinkPeriod", _cooldownBlinkPeriod);
    fields("_health", _health);
    fields("_blinkingBarColor", _blinkingBarColor);
    fields("_initOnCreate", _initOnCreate);
    fields.Method("DoInstantDamage", &VIP::DoInstantDamage);
    fields.Method("CheckDead", &VIP::CheckDead);
    fields.Method("Die", &VIP::Die);
}

void VIP::OnCreate() {
    if (_initOnCreate) Init();
}

void VIP::Init() {
    // Called on the VIP that the generated mission's controller has chosen: the scene's components find it here.
    GeneratedMission::SetVip(this);
    _dotDamages.clear();
    EventManager::Listen(this, &VIP::OnGameNotification);
}

void VIP::OnGameNotification(const Event& gameEvent) {
    if (gameEvent.eventType != EventType::MissionStart || !Enabled() || !GetSceneObject().ActiveSelf()) return;
    const Ref<HUD> hud = LevelController::Instance()->HUD();
    // A level without its screens (a bare scene) has no bar to drive; the health still counts.
    if (!hud) return;
    // The HUD's defaults hide the bar and only a tournament level shows it again: a VIP of any other mission would
    // drive a bar that the player never sees, and lose its health unseen.
    hud->ToggleVipHealthGroup(true);
    _healthUI = hud->VIPHealth();
    _healthUI->SetFillAmount(1);
    _originalBarColor = _healthUI->GetColor();
}

void VIP::TakeDamage(const Ref<VIPDamager>& person) {
    if (!person) {
        Log::Error("Trying to damage a VIP without the VIPDamager component");
    } else if (person->AtOnce()) {
        DoInstantDamage(person->Damage());
    } else {
        AddDotDamage(*person);
    }
}

void VIP::DoInstantDamage(float damage) {
    _health -= damage;
    StartBlinking();
    CheckDead();
}

void VIP::AddDotDamage(VIPDamager& damager) {
    if (std::ranges::count(_dotDamages, Ref(&damager)) == 0) _dotDamages.emplace_back(&damager);
}

void VIP::RemoveDotDamageobject(VIPDamager& person) {
    const auto found = std::ranges::find(_dotDamages, Ref(&person));
    if (found != _dotDamages.end()) _dotDamages.erase(found);
}

void VIP::CheckDead() {
    if (_health <= 0) Die();
}

void VIP::OnUpdate() {
    if (!_dotDamages.empty()) {
        _health -= Time::DeltaTime() * _damagePerPersonMultiplier.Evaluate(static_cast<float>(_dotDamages.size()));
        StartBlinking();
    }
    if (_healthUI && LevelController::IsInState(LevelController::LevelState::Sniping)) {
        const float fill = Lerp(_healthUI->FillAmount(), _health / FullBarHealth, BarEaseRate * Time::DeltaTime());
        _healthUI->SetFillAmount(fill);
    }
    CheckDead();
}

void VIP::OnDestroy() {
    if (const Ref<EventManager> bus = EventManager::Instance()) {
        bus->NotifEvent.Unsubscribe(this, &VIP::OnGameNotification);
    }
}

void VIP::StartBlinking() {
    // Before the mission starts there is no bar to blink.
    if (_healthUI) StartRoutine(Blink());
}

Routine VIP::Blink() {
    if (_isBlinking) co_return;
    _isBlinking = true;
    for (int blink = 0; blink < _totalBlinks; ++blink) {
        _healthUI->SetColor(_blinkingBarColor);
        co_await Seconds(_blinkInterval);
        _healthUI->SetColor(_originalBarColor);
        co_await Seconds(_blinkInterval);
    }
    co_await Seconds(_cooldownBlinkPeriod);
    _isBlinking = false;
}

}  // namespace karvex::level
