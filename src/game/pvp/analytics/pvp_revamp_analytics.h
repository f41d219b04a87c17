#pragma once

#include <string>

#include "base/enum.h"
#include "framework/analytics/analytics_sender.h"

namespace karvex::pvp {

struct LeagueReward;
struct UnlockableFeature;
class PvpViewState;

/// What the hub and its tabs report of a visit. One interaction ties a visit's events together; its id also goes to
/// the server with the visit's start.
class IPvpAnalytics {
public:
    virtual ~IPvpAnalytics() = default;

    virtual std::string InteractionId() const = 0;
    /// A fresh id for the events that follow.
    virtual void StartInteraction() = 0;
    virtual void LogPvpScreenShow() = 0;
    virtual void LogPvpScreenLoaded() = 0;
    virtual void LogPvpScreenExit() = 0;
    virtual void LogPvPTabChange(const std::string& tabFrom, const std::string& tabTo) = 0;
    virtual void LogPvPCollectRewardRequest(const LeagueReward& leagueReward) = 0;
    virtual void LogPvpCollectFeatureRequest(const UnlockableFeature& unlockableFeature) = 0;
};

/// How the PvP hub is used: coming in and leaving, its data in, its tabs, and the requests to collect league rewards
/// and feature unlocks. Every event but the loaded one carries the defence points and the applied decal and pattern,
/// so that they can be told apart by loadout.
class PvpRevampAnalytics : public analytics::AnalyticsSender, public IPvpAnalytics {
public:
    /// The event ids are the names as written, "PvpScreenLoaded" with its small letters among them.
    KARVEX_ENUM(Event, PvPScreenShow, PvpScreenLoaded, PvPScreenExit, PvPTabChange, PvPCollectRewardRequest,
                PvPCollectFeatureRequest);

    static constexpr const char* TabKey = "Tab";
    static constexpr const char* TabFromKey = "TabFrom";
    static constexpr const char* TabToKey = "TabTo";
    static constexpr const char* DefensePointsKey = "DefensePoints";
    static constexpr const char* EquipmentKey = "Equipment";
    static constexpr const char* ValueKey = "Value";
    static constexpr const char* DecalKey = "Decal";
    static constexpr const char* PatternKey = "Pattern";
    static constexpr const char* SoftKey = "Soft";
    static constexpr const char* HardKey = "Hard";
    static constexpr const char* PvpKey = "Pvp";

    /// `pvpViewState`'s current option names the open tab.
    explicit PvpRevampAnalytics(const PvpViewState& pvpViewState) : _pvpViewState(pvpViewState) {}

    std::string InteractionId() const override { return AnalyticsSender::InteractionId(); }
    void StartInteraction() override { AnalyticsSender::StartInteraction(); }
    void LogPvpScreenShow() override;
    void LogPvpScreenLoaded() override;
    void LogPvpScreenExit() override;
    void LogPvPTabChange(const std::string& tabFrom, const std::string& tabTo) override;
    void LogPvPCollectRewardRequest(const LeagueReward& leagueReward) override;
    void LogPvpCollectFeatureRequest(const UnlockableFeature& unlockableFeature) override;
    void Log(Event analyticsEvent, analytics::Parameters parameters);

private:
    /// {"Decal": "...", "Pattern": "..."}, each the applied boost's own JSON text, "{}" without one.
    static std::string EquipmentJson();
    void LogWithLoadout(Event analyticsEvent, analytics::Parameters parameters);
    std::string CurrentTab() const;

    const PvpViewState& _pvpViewState;
};

}  // namespace karvex::pvp
