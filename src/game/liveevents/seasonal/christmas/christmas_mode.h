/*
 * Binds the shared seasonal templates to one mode at compile time: a template takes this struct as
 * its argument and reaches the mode's types through the aliases, its texts through the constants
 * and its own steps through the static functions. The struct holds no data, so no instance is
 * needed and calls share nothing through it. Most aliased classes are merely declared here, while
 * the configuration types come complete from match/config.h. The function bodies are spread out:
 * GetService and RequestMatch sit with the presentation, KeepStreakPopupTemplate with the
 * interface resources.
 */
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "base/ref.h"
#include "game/liveevents/seasonal/christmas/match/config.h"
#include "game/menus/menus_screen.h"

namespace karvex::liveevents::halloween {
// The two presenter factories below take the Halloween view type, not ChristmasLiveEventHUDView.
// They take it by reference, so this declaration is enough here.
class HalloweenLiveEventHUDView;
}

namespace karvex {
class SceneObject;
}

namespace karvex::liveevents::christmas {

// Aliases and references work with incomplete types, which keeps the heavy headers out of this
// one. A source that uses a class's members, or receives a unique_ptr to a presenter and so may
// delete it, must include the defining header itself.
class ChristmasHUDPresenter;
class ChristmasLiveEventProxyHandler;
class ChristmasLiveEventEndMatchComposer;
class ChristmasLiveEventEndMatchPresenter;
class ChristmasLiveEventHUDComposer;
class ChristmasLiveEventHUDScreenViewController;
class ChristmasLiveEventHUDView;
class ChristmasLiveEventHUDwidgetView;
class ChristmasLiveEventHub;
class ChristmasLiveEventLevelController;
class ChristmasLiveEventMatchFinish;
class ChristmasLiveEventMatchFinishPopup;
class ChristmasLiveEventService;
class ChristmasLiveEventUIResourceProvider;
class ChristmasLiveEventKeepStreakPopupView;
class GangAlertPresenter;
class HeadshotKillStreakPresenter;
class PlayerScorePresenter;
class PlayerSpotPresenter;
struct ChristmasLiveEventData;
struct MatchResultData;

/// What the shared seasonal screens need to know of the Christmas mode: its records, views and texts, and the few
/// steps of its own.
struct ChristmasMode {
    using Data = ChristmasLiveEventData;
    using ProxyHandler = ChristmasLiveEventProxyHandler;
    using Payload = ChristmasLiveEventGameplayConfigPayload;
    using ConfigParse = ChristmasConfigParse;
    using StaticData = ChristmasLiveEventGameplayStaticData;
    using UIResources = ChristmasLiveEventUIResourceProvider;
    using Hub = ChristmasLiveEventHub;
    using Level = ChristmasLiveEventLevelController;
    using MatchFinish = ChristmasLiveEventMatchFinish;
    using Result = MatchResultData;
    using HUDView = ChristmasLiveEventHUDView;
    using WidgetView = ChristmasLiveEventHUDwidgetView;
    using PlayerScorePresenter = christmas::PlayerScorePresenter;
    using PlayerSpotPresenter = christmas::PlayerSpotPresenter;
    using HeadshotKillStreakPresenter = christmas::HeadshotKillStreakPresenter;
    using WaveAlertPresenter = GangAlertPresenter;
    using HUDPresenter = ChristmasHUDPresenter;
    using HUDComposer = ChristmasLiveEventHUDComposer;
    using HUDScreenViewController = ChristmasLiveEventHUDScreenViewController;
    using EndMatchPresenter = ChristmasLiveEventEndMatchPresenter;
    using EndMatchComposer = ChristmasLiveEventEndMatchComposer;
    using MatchFinishPopup = ChristmasLiveEventMatchFinishPopup;
    using KeepStreakPopupView = ChristmasLiveEventKeepStreakPopupView;

    // ChristmasLiveEventUIResourceProvider spells the same name again to find the scene bundle to
    // download. Change both together, or the downloaded bundle and the loaded level can differ.
    static constexpr std::string_view levelDataName = "ChristmasLiveEventLevelData";
    static constexpr std::string_view logTag = "christmas";
    static constexpr std::string_view modeName = "Christmas";
    static constexpr std::string_view keyDontLoseWinStreak = "LiveEventChristmasDontLoseWinStreak";
    static constexpr std::string_view keyKeepIt = "LiveEventChristmasKeepIt";
    static constexpr menus::MenusScreen hudScreen = menus::MenusScreen::ChristmasLiveEventHUD;
    static constexpr menus::MenusScreen endMatchScreen = menus::MenusScreen::ChristmasLiveEventEndMatch;
    /// The offer to keep a lost streak waits for the server's points.
    static constexpr bool offerAfterServerPoints = true;
    /// A bought streak is logged once the server has kept it.
    static constexpr bool logKeptStreakOnAnswer = true;

    // Looked up through the app's service provider on each call, so it needs a running app.
    static ChristmasLiveEventService& GetService();
    /// With "startGameplay", which names the player's rifle.
    static void RequestMatch(ProxyHandler& handler,
                             std::function<void(const std::string&, const std::shared_ptr<Payload>&)> callback);
    static Ref<Level> CurrentLevel();
    /// The template of the offer to keep a lost streak.
    static const Ref<SceneObject>& KeepStreakPopupTemplate(const UIResources& resources);
    // The caller owns the returned presenter; the level and the view stay with their owners.
    static std::unique_ptr<PlayerScorePresenter> MakePlayerScorePresenter(Level& level,
                                                                          halloween::HalloweenLiveEventHUDView& view);
    // Part of the mode's set even though MatchHudConfig::ShowPlayerSpot is false for this mode.
    static std::unique_ptr<PlayerSpotPresenter> MakePlayerSpotPresenter(Level& level,
                                                                        halloween::HalloweenLiveEventHUDView& view);
    /// The popup shows the streak as kept.
    static void OnWinStreakKept(EndMatchPresenter& presenter);
};

}  // namespace karvex::liveevents::christmas
