#include "framework/core/app/player_profile.h"

#include "engine/device/preferences.h"
#include "engine/scene/global.h"

namespace karvex::core {

namespace {

constexpr std::string_view PlayerIdKey = "Vorn.Core.PlayerProfile.PlayerId";

// The id is the one piece of the player's information kept here, so its key and its cached value stand alone rather
// than in a class of their own. An empty cache is read again from the preferences at each access.
Global<std::string> playerId;
Global<Signal<>> playerIdChanged;

}  // namespace

std::string PlayerProfile::PlayerId() {
    if (playerId->empty()) *playerId = Preferences::GetString(PlayerIdKey);
    return *playerId;
}

void PlayerProfile::SetPlayerId(const std::string& id) {
    if (id.empty() || id == *playerId) return;
    *playerId = id;
    Preferences::SetString(PlayerIdKey, id);
    Preferences::Save();
    PlayerIdChanged()();
}

Signal<>& PlayerProfile::PlayerIdChanged() {
    return *playerIdChanged;
}

}  // namespace karvex::core
