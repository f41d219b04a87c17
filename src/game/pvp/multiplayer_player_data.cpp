/*
 * Turns the local player's PvP identity and record into a saved object and back, and settles which
 * country and which score are shown. Saving and loading use the same tags field by field, so a
 * field added to one side needs its line on the other.
 */
#include "game/pvp/multiplayer_player_data.h"

#include <algorithm>

#include "base/enum.h"
#include "framework/core/app/region.h"

namespace karvex::pvp {

namespace {

KARVEX_ENUM(SaveTag, Id, UserId, PublicId, Name, ClanId, ClanName, IsNewPlayer, PlayerExistsOnMetagameOnline,
            CountryCode, RankPoints, Wins, Losses);

}  // namespace

// The fallback is worked out at each call and never stored, so an unset country is saved as empty
// and follows the device's region.
std::string MultiplayerPlayerData::Flag() const {
    return countryCode.empty() ? core::Region::Id() : countryCode;
}

void MultiplayerPlayerData::SetPvpScore(int points) {
    const int old = rankPoints;
    // Limited before the comparison, so listeners hear the points really kept: from 10, a call
    // with -5 stores 0 and reports 10 and 0, and a repeat reports nothing.
    rankPoints = std::max(0, points);
    if (old != rankPoints) OnPvpScoreChanged(old, rankPoints);
}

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
    saved.Set(SaveTag::CountryCode, countryCode);
    saved.Set(SaveTag::RankPoints, rankPoints);
    saved.Set(SaveTag::Wins, wins);
    saved.Set(SaveTag::Losses, losses);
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
    countryCode = saved[SaveTag::CountryCode].AsString();
    // Assigned directly rather than through SetPvpScore, so loading a save does not raise
    // OnPvpScoreChanged.
    rankPoints = saved[SaveTag::RankPoints].AsInt();
    wins = saved[SaveTag::Wins].AsInt();
    losses = saved[SaveTag::Losses].AsInt();
}

}  // namespace karvex::pvp
