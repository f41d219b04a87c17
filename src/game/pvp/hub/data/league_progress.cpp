#include "game/pvp/hub/data/league_progress.h"

#include <algorithm>
#include <cctype>
#include <limits>

namespace karvex::pvp {
namespace {

constexpr int LadderSize = 27;

metagame::CurrencyReward CurrencyOf(const JsonValue& reward) {
    const JsonValue currency = reward["currency"];
    return {currency["gold"].AsInt64(), currency["gems"].AsInt(), currency["tokens"].AsInt()};
}

LeagueDivisionType DivisionOfText(std::string_view text) {
    if (text == "I") return LeagueDivisionType::ONE;
    if (text == "II") return LeagueDivisionType::TWO;
    if (text == "III") return LeagueDivisionType::THREE;
    if (text == "IV") return LeagueDivisionType::FOUR;
    if (text == "V") return LeagueDivisionType::FIVE;
    return LeagueDivisionType::NONE;
}

}  // namespace

PvpLeague LeagueOfLadder(int ladder) {
    return ladder < 0 || ladder >= LadderSize ? PvpLeague::Steel_V : static_cast<PvpLeague>(ladder);
}

PlayerLeague PlayerLeague::FromLadder(int ladder) {
    if (ladder < 0 || ladder >= LadderSize) ladder = 0;
    if (ladder == static_cast<int>(PvpLeague::Master)) return {LeagueType::Master, LeagueDivisionType::NONE};
    if (ladder == static_cast<int>(PvpLeague::GrandMaster)) return {LeagueType::GrandMaster, LeagueDivisionType::NONE};
    return {static_cast<LeagueType>(ladder / 5), static_cast<LeagueDivisionType>(5 - ladder % 5)};
}

std::string PlayerLeague::ToString() const {
    return EnumName(league) + "_" + EnumName(division);
}

std::optional<PlayerLeague> PlayerLeague::Parse(std::string_view text) {
    const std::size_t separator = text.find('_');
    if (separator == std::string_view::npos) return std::nullopt;
    const std::optional<LeagueType> league = TryParseEnum<LeagueType>(text.substr(0, separator));
    const std::optional<LeagueDivisionType> division = TryParseEnum<LeagueDivisionType>(text.substr(separator + 1));
    if (!league || !division) return std::nullopt;
    return PlayerLeague{*league, *division};
}

const LeagueReward* LeagueProgress::GetLeagueReward(std::string_view id) const {
    for (const LeagueReward& reward : leagueRewards) {
        if (reward.rewardId == id) return &reward;
    }
    return nullptr;
}

const UnlockableFeature* LeagueProgress::GetFeatureUnlockedReward(std::string_view id) const {
    for (const UnlockableFeature& feature : featureUnlockedRewards) {
        if (feature.rewardId == id) return &feature;
    }
    return nullptr;
}

const LeagueReward* LeagueProgress::GetFirstReward() const {
    const LeagueReward* first = nullptr;
    for (const LeagueReward& reward : leagueRewards) {
        if (!first || reward.pointsToUnlock < first->pointsToUnlock) first = &reward;
    }
    return first;
}

bool LeagueProgress::IsFirstRewardAvailableToCollect() const {
    const LeagueReward* first = GetFirstReward();
    return first && !first->hasCollected && allTimeHighestProgress >= first->pointsToUnlock;
}

bool LeagueProgress::IsFirstPrizeCollected() const {
    const LeagueReward* first = GetFirstReward();
    return first && first->hasCollected;
}

const LeagueReward* LeagueProgress::GetFirstBestOf3() const {
    for (const LeagueReward& reward : leagueRewards) {
        if (reward.league == LeagueType::Steel && reward.division == "IV") return &reward;
    }
    return nullptr;
}

bool LeagueProgress::HasEverReachedFirstBo3() const {
    const LeagueReward* bo3 = GetFirstBestOf3();
    return bo3 && allTimeHighestProgress >= bo3->pointsToUnlock;
}

bool LeagueProgress::HasPastFirstMatchOfFirstBo3() const {
    const LeagueReward* bo3 = GetFirstBestOf3();
    return HasEverReachedFirstBo3() &&
           (!bo3->promotionSeries.isActive || bo3->promotionSeries.numberOfPlayedMatches > 0);
}

PlayerLeague LeagueProgress::CurrentLeague() const {
    PlayerLeague current;
    // A step behind a promotion series is held only once the series is won; until then the trophies wait at its
    // threshold and the player keeps the step below.
    int blocked = std::numeric_limits<int>::max();
    for (const LeagueReward& reward : leagueRewards) {
        if (reward.pointsToUnlock <= currentTrophyCount &&
            reward.promotionSeries.type != PromotionSeries::SeriesType::PromotionSeriesNone &&
            !reward.promotionSeries.hasWon)
            blocked = std::min(blocked, reward.pointsToUnlock);
    }
    for (const LeagueReward& reward : leagueRewards) {
        if (reward.pointsToUnlock > currentTrophyCount || reward.pointsToUnlock >= blocked) continue;
        current = {reward.league, DivisionOfText(reward.division)};
    }
    return current;
}

LeagueType LeagueTypeOfText(std::string_view text) {
    std::string lower(text);
    std::ranges::transform(lower, lower.begin(), [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    if (lower == "copper") return LeagueType::Copper;
    if (lower == "silver") return LeagueType::Silver;
    if (lower == "gold") return LeagueType::Gold;
    if (lower == "platinum") return LeagueType::Platinum;
    if (lower == "master") return LeagueType::Master;
    if (lower == "grandmaster") return LeagueType::GrandMaster;
    return LeagueType::Steel;
}

LeagueProgress MessagesAdapter::MessageToLeagueProgress(const JsonValue& response) {
    LeagueProgress progress;
    progress.currentTrophyCount = response["currentProgress"].AsInt();
    progress.allTimeHighestProgress = response["allTimeHighestProgress"].AsInt();
    progress.extraBattleTokensPercent = static_cast<float>(response["extraBattleTokensPercent"].AsInt());
    progress.extraScorePercent = response["extraScorePercent"].AsInt();
    progress.matchesEnded = response["matchesEnded"].AsInt();
    const JsonValue metrics = response["metrics"];
    if (metrics.IsObject()) {
        progress.wins = metrics["wins"].AsInt64();
        progress.kills = metrics["kills"].AsInt64();
        progress.deaths = metrics["deaths"].AsInt64();
        const int highest = metrics["highestLeague"].AsInt();
        if (highest >= 0 && highest < LadderSize) progress.highestLeague = static_cast<PvpLeague>(highest);
    }
    for (const JsonValue& reward : response["leagueRewards"].Items()) {
        progress.leagueRewards.push_back(MessageToLeagueReward(reward));
    }
    for (const JsonValue& feature : response["unlockedFeatures"].Items()) {
        progress.featureUnlockedRewards.push_back(MessageToUnlockedFeature(feature));
    }
    return progress;
}

LeagueReward MessagesAdapter::MessageToLeagueReward(const JsonValue& message) {
    LeagueReward reward;
    reward.rewardId = message["rewardId"].AsString();
    reward.pointsToUnlock = message["pointsToUnlock"].AsInt();
    reward.hasCollected = message["hasCollected"].AsBool();
    reward.league = LeagueTypeOfText(message["league"].AsString());
    reward.division = message["division"].AsString();
    reward.promotionSeries = MessageToPromotionSeries(message["promotionSeries"]);
    reward.reward = CurrencyOf(message["reward"]);
    if (const JsonValue collected = message["collectedReward"]; collected.IsObject()) {
        reward.collectedReward = CurrencyOf(collected);
    }
    return reward;
}

PromotionSeries MessagesAdapter::MessageToPromotionSeries(const JsonValue& message) {
    PromotionSeries series;
    series.type = static_cast<PromotionSeries::SeriesType>(message["type"].AsInt());
    series.isActive = message["isActive"].AsBool();
    series.hasWon = message["hasWon"].AsBool();
    series.numberOfPlayedMatches = message["numberOfPlayedMatches"].AsInt();
    for (const JsonValue& result : message["matchResults"].Items()) {
        series.matchResults.push_back(static_cast<PromotionSeries::MatchResult>(result.AsInt()));
    }
    return series;
}

UnlockableFeature MessagesAdapter::MessageToUnlockedFeature(const JsonValue& message) {
    UnlockableFeature feature;
    feature.rewardId = message["rewardId"].AsString();
    feature.pointsToUnlock = message["pointsToUnlock"].AsInt();
    feature.hasCollected = message["hasCollected"].AsBool();
    feature.featureType = static_cast<UnlockableFeature::FeatureType>(message["featureType"].AsInt());
    return feature;
}

}  // namespace karvex::pvp
