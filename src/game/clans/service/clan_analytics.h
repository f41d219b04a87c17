#pragma once

#include <functional>
#include <string>
#include <vector>

#include "game/clans/model/clan_records.h"

namespace catalog::clan {
class ClanInfo;
}

namespace karvex::clans {

/// The clan events of the analytics catalogue and the player's clan as user properties.
struct ClanAnalytics {
    /// The clan, its members' ids and the means and medians of their figures. It fills the event's own snapshot:
    /// a copy would send the two maps in no particular order rather than in the order they are listed.
    static void GetAnalyticsData(const ClanInfoFull& clan, catalog::clan::ClanInfo& info);
    static void JoinClan(const ClanInfoFull& clan);
    /// Without a snapshot when no clan is given.
    static void LeaveClan(const ClanInfoFull* clan);
    static void Invite(const std::string& playerIdInvited, const ClanInfoFull* clan);
    /// "clan_id", "clan_name" and "clan_rank".
    static void SetClanInfo(const std::string& clanId, const std::string& clanName, int clanPvpRank);

    /// Of an even count, the mean of the two middle values; 0 for none.
    static double Median(std::vector<double> values);
    template <class Item>
    static double Median(const std::vector<Item>& items, const std::function<double(const Item&)>& doubleValueFunc) {
        std::vector<double> values;
        values.reserve(items.size());
        for (const auto& item : items) values.push_back(doubleValueFunc(item));
        return Median(std::move(values));
    }
};

}  // namespace karvex::clans
