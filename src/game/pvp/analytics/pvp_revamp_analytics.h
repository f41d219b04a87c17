#pragma once

#include <functional>
#include <string>

#include "base/enum.h"
#include "framework/analytics/analytics_sender.h"

namespace karvex::pvp {

struct LeagueReward;
struct UnlockableFeature;

/// How the PvP hub is used: coming in and leaving, its data in, its tabs, and the requests to collect league rewards
/// and feature unlocks. Every event but the loaded one carries the defence points and the applied decal and pattern.
class PvpRevampAnalytics : public analytics::AnalyticsSender {
public:
    KARVEX_ENUM(Event, PvPScreenShow, PvpScreenLoaded, PvPScreenExit, PvPTabChange, PvPCollectRewardRequest,
                PvPCollectFeatureRequest);

    /// The tab that the events of the screen name.
    std::function<std::string()> CurrentTab;

    void LogPvpScreenShow();
    void LogPvpScreenLoaded();
    void LogPvpScreenExit();
    void LogPvPTabChange(const std::string& tabFrom, const std::string& tabTo);
    void LogPvPCollectRewardRequest(const LeagueReward& leagueReward);
    void LogPvpCollectFeatureRequest(const UnlockableFeature& unlockableFeature);
    void Log(Event analyticsEvent, analytics::Parameters parameters);

    /// {"Decal": "...", "Pattern": "..."}, each the applied boost's own JSON text, "{}" without one.
    static std::string EquipmentJson();

private:
    void LogWithLoadout(Event analyticsEvent, analytics::Parameters parameters);
};

}  // namespace karvex::pvp
