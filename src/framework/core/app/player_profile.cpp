/*
 * Keeps one shared player id, cached in memory over a preference, and relays its change signal to
 * a second one, which PlayerIdChanged() hands to listeners.
 */
#include "framework/core/app/player_profile.h"

#include "engine/device/preferences.h"
#include "engine/scene/global.h"

namespace karvex::core {

namespace {

// The profile's information and its own change event, made together so that every change of the id is announced.
struct Profile {
    Profile() {
        // The handler captures this, so a Profile must stay at the address where it was made.
        playerId.Changed.Subscribe([this] { playerIdChanged(); });
    }

    PlayerProfile::PlayerInfo playerId{"Vorn.Core.PlayerProfile.PlayerId"};
    Signal<> playerIdChanged;
};

Global<Profile> profile;

}  // namespace

const std::string& PlayerProfile::PlayerInfo::Info() {
    if (currentInfo.empty()) currentInfo = Preferences::GetString(Key);
    return currentInfo;
}

void PlayerProfile::PlayerInfo::SetInfo(const std::string& info) {
    if (info.empty() || info == currentInfo) return;
    currentInfo = info;
    Preferences::SetString(Key, info);
    Preferences::Save();
    // Raised last, so that a handler asking for the id already gets the new one.
    Changed();
}

PlayerProfile::PlayerInfo& PlayerProfile::playerId() {
    return profile->playerId;
}

std::string PlayerProfile::PlayerId() {
    return playerId().Info();
}

void PlayerProfile::SetPlayerId(const std::string& id) {
    playerId().SetInfo(id);
}

Signal<>& PlayerProfile::PlayerIdChanged() {
    return profile->playerIdChanged;
}

}  // namespace karvex::core
