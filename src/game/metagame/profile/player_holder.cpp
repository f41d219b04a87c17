/*
 * Keeps the player's ids, name and clan in step between the game server's answers, the PvP
 * manager's record and the analytics property. Player() resolves to the PvP manager's record in
 * both environments; the record held here only carries the other environment's copy through Load
 * and Save. Requests go out through the player handler, which must be set first: only PlayerName
 * and SetLevel check for it.
 */
#include "game/metagame/profile/player_holder.h"

#include "base/guard.h"
#include "framework/analytics/analytics_wrapper.h"
#include "game/analytics/analytics.h"
#include "game/app/app.h"

namespace karvex::metagame {

namespace {

using profilehub::NamePolicyResult;

// A refusal of the name itself is told apart by its one code; a failure with another code ends as
// ServerError.
NamePolicyResult VerdictOf(bool success, const std::string& code) {
    if (success) return NamePolicyResult::Success;
    return code == PlayerHandler::CodePlayerNameNotAllowed ? NamePolicyResult::NameNotAllowed
                                                           : NamePolicyResult::ServerError;
}

}  // namespace

// With isStag set, _playerStag points at the PvP record and _player at _otherEnvironmentPlayer;
// otherwise it is the other way round. One pointer thus aims into this object and holds only while
// the object stays in place.
MetagamePlayerHolder::MetagamePlayerHolder(pvp::MultiplayerPlayerData& legacyMultiplayerPlayer, bool isStag)
    : _legacyMultiplayerPlayer(&legacyMultiplayerPlayer),
      _isStag(isStag),
      _player(isStag ? &_otherEnvironmentPlayer : &legacyMultiplayerPlayer),
      _playerStag(isStag ? &legacyMultiplayerPlayer : &_otherEnvironmentPlayer) {}

std::string MetagamePlayerHolder::PlayerName() {
    std::string name = Player().name;
    // The player handler is given later in the start-up than the save's first reads of the name.
    if (name.empty() && PlayerHandler()) ChangeName(profilehub::NamePolicy::TryGetDeviceUserName(), {});
    return name;
}

// The name is written only after the server accepts it, and NameChanged is raised before the
// callback runs, so both find the new name in the record. A refusal changes nothing and raises no
// signal.
void MetagamePlayerHolder::ChangeName(const std::string& newName, std::function<void(NamePolicyResult)> callback) {
    PlayerHandler()->ChangeName(newName, Guard(this, [this, newName, callback](bool success, const std::string& code) {
                                    if (success) {
                                        _legacyMultiplayerPlayer->name = newName;
                                        SetName(newName);
                                        NameChanged();
                                    }
                                    if (callback) callback(VerdictOf(success, code));
                                }));
}

void MetagamePlayerHolder::SetLevel(int level) {
    // The profile may tell of a level before the start-up has given the player handler.
    if (metagame::PlayerHandler* handler = PlayerHandler()) handler->LevelUp(level);
}

void MetagamePlayerHolder::GetPlayerPublicProfile(const std::string& publicId,
                                                  metagame::PlayerHandler::PublicProfileCallback callback) {
    PlayerHandler()->GetPlayerPublicProfile(publicId, std::move(callback));
}

void MetagamePlayerHolder::DeleteAccount(SuccessCallback callback) {
    PlayerHandler()->DeleteAccount(std::move(callback));
}

void MetagamePlayerHolder::CreatePlayerIds(const PlayerIdentifiers& identifiers) {
    Player().id = identifiers.id;
    Player().publicId = identifiers.publicId;
    Player().userId = App::UserIdWithDashes();
}

// Takes the server's values as they are, empty ones too: after an empty name, PlayerName()
// proposes the device's name. NameChanged is not raised here.
void MetagamePlayerHolder::PlayerSyncedCallback(const PlayerProfile& profile) {
    const PrivatePlayerInfo& known = profile.player;
    Player().id = known.id;
    Player().userId = known.userId;
    Player().publicId = known.publicId;
    Player().clanId = known.clanId;
    Player().clanName = known.clanName;
    Player().name = known.name;
    _legacyMultiplayerPlayer->id = Player().id;
    _legacyMultiplayerPlayer->userId = Player().userId;
    _legacyMultiplayerPlayer->publicId = known.publicId;
    _legacyMultiplayerPlayer->clanId = known.clanId;
    _legacyMultiplayerPlayer->clanName = known.clanName;
    _legacyMultiplayerPlayer->name = known.name;
    analytics::Analytics::ToolsAnalytics().SetUserProperty("player_name", Player().name);
}

// The keys follow the environment, not which copy is current, so an identity saved in production
// survives a run in staging.
core::SaveValue MetagamePlayerHolder::Save(const core::SaveDocument&) {
    return core::SaveObject().Set(SaveTag::Player, _player->Save()).Set(SaveTag::PlayerStag, _playerStag->Save());
}

void MetagamePlayerHolder::Load(const core::SaveValue& value, const core::SaveDocument&) {
    if (!value.IsObject()) return;
    // Read into the records in place, so that the PvP manager's stays the current copy.
    _player->Load(value.AsObject()[SaveTag::Player]);
    _playerStag->Load(value.AsObject()[SaveTag::PlayerStag]);
}

void MetagamePlayerHolder::SetName(const std::string& name) {
    Player().name = name;
    analytics::Analytics::ToolsAnalytics().SetUserProperty("player_name", name);
}

}  // namespace karvex::metagame
