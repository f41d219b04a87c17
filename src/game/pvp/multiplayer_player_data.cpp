#include "game/pvp/multiplayer_player_data.h"

#include "base/enum.h"

namespace karvex::pvp {

namespace {

KARVEX_ENUM(SaveTag, Id, UserId, PublicId, Name, ClanId, ClanName, IsNewPlayer, PlayerExistsOnMetagameOnline);

}  // namespace

core::SaveValue MultiplayerPlayerData::Save() const {
    core::SaveObject saved;
    saved.Set(SaveTag::Id, id);
    saved.Set(SaveTag::UserId, userId);
    saved.Set(SaveTag::PublicId, publicId);
    saved.Set(SaveTag::Name, name);
    saved.Set(SaveTag::ClanId, clanId);
    saved.Set(SaveTag::ClanName, clanName);
    saved.Set(SaveTag::IsNewPlayer, isNewPlayer);
    saved.Set(SaveTag::PlayerExistsOnMetagameOnline, playerExistsOnMetagameOnline);
    return saved;
}

void MultiplayerPlayerData::Load(const core::SaveValue& value) {
    const core::SaveObject& saved = value.AsObject();
    id = saved[SaveTag::Id].AsString();
    userId = saved[SaveTag::UserId].AsString();
    publicId = saved[SaveTag::PublicId].AsString();
    name = saved[SaveTag::Name].AsString();
    clanId = saved[SaveTag::ClanId].AsString();
    clanName = saved[SaveTag::ClanName].AsString();
    isNewPlayer = saved[SaveTag::IsNewPlayer].AsBool();
    playerExistsOnMetagameOnline = saved[SaveTag::PlayerExistsOnMetagameOnline].AsBool();
}

}  // namespace karvex::pvp
