#pragma once

#include <memory>
#include <string>
#include <vector>

#include "base/tracked.h"
#include "engine/content/asset.h"
#include "engine/tween/tween.h"
#include "framework/ui/views/component_view.h"
#include "game/liveevents/seasonal/headhunters/headhunters_service.h"
#include "game/pvp/match/pvp_match_event_hub.h"

namespace karvex {
class Image;
class Label;
class Transform;
}  // namespace karvex

namespace karvex::liveevents {

/// The templates that live events add to the PvP match's HUD, one per event type.
class LiveEventsHUDTable : public Asset {
public:
    static constexpr std::string_view assetName = "LiveEventsHUDTable";

    struct Entry {
        std::string eventType;
        Ref<SceneObject> hudTemplate;

        void Describe(Fields& fields);
    };

    void Describe(Fields& fields) override;

    std::vector<Entry> entries;
};

/// Reads the table from the shipped resources.
class LiveEventsHUDProvider {
public:
    /// The template paired with that event type; null when no pair matches.
    static Ref<SceneObject> GetArenaLiveEventHUD(std::string_view eventType);
};

namespace headhunters {

/// The event points over the match: the points so far, the streak's multiplier and a gauge of it against the
/// highest one, which flashes as it rises.
class HeadHuntersPointsView : public ui::ComponentView {
public:
    static constexpr float GaugeSeconds = 1;
    static constexpr float GlowSeconds = 0.5F;

    void Describe(Fields& fields) override;

    void UpdateHeadshotInformation(int eventPoints, float multiplier, float maxMultiplier);
    void AnimateHeadshotStreak(float ratio);

private:
    Ref<Label> _eventPointsText;
    Ref<Label> _multiplierText;
    Ref<Image> _streakImage;
    Ref<Image> _glowImage;
    float _lastRatio = 0;
    Tween _gauge;
    Tween _glow;
};

/// Feeds one match's shots to its calculator and shows the points; a respawn ends the streak unless it was bought.
class HeadHuntersPointsPresenter : public Tracked {
public:
    HeadHuntersPointsPresenter(pvp::PvpMatchEventHub* pvpMatchEventHub, Ref<HeadHuntersPointsView> view);
    ~HeadHuntersPointsPresenter() override;

    void Dispose();

    void OnLocalPlayerShot(const pvp::ArenaPlayerShotInfo& info);
    void OnPlayerRespawn(const pvp::PvpMatchEventHub::PlayerRespawnInfo& info);
    void OnMatchEnd();
    void OnRespawnBought(int oldAmount, int amount);

private:
    void Subscribe();
    void Refresh();

    /// The match's, which may go before this presenter does, as the level unloads.
    Ref<pvp::PvpMatchEventHub> _pvpMatchEventHub;
    /// The view goes with the match HUD: a shot, respawn or end heard after that has nothing to show on.
    Ref<HeadHuntersPointsView> _view;
    HeadHuntersPointsCalculator _calculator;
    bool _boughtRespawn = false;
    bool _disposed = false;
};

}  // namespace headhunters
}  // namespace karvex::liveevents
