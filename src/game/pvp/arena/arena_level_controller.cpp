#include "game/pvp/arena/arena_level_controller.h"

#include <algorithm>
#include <cmath>
#include <map>

#include "base/guard.h"
#include "base/guid.h"
#include "base/log.h"
#include "engine/physics/collider.h"
#include "engine/scene/global.h"
#include "engine/scene/time.h"
#include "framework/core/items/item_data.h"
#include "framework/core/time/trusted_clock.h"
#include "game/achievements/achievements_app_delegate.h"
#include "game/achievements/core/achievements.h"
#include "game/analytics/economy_variation.h"
#include "game/app/app.h"
#include "game/app/services/service_provider.h"
#include "game/campaign/model/level_kinds.h"
#include "game/clans/model/clan_records.h"
#include "game/gear/gear_manager.h"
#include "game/graphics/monitor/teskel_setup_manager.h"
#include "game/level/screens/game_ui_control.h"
#include "game/menus/menus_screen.h"
#include "game/mods/bullets/special_bullet_manager.h"
#include "game/offers/buyable_factory.h"
#include "game/offers/offers.h"
#include "game/offers/onetime/pvp_weapon_one_time_offer.h"
#include "game/profile/profile.h"
#include "game/pvp/analytics/arena_player_analytics.h"
#include "game/pvp/analytics/pvp_analytics.h"
#include "game/pvp/arena/arena_factory.h"
#include "game/pvp/arena/arena_opponent.h"
#include "game/pvp/arena/damage_counter.h"
#include "game/pvp/hub/data/league_progress.h"
#include "game/pvp/hub/data/pvp_info_service.h"
#include "game/pvp/leagues/audio/pvp_audio.h"
#include "game/pvp/match/arena_match_handler.h"
#include "game/pvp/matchmaking/arena_matchmaker.h"
#include "game/pvp/multiplayer_manager.h"
#include "game/pvp/multiplayer_player_data.h"
#include "game/shooting/camera/camera_movement.h"
#include "game/shooting/player/character_shooter.h"
#include "game/shooting/weapon/hit_info.h"
#include "game/store/popups/one_time_offer_popup.h"
#include "game/store/store.h"
#include "game/subscriptions/subscription_interactors.h"

