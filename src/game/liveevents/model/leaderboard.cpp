/*
 * Answers questions about an event's ranking and a squad's contributions, and ties the records'
 * fields to their keys through the Describe methods. Reward lookups walk a table of starting
 * positions, while contribution lookups match the local player's public id against the
 * contributors. The summed score and the player's position are stored in mutable fields at the
 * first lookup, so they reflect the contributors as they stood then.
 */
#include "game/liveevents/model/leaderboard.h"
#include "game/compliance/china_name_override.h"

#include "base/fields.h"
#include "game/app/app.h"
#include "game/metagame/profile/player_holder.h"
#include "game/pvp/multiplayer_player_data.h"

namespace karvex::liveevents {
namespace {

// Without the game's root (the tools, or while the game shuts down) there is no player to find in a table.
std::string LocalPublicId() {
    return App::IsValid() ? App::MetagamePlayerHolder().Player().publicId : std::string();
}

}  // namespace

// The public id is tested first, so a row carrying both ids is named as a player. A row with
// neither id shows its name as received.
std::string LeaderboardEntry::GetDisplayName() const {
    if (IsIndividualEntry()) return compliance::ChinaNameOverride::PlayerNameFromPublicId(publicId, name);
    if (IsSquadEntry()) return compliance::ChinaNameOverride::PlayerNameFromPublicId(squadId, name);
    return name;
}

void LeaderboardEntry::Describe(Fields& fields) {
    fields("position", position);
    fields("name", name);
    fields("score", score);
    fields("publicId", publicId);
    fields("squadId", squadId);
}

void LeaderboardRewardConfig::Describe(Fields& fields) {
    fields("reward", reward).OmitNull();
    fields("position", position);
}

void LeaderboardConfig::Describe(Fields& fields) {
    fields("rewardConfigs", rewardConfigs);
    fields("pointsToUnlock", pointsToUnlock);
}

void LeaderboardResult::Describe(Fields& fields) {
    fields("reward", reward).OmitNull();
    fields("claimableId", claimableId);
    fields("claimed", claimed);
}

// Relies on rows sorted by ascending position. With rows starting at 1, 2 and 4, position 3 fails
// 3 < 2, passes 3 < 4 and gets the second row's reward; position 4 passes no test and gets null.
// The pointer leads into configs and lasts only as long as that table is left unchanged.
const Reward* Leaderboard::GetRewardPerPosition(int position) const {
    if (position <= 0 || !configs) return nullptr;
    const auto& rewardConfigs = configs->rewardConfigs;
    // Written as i + 1 < size() because size() - 1 would wrap around to a huge number on an empty
    // table.
    for (std::size_t i = 0; i + 1 < rewardConfigs.size(); ++i) {
        if (position < rewardConfigs[i + 1].position) {
            return rewardConfigs[i].reward ? &*rewardConfigs[i].reward : nullptr;
        }
    }
    return nullptr;
}

// A ranked player whose position earns nothing needs no result, so the answer is already true; a
// position that earns a reward waits for one. Position 0 counts as not ranked yet.
bool Leaderboard::IsResultFilled() const {
    return playerPosition >= 1 && (GetRewardPerPosition(playerPosition) == nullptr || result.has_value());
}

void Leaderboard::Describe(Fields& fields) {
    fields("playerPosition", playerPosition);
    fields("entries", entries);
    fields("result", result).OmitNull();
    fields("configs", configs).OmitNull();
    fields("hasLeaderboard", hasLeaderboard);
    fields("matchmakingStatus", matchmakingStatus);
}

void ContributorEntry::Describe(Fields& fields) {
    fields("position", position);
    fields("patent", patent);
    fields("publicId", publicId);
    fields("name", name);
    fields("countryCode", countryCode);
    fields("score", score);
}

void NonContributorEntry::Describe(Fields& fields) {
    fields("publicId", publicId);
    fields("name", name);
}

std::int64_t ContributionInfo::GetTotalPoints() const {
    // The initial -1 means not summed yet, so a total of 0 is remembered too.
    if (_totalPoints >= 0) return _totalPoints;
    std::int64_t total = 0;
    // A table sent without contributors totals 0 rather than failing; its record is replaced whole by the next fetch.
    if (contributors) {
        for (const ContributorEntry& entry : *contributors) total += entry.score;
    }
    _totalPoints = total;
    return total;
}

// In the cache 0 means not looked up and -1 means not listed. The value comes from the row's own
// position field, not from its place in the list.
int ContributionInfo::GetPlayerPosition() const {
    if (!contributors) {
        _playerPosition = -1;
        return -1;
    }
    if (_playerPosition != 0) return _playerPosition;
    const std::string publicId = LocalPublicId();
    // Set before the search so that a miss is remembered and the list is not walked again.
    _playerPosition = -1;
    for (const ContributorEntry& entry : *contributors) {
        if (entry.publicId == publicId) {
            _playerPosition = entry.position;
            break;
        }
    }
    return _playerPosition;
}

std::int64_t ContributionInfo::GetPlayerContribution() const {
    if (!contributors) return 0;
    const std::string publicId = LocalPublicId();
    for (const ContributorEntry& entry : *contributors) {
        if (entry.publicId == publicId) return entry.score;
    }
    return 0;
}

// Uses the position as a one-based index, so contributors must be ordered by position without
// gaps: position 3 reads element 2. An unlisted player gives -1 - 1 = -2 and so null.
const ContributorEntry* ContributionInfo::GetPlayerEntry() const {
    const int index = GetPlayerPosition() - 1;
    if (!contributors || index < 0 || index >= static_cast<int>(contributors->size())) return nullptr;
    return &(*contributors)[static_cast<std::size_t>(index)];
}

void ContributionInfo::Describe(Fields& fields) {
    fields("contributors", contributors).OmitNull();
    fields("nonContributors", nonContributors).OmitNull();
}

void TugOfWarConfigs::Describe(Fields& fields) {
    fields("pointsToUnlock", pointsToUnlock);
    fields("rewards", rewards);
}

void TugOfWarResult::Describe(Fields& fields) {
    fields("won", won);
    fields("rewards", rewards).OmitNull();
}

void TugOfWarInfo::Describe(Fields& fields) {
    fields("hasTugOfWar", hasTugOfWar);
    fields("config", config).OmitNull();
    fields("result", result).OmitNull();
}

void PlayerSquadSummary::Describe(Fields& fields) {
    fields("id", id);
    fields("trophies", trophies);
    fields("emblem", emblem);
    fields("name", name);
}

void WarSquad::Describe(Fields& fields) {
    fields("summary", summary);
    fields("contribution", contribution);
}

void WarParticipantSquads::Describe(Fields& fields) {
    fields("playerSquad", playerSquad);
    fields("enemySquad", enemySquad);
}

}  // namespace karvex::liveevents
