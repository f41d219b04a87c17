/*
 * Turns a clan into analytics events and user properties. The event methods build a message, let
 * GetAnalyticsData fill the snapshot inside it, and log it; SetClanInfo bypasses messages and sets
 * properties directly. The figures come from one table that pairs two keys with a function reading
 * the number from a member, so a new statistic needs only a new row there.
 */
#include "game/clans/service/clan_analytics.h"

#include <algorithm>
#include <numeric>

#include "base/strings.h"
#include "framework/analytics/catalog/clan/clan_recruitment.pb.h"
#include "framework/analytics/catalog_maps.h"
#include "game/analytics/analytics.h"

namespace karvex::clans {
namespace {

using Figure = std::function<double(const ClanPlayerData&)>;

struct Statistic {
    const char* meanKey;
    const char* medianKey;
    Figure value;
};

// Built on the first call and shared afterwards. The row order is also the order in which the
// entries are added to the snapshot.
const std::vector<Statistic>& Statistics() {
    static const std::vector<Statistic> statistics = {
        {"mean.gear_rating", "median.gear_rating",
         [](const ClanPlayerData& member) { return static_cast<double>(member.GearRating); }},
        {"mean.weapon_damage", "median.weapon_damage",
         [](const ClanPlayerData& member) { return static_cast<double>(member.WeaponDamage); }},
        {"mean.level", "median.level", [](const ClanPlayerData& member) { return static_cast<double>(member.Level); }},
        {"mean.mmr", "median.mmr", [](const ClanPlayerData& member) { return member.Mu; }},
        {"mean.last_war_score", "median.last_war_score",
         [](const ClanPlayerData& member) { return static_cast<double>(member.clanWarScore); }},
        {"mean.blue_skulls", "median.blue_skulls",
         [](const ClanPlayerData& member) { return static_cast<double>(member.clanWarScore); }},
        {"mean.red_skulls", "median.red_skulls",
         [](const ClanPlayerData& member) { return static_cast<double>(member.ZivazAruScore()); }},
    };
    return statistics;
}

}  // namespace

// Takes its own copy because it sorts it. With 5, 1, 9 the middle index is 1 and the result 5;
// with 4, 1, 3, 2 it is 2, so the result is (2 + 3) / 2 = 2.5.
double ClanAnalytics::Median(std::vector<double> values) {
    if (values.empty()) return 0;
    std::stable_sort(values.begin(), values.end());
    const std::size_t middle = values.size() / 2;
    return values.size() % 2 == 1 ? values[middle] : (values[middle - 1] + values[middle]) / 2;
}

void ClanAnalytics::GetAnalyticsData(const ClanInfoFull& clan, catalog::clan::ClanInfo& info) {
    using catalog::clan::ClanInfo;
    // The owner is held apart from Members and goes in first. The list therefore has at least one
    // entry, which keeps the division for the means below from being by zero, and the owner counts
    // in every figure.
    std::vector<ClanPlayerData> members{clan.Owner};
    members.insert(members.end(), clan.Members.begin(), clan.Members.end());
    info.set_id(clan.ClanId);
    info.set_name(clan.Name());
    std::vector<std::string> ids;
    for (const auto& member : members) ids.push_back(member.publicId);
    analytics::SetMapEntry(info, ClanInfo::kMetadataFieldNumber, "country", clan.CountryCode);
    analytics::SetMapEntry(info, ClanInfo::kMetadataFieldNumber, "number_of_members", std::to_string(members.size()));
    analytics::SetMapEntry(info, ClanInfo::kMetadataFieldNumber, "members_public_ids", Join(ids, ","));
    analytics::SetMapEntry(info, ClanInfo::kMetadataFieldNumber, "number_of_active_members",
                           std::to_string(clan.ActiveMembersNum));
    for (const auto& statistic : Statistics()) {
        double sum = 0;
        for (const auto& member : members) sum += statistic.value(member);
        analytics::SetMapEntry(info, ClanInfo::kClanStatisticsFieldNumber, statistic.meanKey,
                               sum / static_cast<double>(members.size()));
    }
    // A second pass, so that all the means precede all the medians; merging the loops would
    // interleave them.
    for (const auto& statistic : Statistics()) {
        analytics::SetMapEntry(info, ClanInfo::kClanStatisticsFieldNumber, statistic.medianKey,
                               Median(members, statistic.value));
    }
}

void ClanAnalytics::JoinClan(const ClanInfoFull& clan) {
    catalog::clan::JoinClan message;
    GetAnalyticsData(clan, *message.mutable_clan_info());
    analytics::Analytics::ToolsAnalytics().LogEvent(message, false);
}

void ClanAnalytics::LeaveClan(const ClanInfoFull* clan) {
    catalog::clan::LeaveClan message;
    // Asking for the mutable snapshot creates it in the message, so the call stays behind the
    // test: with no clan the field remains unset rather than present and empty.
    if (clan) GetAnalyticsData(*clan, *message.mutable_clan_info());
    analytics::Analytics::ToolsAnalytics().LogEvent(message, false);
}

void ClanAnalytics::Invite(const std::string& playerIdInvited, const ClanInfoFull* clan) {
    catalog::clan::Invite message;
    // Before the player's own clan details have come there is no snapshot to give: the invitation is sent without one.
    if (clan) GetAnalyticsData(*clan, *message.mutable_clan_info());
    message.set_player_id_invited(playerIdInvited);
    analytics::Analytics::ToolsAnalytics().LogEvent(message, false);
}

void ClanAnalytics::SetClanInfo(const std::string& clanId, const std::string& clanName, int clanPvpRank) {
    analytics::Analytics::ToolsAnalytics().SetUserProperties(
        {{"clan_id", clanId}, {"clan_name", clanName}, {"clan_rank", clanPvpRank}});
}

}  // namespace karvex::clans
