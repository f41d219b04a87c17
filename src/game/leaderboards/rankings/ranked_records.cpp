/*
 * Ties the rows of the player and squad rankings to their wire names through `Fields`, and
 * rewrites the names inside a row for the regional override. The two are separate steps:
 * describing a row does not override its names, so whoever fills a row has to apply the override
 * itself.
 */
#include "game/leaderboards/rankings/ranked_records.h"

#include "base/fields.h"
#include "game/compliance/china_name_override.h"

namespace karvex::leaderboards {

using compliance::ChinaNameOverride;

void RankedPlayer::Describe(Fields& fields) {
    fields("name", name);
    // `LeaderboardEntry` spells the same member "publicId", so the two kinds of row cannot share
    // one description.
    fields("publicID", publicID);
    fields("clanId", clanId);
    fields("clanName", clanName);
    fields("clanEmblem", clanEmblem);
    fields("countryCode", countryCode);
    fields("score", score);
    fields("rank", rank);
    fields("rankingTier", rankingTier);
    fields("pointsForNextTier", pointsForNextTier);
    fields("currentLeague", currentLeague);
}

void RankedSquad::Describe(Fields& fields) {
    fields("clanId", clanId);
    fields("name", name);
    fields("description", description);
    fields("emblem", emblem);
    fields("color", color);
    fields("country", country);
    fields("autoJoin", autoJoin);
    fields("allowApplication", allowApplication);
    fields("membershipCount", membershipCount);
    fields("score", score);
    fields("rank", rank);
    fields("rankingTier", rankingTier);
    fields("pointsForNextTier", pointsForNextTier);
}

void RankingChinaCompliance::ApplyToPlayer(RankedPlayer* player) {
    if (!player) return;
    // The ids must already be filled in: both lookups go by them, and only the two names are
    // replaced.
    player->name = ChinaNameOverride::PlayerNameFromPublicId(player->publicID, player->name);
    player->clanName = ChinaNameOverride::ClanNameFromClanId(player->clanId, player->clanName);
}

void RankingChinaCompliance::ApplyToSquad(RankedSquad* squad) {
    if (!squad) return;
    squad->name = ChinaNameOverride::ClanNameFromClanId(squad->clanId, squad->name);
}

}  // namespace karvex::leaderboards
