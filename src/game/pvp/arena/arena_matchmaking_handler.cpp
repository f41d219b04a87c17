/*
 * Takes a player from the start of a search to a connected match room, as a state machine whose
 * moves all go through SetState. The usual path is Idle, Connecting, Searching, Joining and back
 * to Idle, with Cancelling branching off from Connecting or Searching. Signals of the matchmaker,
 * and then of the match handler, drive it; each receiver checks the state first and drops what no
 * longer fits. CheckTimeout, run every frame once Init has registered the handler, ends a
 * Cancelling or Joining that lasts too long. Failures meet in Fail, which returns to Idle and
 * tells the popup and the listeners.
 */
#include "game/pvp/arena/arena_matchmaking_handler.h"

#include "base/guard.h"
#include "base/log.h"
#include "engine/device/device.h"
#include "engine/routines/waits.h"
#include "engine/scene/time.h"
#include "framework/core/app/build_info.h"
#include "framework/core/time/trusted_clock.h"
#include "game/app/app.h"
#include "game/clans/service/clans_client.h"
#include "game/gear/gear_manager.h"
#include "game/gear/temporary_boost_data.h"
#include "game/metagame/core/metagame_interfaces.h"
#include "game/mods/bullets/special_bullet_manager.h"
#include "game/profile/profile.h"
#include "game/pvp/analytics/pvp_analytics.h"
#include "game/pvp/arena/arena_factory.h"
#include "game/pvp/arena/arena_loading_popup.h"
#include "game/pvp/match/arena_match_handler.h"
#include "game/pvp/matchmaking/arena_matchmaker.h"
#include "game/pvp/multiplayer_manager.h"
#include "game/pvp/multiplayer_player_data.h"
#include "game/weapons/materials/materials_use_cases.h"
#include "game/weapons/model/params.h"
#include "game/weapons/model/weapon_configs.h"
#include "game/weapons/model/weapon_data.h"

