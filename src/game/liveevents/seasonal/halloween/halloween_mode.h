#pragma once

#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "base/ref.h"
#include "game/liveevents/seasonal/halloween/match/config.h"
#include "game/menus/menus_screen.h"

namespace karvex {
class SceneObject;
}

namespace karvex::liveevents::halloween {

class HalloweenEventProxyHandler;
class HalloweenHUDPresenter;
class HalloweenLiveEventEndMatchComposer;
class HalloweenLiveEventEndMatchPresenter;
class HalloweenLiveEventHUDComposer;
class HalloweenLiveEventHUDScreenViewController;
class HalloweenLiveEventHUDView;
class HalloweenLiveEventHUDwidgetView;
class HalloweenLiveEventHub;
class HalloweenLiveEventLevelController;
class HalloweenLiveEventMatchFinish;
class HalloweenLiveEventMatchFinishPopup;
class HalloweenLiveEventService;
class HalloweenLiveEventUIResourceProvider;
class HordeAlertPresenter;
class LiveEventKeepStreakPopupView;
class PlayerScorePresenter;
class PlayerSpotPresenter;
class HeadshotKillStreakPresenter;
struct MatchResultData;

/// What the shared seasonal screens need to know of the Halloween mode: its records, views and texts, and the few
/// steps of its own.
struct HalloweenMode {
    using Data = HalloweenLiveEventData;
    using ProxyHandler = HalloweenEventProxyHandler;
    using Payload = HalloweenLiveEventGameplayConfigPayload;
    using ConfigParse = HalloweenConfigParse;
    using StaticData = HalloweenLiveEventGameplayStaticData;
    using UIResources = HalloweenLiveEventUIResourceProvider;
    using Hub = HalloweenLiveEventHub;
    using Level = HalloweenLiveEventLevelController;
    using MatchFinish = HalloweenLiveEventMatchFinish;
    using Result = MatchResultData;
    using HUDView = HalloweenLiveEventHUDView;
    using WidgetView = HalloweenLiveEventHUDwidgetView;
    using PlayerScorePresenter = halloween::PlayerScorePresenter;
    using PlayerSpotPresenter = halloween::PlayerSpotPresenter;
    using HeadshotKillStreakPresenter = halloween::HeadshotKillStreakPresenter;
    using WaveAlertPresenter = HordeAlertPresenter;
    using HUDPresenter = HalloweenHUDPresenter;
    using HUDComposer = HalloweenLiveEventHUDComposer;
    using HUDScreenViewController = HalloweenLiveEventHUDScreenViewController;
    using EndMatchPresenter = HalloweenLiveEventEndMatchPresenter;
    using EndMatchComposer = HalloweenLiveEventEndMatchComposer;
    using MatchFinishPopup = HalloweenLiveEventMatchFinishPopup;
    using KeepStreakPopupView = LiveEventKeepStreakPopupView;

    static constexpr std::string_view levelDataName = "HalloweenLiveEventLevelData";
    static constexpr std::string_view logTag = "halloween";
    static constexpr std::string_view modeName = "Halloween";
    static constexpr std::string_view keyDontLoseWinStreak = "LiveEventHalloweenDontLoseWinStreak";
    static constexpr std::string_view keyKeepIt = "LiveEventHalloweenKeepIt";
    static constexpr menus::MenusScreen hudScreen = menus::MenusScreen::HalloweenLiveEventHUD;
    static constexpr menus::MenusScreen endMatchScreen = menus::MenusScreen::HalloweenLiveEventEndMatch;
    /// The offer to keep a lost streak comes with the end screen.
    static constexpr bool offerAfterServerPoints = false;
    /// A bought streak is logged once the player confirms it.
    static constexpr bool logKeptStreakOnAnswer = false;

    static HalloweenLiveEventService& GetService();
    /// With "fetchGameplayConfigData".
    static void RequestMatch(ProxyHandler& handler,
                             std::function<void(const std::string&, const std::shared_ptr<Payload>&)> callback);
    static Ref<Level> CurrentLevel();
    /// The template of the offer to keep a lost streak, under this mode's name for its getter.
    static const Ref<SceneObject>& KeepStreakPopupTemplate(const UIResources& resources);
    static std::unique_ptr<PlayerScorePresenter> MakePlayerScorePresenter(Level& level,
                                                                          HalloweenLiveEventHUDView& view);
    static std::unique_ptr<PlayerSpotPresenter> MakePlayerSpotPresenter(Level& level, HalloweenLiveEventHUDView& view);
    /// The match is reported again, with the streak kept.
    static void OnWinStreakKept(EndMatchPresenter& presenter);
};

}  // namespace karvex::liveevents::halloween
