/*
 * Answers questions about a player's league progress from the record of one fetch. Ladder numbers
 * and texts become leagues, and rewards are found by id, by fewest points or as the Steel IV
 * series. The yes-or-no methods build on those lookups, which return pointers into the record's
 * own vectors, valid only while these stay unchanged.
 */
#include "game/pvp/hub/data/league_progress.h"

#include <algorithm>
#include <cctype>

#include "game/pvp/leagues/league_interactor.h"

namespace karvex::pvp {
namespace {

// Five leagues of five divisions, then two without: 5 * 5 + 2 = 27. It must match the number of
// PvpLeague values, because LeagueOfLadder casts whatever lies below it.
constexpr int LadderSize = 27;

}  // namespace

PvpLeague LeagueOfLadder(int ladder) {
    // Steps 0 to 26 are cast as they are: 6 gives Copper_IV, while -1 and 27 give Steel_V.
    return ladder < 0 || ladder >= LadderSize ? PvpLeague::Steel_V : static_cast<PvpLeague>(ladder);
}

// The ladder step is the server's: one outside the ladder reads as the first league.
std::string PlayerLeague::ToString() const {
    return EnumName(League) + "_" + EnumName(Division);
}

std::optional<PlayerLeague> PlayerLeague::Parse(std::string_view text) {
    const std::size_t separator = text.find('_');
    if (separator == std::string_view::npos) return std::nullopt;
    const std::optional<LeagueType> league = TryParseEnum<LeagueType>(text.substr(0, separator));
    const std::optional<LeagueDivisionType> division = TryParseEnum<LeagueDivisionType>(text.substr(separator + 1));
    if (!league || !division) return std::nullopt;
    return PlayerLeague{*league, *division};
}

const LeagueReward* LeagueProgress::GetLeagueReward(const PvpProgressReward::Id& id) const {
    for (const LeagueReward& reward : LeagueRewards) {
        if (reward.RewardId == id) return &reward;
    }
    return nullptr;
}

const UnlockableFeature* LeagueProgress::GetFeatureUnlockedReward(const PvpProgressReward::Id& id) const {
    for (const UnlockableFeature& feature : FeatureUnlockedRewards) {
        if (feature.RewardId == id) return &feature;
    }
    return nullptr;
}

const LeagueReward* LeagueProgress::GetFirstReward() const {
    const LeagueReward* first = nullptr;
    for (const LeagueReward& reward : LeagueRewards) {
        // The list needs no order, and the strict comparison keeps the earlier of equals: points
        // of 50, 20 and 20 give the second reward.
        if (!first || reward.PointsToUnlock < first->PointsToUnlock) first = &reward;
    }
    return first;
}

bool LeagueProgress::IsFirstRewardAvailableToCollect() const {
    const LeagueReward* first = GetFirstReward();
    return first && !first->HasCollected && AllTimeHighestProgress >= first->PointsToUnlock;
}

bool LeagueProgress::IsFirstPrizeCollected() const {
    const LeagueReward* first = GetFirstReward();
    return first && first->HasCollected;
}

const LeagueReward* LeagueProgress::GetFirstBestOf3() const {
    for (const LeagueReward& reward : LeagueRewards) {
        if (reward.League == LeagueType::Steel && reward.Division == "IV") return &reward;
    }
    return nullptr;
}

bool LeagueProgress::HasEverReachedFirstBo3() const {
    const LeagueReward* bo3 = GetFirstBestOf3();
    return bo3 && AllTimeHighestProgress >= bo3->PointsToUnlock;
}

bool LeagueProgress::HasPastFirstMatchOfFirstBo3() const {
    const LeagueReward* bo3 = GetFirstBestOf3();
    // The first test is false for a null bo3, so the second never reads through it. Once reached,
    // an active series with 0 matches played gives false; an inactive one, or one with a match
    // played, gives true.
    return HasEverReachedFirstBo3() &&
           (!bo3->PromotionSeries.IsActive || bo3->PromotionSeries.NumberOfPlayedMatches > 0);
}

LeagueType LeagueTypeOfText(std::string_view text) {
    std::string lower(text);
    // The unsigned char matters: std::tolower is undefined for the negative values that a plain
    // char can hold.
    std::ranges::transform(lower, lower.begin(), [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    if (lower == "copper") return LeagueType::Copper;
    if (lower == "silver") return LeagueType::Silver;
    if (lower == "gold") return LeagueType::Gold;
    if (lower == "platinum") return LeagueType::Platinum;
    if (lower == "master") return LeagueType::Master;
    if (lower == "grandmaster") return LeagueType::GrandMaster;
    return LeagueType::Steel;
}

}  // namespace karvex::pvp
