#pragma once

#include <memory>
#include <string_view>

#include "base/tracked.h"
#include "framework/ui/screens/screen_input.h"
#include "framework/ui/screens/screen_view_controller.h"
#include "framework/ui/screens/ui_control.h"
#include "framework/ui/views/composer.h"
#include "game/liveevents/seasonal/christmas/match/hub.h"
#include "game/liveevents/seasonal/halloween/ui/hud.h"

namespace karvex {
class Label;
}

namespace karvex::level {
class HUD;
}

namespace karvex::ui {
class WindowFactory;
}

namespace karvex::liveevents::christmas {

class ChristmasLiveEventHUDView;
class ChristmasLiveEventHUDwidgetView;
class GangAlertView;

/// The health bar, the damage flash, the timer and the headshot streak behave as the Halloween mode's.
using halloween::HeadshotKillStreakPresenter;
using halloween::MatchTimerPresenter;
using halloween::PlayerLifeBarPresenter;
using halloween::PlayerTookDamagePresenter;

/// The score line; the score has fractions, which are not shown.
class PlayerScorePresenter : public Tracked {
public:
    PlayerScorePresenter(Ref<Label> scoreLabel, PlayerScoreCounter& playerScoreCounter,
                         Ref<SceneObject> playerScoreContainer);
    void Start();
    void Dispose();
    void UpdateScoreLabel(float score);
    static std::string ScoreText(float score);

private:
    Ref<Label> _scoreLabel;
    PlayerScoreCounter& _playerScoreCounter;
    Ref<SceneObject> _playerScoreContainer;
};

/// The route the player rides, when the HUD shows it.
class PlayerSpotPresenter {
public:
    PlayerSpotPresenter(Ref<Label> label, Ref<SceneObject> container, int sledgePathIndex)
        : _playerSpotLabel(std::move(label)),
          _playerSpotContainer(std::move(container)),
          _sledgePathIndex(sledgePathIndex) {}
    void Start() { UpdatePlayerSpotUi(); }
    void Dispose() {}
    void UpdatePlayerSpotUi();

private:
    Ref<Label> _playerSpotLabel;
    Ref<SceneObject> _playerSpotContainer;
    int _sledgePathIndex = 0;
};

/// The alert of a gang: shown for 3 s, then faded over 2 s.
class GangAlertPresenter : public Tracked {
public:
    static constexpr float fadeDuration = 2;
    static constexpr float waitTimeForStartFadeOut = 3;
    static constexpr std::string_view keyTitle = "LiveEventChristmasGangAlert";

    GangAlertPresenter(Ref<halloween::HordeAlertView> view, ChristmasLiveEventHub& hub);
    void Start();
    void Dispose();
    void UpdateGangAlertView();

private:
    Ref<halloween::HordeAlertView> _hordeAlertView;
    ChristmasLiveEventHub& _eventHub;
};

/// Shows the two views of the HUD for as long as it runs.
class ChristmasHUDPresenter {
public:
    ChristmasHUDPresenter(Ref<halloween::HalloweenLiveEventHUDView> hudView,
                          Ref<halloween::HalloweenLiveEventHUDwidgetView> widgetView)
        : _christmasLiveEventHudView(std::move(hudView)), _christmasLiveEventHudwidgetView(std::move(widgetView)) {}
    void Start() { Show(true); }
    void Dispose() { Show(false); }

private:
    void Show(bool shown);

    Ref<halloween::HalloweenLiveEventHUDView> _christmasLiveEventHudView;
    Ref<halloween::HalloweenLiveEventHUDwidgetView> _christmasLiveEventHudwidgetView;
};

/// Builds the match HUD: one presenter per widget over the mode's hub.
class ChristmasLiveEventHUDComposer final : public ui::Composer {
public:
    static constexpr std::string_view keyHeadshotStreakTitle = "LiveEventChristmasHeadshotKillStreak";

    ChristmasLiveEventHUDComposer(ui::WindowFactory& windowFactory, ChristmasLiveEventHub& eventHub);
    ~ChristmasLiveEventHUDComposer() override;

    const Ref<halloween::HalloweenLiveEventHUDView>& HudView() const { return _hudView; }

protected:
    void OnStartFeature() override;
    void OnDisposeFeature() override;

private:
    Ref<halloween::HalloweenLiveEventHUDView> _hudView;
    std::unique_ptr<PlayerLifeBarPresenter> _playerLifeBarPresenter;
    std::unique_ptr<PlayerTookDamagePresenter> _playerTookDamagePresenter;
    std::unique_ptr<MatchTimerPresenter> _matchTimerPresenter;
    std::unique_ptr<PlayerScorePresenter> _playerScorePresenter;
    std::unique_ptr<PlayerSpotPresenter> _playerSpotPresenter;
    std::unique_ptr<HeadshotKillStreakPresenter> _headshotKillStreakPresenter;
    std::unique_ptr<GangAlertPresenter> _gangAlertPresenter;
    std::unique_ptr<ChristmasHUDPresenter> _hudPresenter;
};

/// The match's HUD screen, above the level's HUD, with the pause hidden; the end of the match leads to its end
/// screen.
class ChristmasLiveEventHUDScreenViewController : public ui::ScreenViewController, public ui::IBackButtonController {
public:
    explicit ChristmasLiveEventHUDScreenViewController(const ui::ScreenViewControllerInput& input);
    ~ChristmasLiveEventHUDScreenViewController() override;

    void OnPresent() override;
    void OnDismiss() override;
    /// A match cannot be paused.
    bool HasBackButtonControl() const override { return true; }
    void OnGoBackClicked() override {}
    void GoToEndMatchScreen();

private:
    Ref<level::HUD> _deziveHud;
    Ref<ui::ScreenViewPresenter> _viewPresenter;
    Ref<ui::WindowFactory> _windowFactory;
    std::unique_ptr<ChristmasLiveEventHub> _eventHub;
    std::shared_ptr<ChristmasLiveEventHUDComposer> _christmasHudComposer;
};

}  // namespace karvex::liveevents::christmas