namespace karvex::pvp {

namespace {

Global<Signal<TimeSpan>> countdownUpdate;
Global<Signal<const MatchEndResult&>> matchResultReceived;

double Now() {
    return Time::UnscaledTimeAsDouble();
}

}  // namespace

Signal<TimeSpan>& ArenaIngameController::OnCountdownUpdate() {
    return *countdownUpdate;
}

Signal<const MatchEndResult&>& ArenaIngameController::OnMatchResultReceived() {
    return *matchResultReceived;
}

KARVEX_COMPONENT(ArenaLevelController);

Ref<ArenaLevelController> ArenaLevelController::ArenaInstance() {
    const Ref<LevelController> level = Instance();
    return level ? Ref<ArenaLevelController>(dynamic_cast<ArenaLevelController*>(level.Get())) : nullptr;
}

void ArenaLevelController::Describe(Fields& fields) {
    LevelController::Describe(fields);
    fields("_figures", _figures);
}

menus::MenusScreen ArenaLevelController::GetBriefingMenu() const {
    return menus::MenusScreen::ArenaBriefing;
}

ArenaLevelController::ArenaLevelController() = default;

ArenaLevelController::~ArenaLevelController() = default;

void ArenaLevelController::SetUp() {
    _winOnTargetCountZero = false;
    LevelController::SetUp();
    _localPublicId = App::PvpManager().Player().publicId;
    ArenaMatchHandler* match = App::ArenaFactory().CurrentMatchHandler();
    if (!match) {
        Log::Error("The arena was loaded without a match");
        return;
    }
    _match = match;
    _matchId = match->MatchId();
    if (achievements::AchievementsAppDelegate& root = App::AchievementsApplication(); root.IsInitialized())
        root.GetAchievements().UpdatePolicyEvents();
    match->onMatchFluxMsgReceived.Subscribe(this, &ArenaLevelController::OnFlux);
    match->onGameMessage.Subscribe(this, &ArenaLevelController::OnGameMessage);
    match->onMatchEnd.Subscribe(this, &ArenaLevelController::OnResult);
    match->onSocketTimeout.Subscribe(this, &ArenaLevelController::OnSocketLost);
    match->onSocketConnected.Subscribe(this, &ArenaLevelController::OnSocketBack);
}

void ArenaLevelController::StartUp() {
    LevelController::StartUp();
    _audio = std::make_unique<PvpAudioComposer>(PvpAudioComposer::CompositionInfo{&GetTransform(), "AudioContainer"});
    _audio->StartFeature();
    LevelLoaded.Subscribe(this, &ArenaLevelController::OnLevelReady);
    PlayerShot.Subscribe(this, &ArenaLevelController::OnLocalShot);
}

void ArenaLevelController::OnLevelReady() {
    if (_match) {
        _match->SendOnLevelLoaded();
    } else {
        EndWithConnectionError("DisconnectedError");
    }
}

void ArenaLevelController::TearDown() {
    if (_audio) _audio->DisposeFeature();
    _audio.reset();
    if (_match) {
        _match->onMatchFluxMsgReceived.UnsubscribeAll(this);
        _match->onGameMessage.UnsubscribeAll(this);
        _match->onMatchEnd.UnsubscribeAll(this);
        _match->onSocketTimeout.UnsubscribeAll(this);
        _match->onSocketConnected.UnsubscribeAll(this);
    }
    // The in-match events outlive the match, so whoever listened to this one must not hear the next: they are emptied
    // as the match ends. At shutdown they may be gone already, and are not made again only to be emptied.
    if (countdownUpdate.Exists()) countdownUpdate->Clear();
    if (matchResultReceived.Exists()) matchResultReceived->Clear();
    LevelController::TearDown();
}

void ArenaLevelController::Send(const char* subtype, FunctionRef<void(JsonWriter&)> members) {
    if (_match) _match->SendGameMessage(subtype, members);
}

ArenaPlayer* ArenaLevelController::FindPlayer(std::string_view publicId) {
    for (const auto& player : _players) {
        if (player->publicId == publicId) return player.get();
    }
    return nullptr;
}

ArenaPlayer* ArenaLevelController::LocalPlayer() {
    return FindPlayer(_localPublicId);
}

std::vector<const IArenaPlayer*> ArenaLevelController::GetPlayersByScore() const {
    std::vector<const ArenaPlayer*> sorted;
    for (const auto& player : _players) sorted.push_back(player.get());
    std::ranges::stable_sort(sorted, [](const ArenaPlayer* a, const ArenaPlayer* b) {
        return a->kills != b->kills ? a->kills > b->kills : a->score > b->score;
    });
    return {sorted.begin(), sorted.end()};
}

TimeSpan ArenaLevelController::CountdownLeft() const {
    if (_phase != Phase::Countdown) return TimeSpan::Zero();
    return TimeSpan::FromSeconds(std::ceil(std::max(0.0, _countdownEndsAt - Now())));
}

TimeSpan ArenaLevelController::MatchTimeLeft() const {
    if (_phase == Phase::WaitingForPlayers) return TimeSpan::Zero();
    return TimeSpan::FromSeconds(std::ceil(std::max(0.0, _matchEndsAt - Now())));
}

double ArenaLevelController::RespawnLeft() const {
    const ArenaPlayer* local = const_cast<ArenaLevelController*>(this)->LocalPlayer();
    if (!local || local->alive) return 0;
    return std::max(0.0, local->diedAt + RespawnSeconds - Now());
}

Ref<store::IBuyable> ArenaLevelController::RespawnBuyable() const {
    const int cost = ArenaMatchmaker::RespawnCost();
    if (cost <= 0) return nullptr;
    return offers::BuyableFactory::GetRegisteredHardCurrencyBuyable("PvpRespawn", "ArenaRespawnNow", cost);
}

bool ArenaLevelController::CanBuyRespawn() const {
    const ArenaPlayer* local = const_cast<ArenaLevelController*>(this)->LocalPlayer();
    return _phase == Phase::Running && local && !local->alive && !_boughtRespawn && RespawnLeft() > 0 &&
           ArenaMatchmaker::RespawnCost() > 0;
}

store::BuyResult ArenaLevelController::BuyRespawn() {
    if (!CanBuyRespawn()) return store::BuyResult::FailedCantBuyApply;
    // For sale, so priced above 0, and so a buyable.
    const Ref<store::IBuyable> respawn = RespawnBuyable();
    store::BuyResult bought = store::BuyResult::FailedCantBuyApply;
    App::Store().Buy(respawn.Get(), [&bought](store::BuyResult result) { bought = result; }, store::Currency::Hard);
    if (!store::IsSuccess(bought)) return bought;
    _boughtRespawn = BoughtRespawn{Guid::New().ToString(), respawn->HardCurrencyCost().value_or(0)};
    // The profile tells the features over the match, and takes the item back to none.
    App::User().ArenaRespawn().SetAmount(App::User().ArenaRespawn().Amount() + 1);
    Send(ArenaMatchHandler::RESPAWN_MSG, [this](JsonWriter& msg) {
        msg.Key("bought").Bool(true);
        msg.Key("chargeId").String(_boughtRespawn->chargeId);
    });
    MatchStateChanged();
    return bought;
}

void ArenaLevelController::RefundBoughtRespawn() {
    const std::optional<BoughtRespawn> refund = std::exchange(_boughtRespawn, std::nullopt);
    // Called at every respawn and at the end, most often with nothing bought.
    if (!refund) return;
    // The server's copy was never charged; its next sync of the balances agrees with this one.
    profile::Profile& user = App::User();
    user.SetHardCurrency(user.HardCurrency() + refund->price);
}

void ArenaLevelController::OnFlux(const std::string& type, const JsonValue& push) {
    const JsonValue args = push["args"];
    if (type == "levelLoaded") {
        if (_phase != Phase::WaitingForPlayers) return;
        StartPlayers(args["players"]);
        if (!LocalPlayer()) {
            // The player was given no place among those spawned: there is no match to play.
            OrderedMap<std::string, int> spawns;
            for (const auto& player : _players) spawns[player->publicId] = player->cover;
            const MultiplayerPlayerData& player = App::PvpManager().Player();
            analytics::PvpAnalytics::ArenaSpawnError(_matchId, player.id, player.publicId, spawns);
            EndWithConnectionError("DisconnectedError");
            return;
        }
        const double countdown = std::clamp(args["countdown"].AsDouble(5), 0.0, 60.0);
        const double duration = std::clamp(args["duration"].AsDouble(60), 1.0, 3600.0);
        _countdownEndsAt = Now() + countdown;
        _matchEndsAt = _countdownEndsAt + duration;
        _matchSeconds = duration;
        _phase = Phase::Countdown;
        std::vector<ArenaPlayerInfo> opponents;
        for (const auto& player : _players) {
            if (!player->isLocal) {
                opponents.push_back(
                    {player->publicId, player->name, player->countryCode, static_cast<int>(player->patent)});
            }
        }
        OpponentsInfosChanged(opponents);
        MatchStateChanged();
    } else if (type == "levelLoadedTimeout" || type == "readyTimeout") {
        EndWithConnectionError("DisconnectedError");
    }
}

// The match server's list: an entry without a public id, or one given twice, is passed over.
void ArenaLevelController::StartPlayers(const JsonValue& players) {
    _players.clear();
    std::size_t figure = 0;
    for (const JsonValue& entry : players.Items()) {
        const std::optional<std::string> publicId = entry["publicId"].TryString();
        if (!publicId || publicId->empty() || FindPlayer(*publicId)) continue;
        auto player = std::make_unique<ArenaPlayer>();
        player->publicId = *publicId;
        player->name = entry["name"].AsString();
        player->countryCode = entry["countryCode"].AsString();
        if (const std::string clan = entry["clanName"].AsString(); !clan.empty())
            player->clan = std::make_shared<clans::ClanInfo>(entry["clanId"].AsString(), clan);
        player->weapon = entry["weapon"].AsString();
        player->weaponInfo.weaponDamage = entry["weaponDamage"].AsDouble();
        player->gearRating = std::max(0, entry["gearRating"].AsInt());
        player->pattern = entry["pattern"].AsString();
        player->decal = entry["decal"].AsString();
        player->patent = static_cast<pvp::Patent>(std::clamp(entry["patent"].AsInt(), 0, 17));
        player->maxHealth = player->health = std::max(1, entry["maxHealth"].AsInt(100));
        player->cover = entry["cover"].AsInt();
        player->isLocal = *publicId == _localPublicId;
        if (!player->isLocal && figure < _figures.size() && _figures[figure]) {
            player->figure = _figures[figure++];
            player->figure->SetPublicId(player->publicId);
            player->figure->GetSceneObject().SetActive(true);
            player->figure->ShowRespawned(player->cover);
            WearGear(*player->figure, entry);
        }
        _players.push_back(std::move(player));
    }
    for (; figure < _figures.size(); ++figure) {
        if (_figures[figure]) _figures[figure]->GetSceneObject().SetActive(false);
    }
}

void ArenaLevelController::WearGear(ArenaOpponent& figure, const JsonValue& player) {
    gear::GearManager::EncodedGear encoded;
    for (const JsonMember& member : player["gear"].Members()) {
        if (const std::optional<std::string> id = member.value.TryString()) encoded.emplace(member.key, *id);
    }
    std::map<gear::GearSlot, Ref<gear::GearData>> worn;
    // Without any gear he wears what every player starts with.
    for (const auto& [slot, item] : App::GearManager().DecodeGear(encoded)) worn[slot] = item;
    const bool isWoman = player["characterType"].AsInt() == static_cast<int>(gear::PvpCharacter::Woman);
    figure.Wear(isWoman ? gear::PvpCharacter::Woman : gear::PvpCharacter::Man, worn);
    const gear::GearManager& gears = App::GearManager();
    figure.Paint(gears.GetPatternById(player["pattern"].AsString()), gears.GetDecalById(player["decal"].AsString()));
}

void ArenaLevelController::Tick() {
    LevelController::Tick();
    if (_phase == Phase::Countdown) {
        const TimeSpan left = CountdownLeft();
        ArenaIngameController::OnCountdownUpdate()(left);
        if (left <= TimeSpan::Zero()) {
            _phase = Phase::Running;
            OnStartMission();
        }
    }
    if (_phase == Phase::Running) {
        const bool aiming = _player && _player->CameraMovement() && _player->CameraMovement()->IsAiming();
        ArenaPlayer* local = LocalPlayer();
        if (local && local->alive && aiming != _wasAiming) SendAiming(aiming);
        if (_playerAnalytics && local && local->alive) _playerAnalytics->OnAimChanged(Now(), aiming);
        // Asked again while no answer comes: the server drops a request that reaches it a little early.
        const bool askAgain = _respawnAskedAt && Now() - *_respawnAskedAt >= RespawnRetrySeconds;
        if (local && !local->alive && (!_respawnAsked || askAgain) && RespawnLeft() <= 0) {
            _respawnAsked = true;
            _respawnAskedAt = Now();
            Send(ArenaMatchHandler::RESPAWN_MSG, [](JsonWriter&) {});
        }
    }
    if (_lostAt && Now() - *_lostAt >= ReconnectSeconds && _phase != Phase::Ended) {
        EndWithConnectionError("DisconnectedError");
    }
}

void ArenaLevelController::SendAiming(bool aiming) {
    _wasAiming = aiming;
    Send(ArenaMatchHandler::CHARACTER_UPDATE, [aiming](JsonWriter& msg) { msg.Key("aiming").Bool(aiming); });
}

void ArenaLevelController::OnStartMission() {
    if (State() == LevelState::Sniping) return;
    // Told first: the briefing's screen brings the HUD, which what starts with the mission finds then.
    OnMissionStart();
    // Drawn and sent to the server now, so that the end screen has the server's card to show.
    App::Offers().PvpWeaponOffer().CacheWeaponOneTimeOffer();
    LevelController::OnStartMission();
    const ArenaPlayer* local = LocalPlayer();
    _playerAnalytics = std::make_unique<ArenaPlayerAnalytics>(Now(), local ? local->cover : 0);
    _lifeStartScore = local ? local->score : 0;
    _bulletsAtStart.clear();
    const mods::SpecialBulletManager& bullets = App::SpecialBulletManager();
    for (const Ref<mods::SpecialBulletData>& bullet : bullets.GetEquippedSpecialBullets()) {
        if (bullet) _bulletsAtStart[bullet->UniqueId()] = bullets.GetCurrentAmount(bullet->UniqueId());
    }
    // Asked now so that the bundle is on its way before the first bullet is chosen.
    _bulletEffects.clear();
    for (const Ref<mods::SpecialBulletData>& bullet : bullets.GetEquippedSpecialBullets()) {
        if (bullet) BulletEffects(bullet->UniqueId());
    }
    // Without the matchmaker's answer kept for the match there are no averages to read: they count as 0.
    const auto& found = App::ArenaFactory().CurrentMatchFound();
    analytics::PvpAnalytics::ArenaMissionStarted(
        App::PvpManager().LastPvpEventId(), _matchId, found ? found->RoundedNumber("avgElo") : 0,
        found ? found->RoundedNumber("avgScore") : 0, App::PvpManager().Mu(), App::PvpManager().Sigma());
    // The ratings are those the matchmaker sent with the match; without its answer kept for the match, the
    // PvP manager's own ratings stand in and the Elo counts as 0, as the averages of the named event do.
    ArenaAnalytics::PvpMissionStarted(_matchId, found ? found->Args["mu"].AsDouble() : App::PvpManager().Mu(),
                                      found ? found->Args["sigma"].AsDouble() : App::PvpManager().Sigma(),
                                      found ? found->RoundedNumber("elo") : 0);
    // The match is measured as a marker of its scene's name, next to the menu screen's that led here.
    graphics::TeskelSetupManager::BenchmarkScene();
}

void ArenaLevelController::OnLocalShot(const std::string&, const std::vector<shooting::HitInfo>& hits) {
    if (_phase != Phase::Running) return;
    // Only the first thing struck counts: an opponent is a hit, nothing at all a miss, and a wall or a prop in the
    // way stops the shot, which then tells the server nothing and uses up no special bullet.
    if (!hits.empty()) {
        const shooting::HitInfo& hit = hits.front();
        const Ref<ArenaOpponent> opponent = hit.person ? hit.person->GetComponent<ArenaOpponent>() : nullptr;
        if (opponent) {
            const std::string bullet = SelectSpecialBullet();
            Send(ArenaMatchHandler::SHOT_MSG, [&](JsonWriter& msg) {
                msg.Key("target").String(opponent->PublicId());
                msg.Key("part").String(hit.IsHeadShot() ? "head" : "body");
                msg.Key("damage").Double(ShotDamage(hit.IsHeadShot()));
                msg.Key("bulletId").String(bullet);
            });
            return;
        }
        if (hit.person || hit.hitable || hit.collider) return;
    }
    const std::string bullet = SelectSpecialBullet();
    Send(ArenaMatchHandler::SHOT_MSG, [&](JsonWriter& msg) {
        msg.Key("target").String("").Key("damage").Double(ShotDamage(false)).Key("bulletId").String(bullet);
    });
}

double ArenaLevelController::ShotDamage(bool headshot) {
    // The weapon's own damage for the part hit: the match server adds whatever the special bullet does.
    const Ref<shooting::CharacterShooter>& shooter = Player();
    const Ref<shooting::Weapon> weapon = shooter ? shooter->Weapon() : nullptr;
    return weapon ? weapon->WeaponDamage(headshot) : 0;
}

std::string ArenaLevelController::SelectSpecialBullet() {
    // Used up as the shot is told, not when the server answers: a shot that leaves none has the drawer hand back to
    // plain bullets before the next shot, which would otherwise name a bullet that the server has no more of.
    std::string fired;
    for (const Ref<mods::SpecialBulletData>& bullet : App::SpecialBulletManager().GetEquippedSpecialBullets()) {
        if (!bullet || !bullet->arenaSelected) continue;
        if (bullet->TryConsumeBullet()) fired = bullet->UniqueId();
        break;
    }
    // The shot's tracer and impact are drawn after it is told, in the look of the bullet fired: a bullet whose
    // effects came after it was chosen has them now, and a shot that could not use its bullet looks plain.
    if (const Ref<shooting::CharacterShooter>& shooter = Player()) {
        const mods::SpecialBulletsArenaVFX* effects = BulletEffects(fired);
        shooter->CustomBulletVFX() = effects ? *effects : mods::SpecialBulletsArenaVFX{};
    }
    return fired;
}

const mods::SpecialBulletsArenaVFX* ArenaLevelController::BulletEffects(const std::string& bulletId) {
    // Plain bullets have no look of their own.
    if (bulletId.empty()) return nullptr;
    const auto known = _bulletEffects.find(bulletId);
    // An entry without any template was asked before the bullets' bundle had come: it is asked again.
    if (known != _bulletEffects.end() &&
        (known->second.tracingParticle || known->second.impactParticle || known->second.bloodyParticle)) {
        return &known->second;
    }
    const std::optional<mods::SpecialBulletsArenaVFX> loaded = App::SpecialBulletManager().GetBundleData(bulletId);
    const Ref<mods::SpecialBulletData> bullet = App::SpecialBulletManager().GetBulletById(bulletId);
    // Before the bullets' bundle has come, or for an id that the server's bullet list no longer has.
    if (!loaded || !bullet) return nullptr;
    mods::SpecialBulletsArenaVFX& effects = _bulletEffects[bulletId];
    effects.SetValues(bullet, *loaded);
    return &effects;
}

void ArenaLevelController::UseSelectedBullet() {
    mods::SpecialBulletManager& bullets = App::SpecialBulletManager();
    _selectedBullet.clear();
    for (const Ref<mods::SpecialBulletData>& bullet : bullets.GetEquippedSpecialBullets()) {
        if (bullet && bullet->arenaSelected && bullets.GetCurrentAmount(bullet->UniqueId()) > 0) {
            _selectedBullet = bullet->UniqueId();
            break;
        }
    }
    // The tracers of the next shots take the chosen bullet's look and speed.
    if (const Ref<shooting::CharacterShooter>& shooter = Player()) {
        const mods::SpecialBulletsArenaVFX* effects = BulletEffects(_selectedBullet);
        shooter->CustomBulletVFX() = effects ? *effects : mods::SpecialBulletsArenaVFX{};
    }
    MatchStateChanged();
}

// The game messages come from the match server, and name players by their public ids: a message about someone who is
// not in the match is dropped.
void ArenaLevelController::OnGameMessage(std::string_view subtype, const JsonView& msg) {
    if (subtype == ArenaMatchHandler::SHOT_MSG) {
        OnShotMessage(msg);
    } else if (subtype == ArenaMatchHandler::RESPAWN_MSG) {
        OnRespawnMessage(msg);
    } else if (subtype == ArenaMatchHandler::CHARACTER_UPDATE) {
        OnCharacterUpdate(msg);
    } else if (subtype == ArenaMatchHandler::RESYNC_STATE) {
        // Only after a reconnection: read as a whole.
        OnResync(JsonValue::Parse(msg.Text()));
    } else if (subtype == ArenaMatchHandler::RECONNECTED) {
        MatchStateChanged();
    } else {
        Log::Warning("A game message of an unknown kind was dropped: {}", subtype);
    }
}

void ArenaLevelController::OnShotMessage(const JsonView& msg) {
    ArenaPlayer* shooter = FindPlayer(msg["shooter"].AsString());
    if (!shooter) {
        Log::Warning("A shot of nobody in the match was dropped");
        return;
    }
    const std::optional<std::string_view> bulletId = msg["bulletId"].TryString();
    const bool hit = msg["hit"].AsBool();
    const std::string bullet(bulletId.value_or(""));
    // The shot, headshot and kill are counted under the bullet only when it is one the player took into the match.
    const std::string counted = _bulletsAtStart.contains(bullet) ? bullet : std::string();
    if (shooter->isLocal) {
        _eventHub.LocalPlayerShot({hit && msg["headshot"].AsBool(), hit && msg["killed"].AsBool()});
        if (_playerAnalytics) _playerAnalytics->OnShot(Now(), counted, hit, hit && msg["headshot"].AsBool());
    }
    if (!hit) return;
    ArenaPlayer* target = FindPlayer(msg["target"].AsString());
    if (!target) {
        Log::Warning("A shot at nobody in the match was dropped");
        return;
    }
    const int health = std::clamp(msg["health"].AsInt(target->health), 0, target->maxHealth);
    const int damage = target->health - health;
    target->health = health;
    const bool headshot = msg["headshot"].AsBool();
    if (target->isLocal && damage > 0) OnDamageTaken(damage);
    if (shooter->isLocal && damage > 0 && target->figure) {
        if (const Ref<DamageCounterPresenter> counters = FindObjectOfType<DamageCounterPresenter>()) {
            const Ref<Collider> head = target->figure->HeadHitCollider();
            const Vector3 at = head && headshot ? head->GetTransform().Position()
                                                : target->figure->GetTransform().Position() + Vector3{0, 1.5F, 0};
            counters->SpawnDamageView(*shooter, at, damage, bullet, msg["bulletProc"].AsBool());
        }
    }
    if (msg["killed"].AsBool() && target->alive) {
        target->alive = false;
        target->exposed = false;
        target->diedAt = Now();
        target->deaths += 1;
        shooter->kills += 1;
        shooter->score += 100 + (headshot ? 50 : 0);
        if (target->figure) target->figure->ShowKilled(headshot);
        if (shooter->isLocal && _playerAnalytics) _playerAnalytics->OnKill(Now(), target->publicId, counted, headshot);
        if (target->isLocal) {
            _respawnAsked = false;
            _respawnAskedAt.reset();
            _wasAiming = false;
            BlockShoot(true);
            BlockAim(true);
            if (_playerAnalytics) {
                const ArenaPlayerAnalytics::Life life = _playerAnalytics->OnDeath(Now(), shooter->publicId);
                analytics::PvpAnalytics::ArenaPlayerDied(life.kills, life.headshots, target->score - _lifeStartScore,
                                                         life.timeAlive, life.timeToFirstKill);
            }
        }
        OnArenaPlayerKill(*shooter, *target, headshot);
        const bool anyLeft =
            std::ranges::any_of(_players, [](const auto& player) { return !player->isLocal && player->alive; });
        if (shooter->isLocal && !anyLeft) {
            analytics::PvpAnalytics::ArenaNoTargetsLeft(_matchId, App::PvpManager().Player().id, LocalPlayer(),
                                                        _players);
        }
    }
    MatchStateChanged();
}

void ArenaLevelController::OnRespawnMessage(const JsonView& msg) {
    ArenaPlayer* player = FindPlayer(msg["player"].AsString());
    if (!player) return;
    player->alive = true;
    player->health = std::clamp(msg["health"].AsInt(player->maxHealth), 1, player->maxHealth);
    player->cover = msg["cover"].AsInt(player->cover);
    player->exposed = false;
    if (player->figure) player->figure->ShowRespawned(player->cover);
    if (player->isLocal) {
        BlockShoot(false);
        BlockAim(false);
        // The server brings the player back for free when it did not take the price of the respawn he bought.
        const bool paid = msg["bought"].AsBool() && _boughtRespawn;
        if (paid) {
            _boughtRespawn.reset();
        } else {
            RefundBoughtRespawn();
        }
        if (_playerAnalytics) _playerAnalytics->OnRespawn(Now(), paid, player->cover);
        _lifeStartScore = player->score;
        analytics::PvpAnalytics::ArenaOnPlayerRespawn(paid);
        _eventHub.LocalPlayerRespawn({player, player});
    }
    OnPerformedRespawn({player, LocalPlayer()});
    MatchStateChanged();
}

void ArenaLevelController::OnCharacterUpdate(const JsonView& msg) {
    ArenaPlayer* player = FindPlayer(msg["player"].AsString());
    // The local player's own aim is his to show; the server echoes it to everyone.
    if (!player || player->isLocal) return;
    player->exposed = msg["exposed"].AsBool();
    player->cover = msg["cover"].AsInt(player->cover);
    if (player->figure && player->alive) player->figure->Place(player->cover, player->exposed);
    MatchStateChanged();
}

void ArenaLevelController::OnResync(const JsonValue& msg) {
    for (const JsonValue& entry : msg["players"].Items()) {
        ArenaPlayer* player = FindPlayer(entry["publicId"].AsString());
        if (!player) continue;
        player->health = std::clamp(entry["health"].AsInt(player->health), 0, player->maxHealth);
        player->kills = std::max(0, entry["kills"].AsInt());
        player->deaths = std::max(0, entry["deaths"].AsInt());
        player->score = std::max(0, entry["score"].AsInt());
        player->exposed = entry["exposed"].AsBool();
        player->cover = entry["cover"].AsInt(player->cover);
        const bool alive = entry["alive"].AsBool(true);
        if (alive != player->alive) {
            player->alive = alive;
            if (!alive) player->diedAt = Now();
            if (player->figure) {
                if (alive) {
                    player->figure->ShowRespawned(player->cover);
                } else {
                    player->figure->ShowKilled(false);
                }
            }
        }
    }
    const std::optional<double> timeLeft = msg["timeLeft"].TryDouble();
    if (timeLeft && std::isfinite(*timeLeft) && *timeLeft >= 0 && _phase == Phase::Running) {
        _matchEndsAt = Now() + *timeLeft;
    }
    MatchStateChanged();
}

void ArenaLevelController::OnSocketLost() {
    if (_phase == Phase::Ended || _lostAt) return;
    _lostAt = Now();
    analytics::PvpAnalytics::PvpPlayerDisconnected(_matchId, App::PvpManager().Player().id);
    MatchStateChanged();
}

void ArenaLevelController::OnSocketBack() {
    // The socket also reports its first connection, when nothing was lost.
    if (!_lostAt) return;
    _lostAt.reset();
    // The server tells the match as it stands to a player who joins again; ask as well, in case it did not.
    Send(ArenaMatchHandler::RESYNC_STATE, [](JsonWriter&) {});
    MatchStateChanged();
}

void ArenaLevelController::OnResult(const MatchEndResult& result) {
    if (_phase == Phase::Ended) return;
    _phase = Phase::Ended;
    _matchResult = result;
    RefundBoughtRespawn();
    for (const FinalPlayerScore& line : result.finalPlayerScores) {
        if (ArenaPlayer* player = FindPlayer(line.publicId)) {
            player->kills = line.kills;
            player->deaths = line.deaths;
            player->score = line.score;
        }
    }
    // Read before the result changes them.
    const LeagueProgress* held = nullptr;
    if (const auto& progress =
            App::ServicesProvider().GetPvpInfoService().GetLeagueProgressDataFetcher().LeagueProgress()) {
        held = &*progress;
    }
    const int trophiesBefore = held ? held->CurrentTrophyCount : 0;
    _winStreakBeforeResult = App::PvpManager().WinStreak();
    App::PvpManager().ApplyMatchResult(result, _localPublicId);
    // The level's reward of the match, before its result screen: the match server pays PvP coins only, so the soft
    // currency of a match is none.
    if (auto* level = App::PvpManager().MultiplayerLevelData().As<campaign::PvpLevelData>()) level->SetRecentRewards(0);
    if (_match) {
        _match->ReportMatchFinished(result.matchId);
        _match->EndMatchConnection(net::DisconnectionOrigin::ArenaEndMatch);
    }
    if (result.success) {
        if (!_playerAnalytics) _playerAnalytics = std::make_unique<ArenaPlayerAnalytics>(Now(), 0);
        _playerAnalytics->OnMatchEnded(Now());
        ArenaAnalytics::MatchData data = MatchDataOf(result);
        data.PlayerTrophies = trophiesBefore + result.trophiesDelta;
        analytics::PvpAnalytics::ArenaMissionFinished(data, *_playerAnalytics, result);
        analytics::PvpAnalytics::PvpSpawnData(data.MatchId, _playerAnalytics->Spawns());
        analytics::PvpAnalytics::PvpResultReported(true);
        const bool subscribed = App::MultiplayerSubscriptionInteractor().IsSubscriber();
        analytics::EconomyVariation reward;
        reward.AddCurrencyVariation(
            "Pvp", subscribed ? result.tokenRewardsSubscription.totalReward : result.tokenRewards.totalReward);
        ArenaAnalytics::PvpMissionComplete(data, *_playerAnalytics, reward);
    }
    graphics::TeskelSetupManager::Stop();
    ArenaIngameController::OnMatchResultReceived()(result);
    // Before the end window, which reads what the match's features kept of it.
    _eventHub.MatchEnded();
    BlockShoot(true);
    BlockAim(true);
    MatchStateChanged();
    // The HUD's screen brings the arena-over screen.
    OnFail("");
    ShowWeaponOneTimeOffer();
}

void ArenaLevelController::ShowWeaponOneTimeOffer() {
    // The screens come with the level's load: a result taken before it shows no offer.
    if (!_screenManager) return;
    offers::PvpWeaponOneTimeOffer& offer = App::Offers().PvpWeaponOffer();
    if (!offer.CanShowOffer()) return;
    const Ref<weapons::WeaponData> weapon = offer.WeaponOneTimeOffer();
    if (!weapon) return;
    const Ref<store::OneTimeOfferPopup> popup = _screenManager->GetPopup<store::OneTimeOfferPopup>();
    // The arsenal is reached from the popup, past the end screen's own way out: the match is left there too.
    popup->OnMoreInfoPressed.UnsubscribeAll(this);
    popup->OnMoreInfoPressed.Subscribe(this, [] { App::ArenaFactory().DisposeMatch(); });
    popup->SetInfo(*weapon);
    popup->Show();
}

ArenaAnalytics::MatchData ArenaLevelController::MatchDataOf(const MatchEndResult& result) {
    MultiplayerManager& manager = App::PvpManager();
    const auto& found = App::ArenaFactory().CurrentMatchFound();
    const ArenaPlayer* local = LocalPlayer();
    const ArenaPlayerAnalytics& player = *_playerAnalytics;
    ArenaAnalytics::MatchData data;
    data.ArenaEventId = std::to_string(manager.LastPvpEventId());
    data.MatchId = _matchId.empty() ? result.matchId : _matchId;
    data.PlayCount = manager.PlayCount();
    data.PlayerTotalPvpMatchesCount = manager.TotalPlayCount();
    // The player's Elo and the opponents' averages are not kept on the PvP manager, which holds only the skill and
    // the play counts: they are the matchmaker's figures for this match, read from its match-found answer that the
    // factory keeps until the match is disposed (the named PvP events read them there too). Without that answer
    // they count as 0.
    data.Elo = found ? found->RoundedNumber("elo") : 0;
    data.OpponentsAvgElo = found ? found->RoundedNumber("avgElo") : 0;
    data.OpponentsAvgScore = found ? found->RoundedNumber("avgScore") : 0;
    data.PlayerKillCount = local ? local->kills : 0;
    data.PlayerDeathCount = local ? local->deaths : 0;
    data.PlayerFinishedPosition = result.rank;
    const bool subscribed = App::MultiplayerSubscriptionInteractor().IsSubscriber();
    data.PlayerMatchScore = subscribed ? result.tokenRewardsSubscription.scoreReward : result.tokenRewards.scoreReward;
    data.PlayerDeltaPoints = result.scoreDelta;
    data.PlayerArenaRank = manager.PlayerRank();
    double gearSum = 0;
    double damageSum = 0;
    for (const auto& each : _players) {
        const double gear = each->isLocal ? App::GearManager().GearRating() : each->gearRating;
        gearSum += gear;
        damageSum += each->weaponInfo.weaponDamage;
        data.OpponentsHighestGearRating = std::max(data.OpponentsHighestGearRating, gear);
        data.OpponentsHighestWeaponDamage = std::max(data.OpponentsHighestWeaponDamage, each->weaponInfo.weaponDamage);
    }
    if (!_players.empty()) {
        data.OpponentsAvgGearRating = gearSum / static_cast<double>(_players.size());
        data.OpponentsAvgWeaponDamage = damageSum / static_cast<double>(_players.size());
    }
    const int fired = player.ShotsFired();
    const int missed = player.MissedShots();
    if (fired > 0) {
        data.MissToHitRatio = static_cast<double>(missed) / fired;
        if (fired > missed) data.HeadShotToShotRatio = static_cast<double>(player.HeadShotCount()) / (fired - missed);
    }
    data.AverageTimeToSeek = player.AverageTimeToSeek();
    data.Mu = manager.Mu();
    data.Sigma = manager.Sigma();
    data.PlayerTrophiesDelta = result.trophiesDelta;
    data.PlayerLegacyTrophies = App::User().Rank();
    data.PvpSpecialBulletsShots = player.SpecialBulletsShots();
    data.PvpSpecialBulletsHeadshots = player.SpecialBulletsHeadshots();
    data.PvpSpecialBulletsKills = player.SpecialBulletsKills();
    data.PvpSpecialBulletsBalanceStart = _bulletsAtStart;
    return data;
}

void ArenaLevelController::EndWithConnectionError(const std::string& contentKey) {
    if (_phase == Phase::Ended) return;
    _phase = Phase::Ended;
    _lostAt.reset();
    if (_match) _match->EndMatchConnection(net::DisconnectionOrigin::ArenaEndMatchConnectionErrorMatchRunning);
    BlockShoot(true);
    BlockAim(true);
    MatchStateChanged();
    OnConnectionError({contentKey, Guard(this, [this] { OnQuit(); })});
}

void ArenaLevelController::OnNext() {
    if (App::IsChangingScene()) return;
    // The PvP one-time offer, once due, comes before the way out; a second press leaves.
    if (LevelController::ShowWeaponOneTimeOffer()) return;
    App::ArenaFactory().DisposeMatch();
    App::GotoMenus(menus::MenusScreen::PvpArena);
}

void ArenaLevelController::OnQuit() {
    if (App::IsChangingScene()) return;
    if (_phase != Phase::Ended) App::PvpManager().SetDidGiveUp(true);
    App::ArenaFactory().DisposeMatch();
    OnLevelQuit();
    App::GotoMenus(menus::MenusScreen::Home);
}

}  // namespace karvex::pvp