namespace karvex::pvp {

namespace {

// The whole text must be a number: "3" gives 3, while "3a" gives 0 because stoi stops after one of
// its two characters. Text without a leading number, or a number too large for an int, makes stoi
// throw and gives 0 as well, so a strange tier never stops the search.
int TierNumber(const std::string& tier) {
    try {
        std::size_t used = 0;
        const int number = std::stoi(tier, &used);
        return used == tier.size() ? number : 0;
    } catch (const std::exception&) {
        return 0;
    }
}

// Null entries are skipped, so the array can be shorter than the equipped list; with nothing
// equipped it is an empty array, not a missing member.
JsonValue EquippedSpecialBullets() {
    JsonValue ids = JsonValue::Array();
    for (const Ref<mods::SpecialBulletData>& bullet : App::SpecialBulletManager().GetEquippedSpecialBullets()) {
        if (bullet) ids.Append(bullet->UniqueId());
    }
    return ids;
}

}  // namespace

ArenaMatchMakingHandler::ArenaMatchMakingHandler(MultiplayerManager& manager) : _manager(&manager) {}

// Dispose only lets go of the popup. The update runner holds this object's address, so it must be
// taken out here, unless the app has already gone and there is no runner to ask.
ArenaMatchMakingHandler::~ArenaMatchMakingHandler() {
    Dispose();
    if (_registered && App::IsValid()) App::UpdateRunner().Deregister(this);
}

// May be called again with another popup or the same one: the old subscription goes first, so a
// press is not reported twice. The runner registration is made once and outlives Dispose, so
// time-outs still run without a popup.
void ArenaMatchMakingHandler::Init(IArenaLoadingPopup& loadingPopup) {
    if (_loadingPopup) _loadingPopup->OnClosePressedWhileWaiting.UnsubscribeAll(this);
    _loadingPopup = &loadingPopup;
    // The popup is held as a raw pointer; this Ref to the same object is what Dispose asks before
    // it touches the popup.
    _loadingPopupOwner = dynamic_cast<Tracked*>(&loadingPopup);
    SetState(ArenaMatchMakingState::Idle);
    loadingPopup.OnClosePressedWhileWaiting.Subscribe(this, &ArenaMatchMakingHandler::CloseWhileWaiting);
    if (!_registered) {
        App::UpdateRunner().Register(this);
        _registered = true;
    }
}

void ArenaMatchMakingHandler::Dispose() {
    if (_loadingPopup && _loadingPopupOwner) _loadingPopup->OnClosePressedWhileWaiting.UnsubscribeAll(this);
    _loadingPopup = nullptr;
}

// Null until the first StartMatchmaker. Afterwards it keeps the latest matchmaker, even when its
// search is over.
IArenaMatchmaker* ArenaMatchMakingHandler::MatchMaker() const {
    return _matchmaker.get();
}

// Each change of state also sets or clears the deadline, so a time-out left from an earlier state
// cannot end a later one. Joining entered at 100 s gives up at 130 s, Cancelling entered then at
// 115 s; the other states wait without a limit of their own.
void ArenaMatchMakingHandler::SetState(ArenaMatchMakingState state) {
    _currentState = state;
    const double now = Time::RealtimeSinceStartupAsDouble();
    switch (state) {
        case ArenaMatchMakingState::Joining: _stateDeadline = now + ReadyTimeout; break;
        case ArenaMatchMakingState::Cancelling: _stateDeadline = now + CancelTimeout; break;
        default: _stateDeadline.reset(); break;
    }
}

// Reads the loadout at the moment of the call, so a change of gear made while the weapon's rarity
// was being fetched is still included.
JsonValue ArenaMatchMakingHandler::BuildJoinQueueRequest() {
    profile::Profile& user = App::User();
    gear::GearManager& gear = App::GearManager();
    JsonValue encodedGear = JsonValue::Object();
    for (const auto& [slot, id] : gear.EncodedEquippedGear()) encodedGear.Set(slot, id);
    JsonValue request = JsonValue::Object({
        {"region", Device::RegionCode()},
        {"local", Device::Locale()},
        {"currentPatent", static_cast<int>(user.Patent())},
        {"gameVersion", core::BuildInfo::AppVersion()},
        {"gear", encodedGear},
        // The boosts' own entries carry their rating bonus too.
        {"gearRating", gear.GearRating()},
        {"characterType", static_cast<int>(gear.CurrentPvpCharacter())},
        {"equippedSpecialBullets", EquippedSpecialBullets()},
    });
    // The applied pattern and decal, with their bonuses, go only as long as they last: the match server applies the
    // bonuses and shows the boosts on the gear.
    const DateTime now = core::TrustedClock::UtcNow();
    // A boost that expires exactly now still counts. The clock is the trusted one, not the
    // device's own reading.
    if (const Ref<gear::PatternData> pattern = gear.CurrentAppliedPattern(); pattern && pattern->ExpiresAt() >= now)
        request.Set("pattern", pattern->ToJson());
    if (const Ref<gear::DecalData> decal = gear.CurrentAppliedDecal(); decal && decal->ExpiresAt() >= now)
        request.Set("decal", decal->ToJson());
    if (const Ref<weapons::WeaponData> weapon = user.SelectedWeapon()) {
        request.Set("currentWeapon", weapon->UniqueId());
        // Without the boosts' bonus, which their own entries carry.
        request.Set("weaponDamage", static_cast<int>(weapon->UpgradedParams().Damage()));
        request.Set("weaponTier", TierNumber(weapon->Tier()));
    } else {
        // With no weapon selected the three members are still sent, with neutral values, so the
        // request keeps the same shape.
        request.Set("currentWeapon", "");
        request.Set("weaponDamage", 0);
        request.Set("weaponTier", 0);
    }
    if (clans::ClansClient::UseDebugIsoDay())
        request.Set("isoDay", std::to_string(clans::ClansClient::DebugIsoWeekDay()));
    return request;
}

// Works only from Idle, so a second press during a search does nothing. Connecting is set before
// the matchmaker is made, because JoinQueue refuses to run in any other state, and the signals are
// subscribed before the queue is joined, so no early answer is missed.
void ArenaMatchMakingHandler::StartMatchmaker() {
    if (_currentState != ArenaMatchMakingState::Idle) return;
    SetState(ArenaMatchMakingState::Connecting);
    _readySent = false;
    if (_loadingPopup) _loadingPopup->ShowLoading();
    try {
        _matchmaker = App::ArenaFactory().NewMatchmaker();
        _matchmaker->onWaitingForMatch().Subscribe(this, &ArenaMatchMakingHandler::OnWaitingForMatch);
        _matchmaker->onMatchFound().Subscribe(this, &ArenaMatchMakingHandler::OnMatchFound);
        _matchmaker->onMatchmakingTimeout().Subscribe(this, &ArenaMatchMakingHandler::OnMatchmakingTimeout);
        _matchmaker->onRemovedFromQueue().Subscribe(this, &ArenaMatchMakingHandler::OnRemovedFromQueue);
    } catch (const std::exception& error) {
        Log::Error("The search for a match could not start: {}", error.what());
        return Fail("ArenaMMStartError");
    }
    const Ref<weapons::WeaponData> weapon = App::User().SelectedWeapon();
    // Without materials or a weapon there is no rarity to ask for, and the queue is joined at
    // once. Otherwise the state stays Connecting until one of the two callbacks below calls
    // JoinQueue.
    if (!weapons::MaterialsConfig::Get().Enabled || !weapon) return JoinQueue({});
    // With materials, the queue hears the rarity of the weapon, or nothing of it when that cannot be read.
    weapons::MaterialUseCasesFactory::Get().GetWeaponRarity(
        weapon->UniqueId(), Guard(this, [this](weapons::Rarity rarity) { JoinQueue(rarity); }),
        Guard(this, [this] { JoinQueue({}); }));
}

void ArenaMatchMakingHandler::JoinQueue(std::optional<weapons::Rarity> weaponRarity) {
    // The weapon's rarity is asked of the server first: a search cancelled or failed meanwhile joins no queue.
    if (_currentState != ArenaMatchMakingState::Connecting || !_matchmaker) return;
    JsonValue request = BuildJoinQueueRequest();
    // An unknown rarity leaves the member out instead of sending a default.
    if (weaponRarity) request.Set("weaponRarity", std::string(EnumName(*weaponRarity)));
    try {
        _matchmaker->JoinQueue(request);
    } catch (const std::exception& error) {
        Log::Error("The search for a match could not start: {}", error.what());
        Fail("ArenaMMStartError");
    }
}

// May come repeatedly while searching. In Cancelling it is ignored, so a late queue message cannot
// turn the popup back to searching or drop the cancel's deadline.
void ArenaMatchMakingHandler::OnWaitingForMatch(float) {
    if (_currentState != ArenaMatchMakingState::Connecting && _currentState != ArenaMatchMakingState::Searching) return;
    SetState(ArenaMatchMakingState::Searching);
    if (_loadingPopup) _loadingPopup->SetState(ArenaLoadingPopupState::WaitingForMatch);
}

// Only Idle turns a match away. One found while a cancel is still unanswered is joined: Joining
// replaces Cancelling, and the 30 seconds for the room replace the cancel's deadline.
void ArenaMatchMakingHandler::OnMatchFound(const MatchFoundPush& push) {
    if (_currentState == ArenaMatchMakingState::Idle) return;
    // Checked before anything is stored or shown, since without an address there is no server to
    // join.
    if (!push.GameServerUrl || push.GameServerUrl->empty()) {
        Log::Warning("A match was refused: its match server's address is not a text");
        Fail("ArenaMMConnectionError");
        return;
    }
    _manager->SetSkill(push.Number("mu"), push.Number("sigma"));
    analytics::PvpAnalytics::PvpMatchFound(_manager->Player().id, "vorn_matchmaker");
    SetState(ArenaMatchMakingState::Joining);
    if (_loadingPopup) _loadingPopup->SetState(ArenaLoadingPopupState::WaitingReady);
    const MultiplayerPlayerData& player = _manager->Player();
    ArenaMatchHandler& match = App::ArenaFactory().NewMatchHandler(push, player.id, player.publicId);
    // Both subscriptions come before JoinMatch, so a connection made at once is still heard.
    match.onSocketConnected.Subscribe(this, &ArenaMatchMakingHandler::OnSocketConnected);
    match.onMatchFluxMsgReceived.Subscribe(this, &ArenaMatchMakingHandler::OnFlux);
    match.JoinMatch();
}

// The socket may connect more than once while joining; the flag keeps it to one ready message per
// search. StartMatchmaker clears it.
void ArenaMatchMakingHandler::OnSocketConnected() {
    if (_currentState != ArenaMatchMakingState::Joining || _readySent) return;
    _readySent = true;
    if (ArenaMatchHandler* match = App::ArenaFactory().CurrentMatchHandler()) match->SendReady();
}

void ArenaMatchMakingHandler::OnFlux(const std::string& type, const JsonValue&) {
    if (_currentState != ArenaMatchMakingState::Joining) return;
    if (type == "roomConnected") {
        // Idle comes first, which also clears the join deadline, so listeners of OnMatchReady find
        // the handler free. The match itself is kept, unlike in Fail; only this handler's
        // subscriptions end, as the search has no more use for its messages.
        SetState(ArenaMatchMakingState::Idle);
        if (ArenaMatchHandler* match = App::ArenaFactory().CurrentMatchHandler()) {
            match->onSocketConnected.UnsubscribeAll(this);
            match->onMatchFluxMsgReceived.UnsubscribeAll(this);
        }
        // The popup closes with the same result as after a confirmed cancel; success is told by
        // OnMatchReady(true) alone.
        if (_loadingPopup) _loadingPopup->Close(ArenaPopupCloseResult::Cancelled, "");
        OnMatchReady(true);
    } else if (type == "readyTimeout") {
        Fail("ArenaMMReadyTimeout");
    }
}

// This is the matchmaker's own time-out, apart from the deadlines of CheckTimeout. It no longer
// counts once a match is found or a cancel is under way.
void ArenaMatchMakingHandler::OnMatchmakingTimeout() {
    if (_currentState != ArenaMatchMakingState::Connecting && _currentState != ArenaMatchMakingState::Searching) return;
    // A search that the game server never answered is not a want of opponents: say that it cannot be reached.
    const bool serverReachable = !App::IsValid() || App::MetagameStatus().IsConnected();
    Fail(serverReachable ? "ArenaMMTimeout" : "TournamentConnectionError");
}

void ArenaMatchMakingHandler::OnRemovedFromQueue() {
    if (_currentState != ArenaMatchMakingState::Cancelling) return;
    SetState(ArenaMatchMakingState::Idle);
    if (_loadingPopup) _loadingPopup->Close(ArenaPopupCloseResult::Cancelled, "");
}

// Cancelling is set before the matchmaker is asked, because OnRemovedFromQueue accepts the answer
// only in that state. From Joining on, the call does nothing.
void ArenaMatchMakingHandler::CancelMatchmaking() {
    if (!IsInCancelableState()) return;
    if (_loadingPopup) _loadingPopup->SetState(ArenaLoadingPopupState::Cancelling);
    SetState(ArenaMatchMakingState::Cancelling);
    if (_matchmaker) _matchmaker->Cancel();
}

// Both branches move to Idle, which clears the deadline, so a time-out is handled once and not
// again on the next frame.
void ArenaMatchMakingHandler::CheckTimeout() {
    if (!_stateDeadline || Time::RealtimeSinceStartupAsDouble() < *_stateDeadline) return;
    if (_currentState == ArenaMatchMakingState::Cancelling) {
        // The server never answered the cancel: the player is free all the same.
        SetState(ArenaMatchMakingState::Idle);
        if (_matchmaker) _matchmaker->Reset();
        if (_loadingPopup) _loadingPopup->Close(ArenaPopupCloseResult::Timeout, "CancelTimeout");
    } else if (_currentState == ArenaMatchMakingState::Joining) {
        Fail("ArenaMMReadyTimeout");
    }
}

// The old state must be read before SetState overwrites it: OnMatchReady(false) is sent only when
// a match had been found, while OnConnectionError is sent for every failure. Matchmaker and match
// are let go before the listeners hear of it.
void ArenaMatchMakingHandler::Fail(const std::string& reason) {
    const bool wasJoining = _currentState == ArenaMatchMakingState::Joining;
    SetState(ArenaMatchMakingState::Idle);
    if (_matchmaker) _matchmaker->Reset();
    App::ArenaFactory().DisposeMatch();
    if (_loadingPopup) _loadingPopup->Close(ArenaPopupCloseResult::Error, reason);
    if (wasJoining) OnMatchReady(false);
    OnConnectionError(reason);
}

void ArenaMatchMakingHandler::CloseWhileWaiting() {
    OnArenaLoadingPopupCloseWhileWaiting();
}

// Changes the popup but not the handler's state. The wait ends when the queue answers, a match is
// found or the search fails; the request can thus also run in Joining, where CancelMatchmaking
// would do nothing.
Routine ArenaMatchMakingHandler::WaitAndRequestMatchMakingCancel(std::function<void()> cancelRequest) {
    SetArenaPopupToCancel();
    co_await While([this] { return _currentState == ArenaMatchMakingState::Connecting; });
    if (_currentState == ArenaMatchMakingState::Idle) co_return;
    if (cancelRequest) cancelRequest();
}

// Touches only the popup: the handler's state stays as it is, and no deadline starts.
void ArenaMatchMakingHandler::SetArenaPopupToAlreadyInMatch(DateTime endOfMatchDateTime) {
    if (!_loadingPopup) return;
    _loadingPopup->ShowLoading();
    _loadingPopup->UpdateEndOfMatchDateTime(endOfMatchDateTime);
    _loadingPopup->SetState(ArenaLoadingPopupState::AlreadyInMatch);
}

void ArenaMatchMakingHandler::SetArenaPopupToCancel() {
    if (_loadingPopup) _loadingPopup->SetState(ArenaLoadingPopupState::Cancelling);
}

}  // namespace karvex::pvp
