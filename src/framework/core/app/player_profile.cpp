#include "framework/core/app/player_profile.h"

#include "engine/device/preferences.h"
#include "engine/scene/global.h"

namespace karvex::core {

namespace {

constexpr std::string_view PlayerIdKey = "Vorn.Core.PlayerProfile.PlayerId";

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
