#pragma once

#include <memory>
#include <tuple>

#include "base/tracked.h"
#include "game/liveevents/seasonal/halloween/halloween_mode.h"
#include "game/liveevents/seasonal/halloween/halloween_ui_resources.h"
#include "game/liveevents/seasonal/halloween/match/hub.h"
#include "game/liveevents/seasonal/halloween/match/score.h"
#include "game/liveevents/seasonal/hud.h"
#include "game/liveevents/seasonal/status_presenters.h"
#include "game/menus/menus_screen.h"

namespace karvex {
class Label;
}

namespace karvex::campaign {
class SpotManager;
}

namespace karvex::liveevents::halloween {

class DamageFade;
class HalloweenLiveEventHUDView;
class HalloweenLiveEventHUDwidgetView;
class HeadshotStreakCounter;
class HordeAlertView;
class MatchTimerView;
class PlayerHealthBarView;
class PlayerScoreCounter;
class StreakView;

// The presenters of the player's health, the damage flash and the timer, this mode's copies.
using PlayerLifeBarPresenter = seasonal::PlayerLifeBarPresenter<HalloweenLiveEventHub>;
using PlayerTookDamagePresenter = seasonal::PlayerTookDamagePresenter<HalloweenLiveEventHub>;
using MatchTimerPresenter = seasonal::MatchTimerPresenter<HalloweenLiveEventHub>;

/// The score line, unless the configuration hides it.
class PlayerScorePresenter : public Tracked {
public:
    PlayerScorePresenter(Ref<Label> scoreLabel, PlayerScoreCounter& playerScoreCounter, MatchHudConfig matchHudConfig,
                         Ref<SceneObject> playerScoreContainer);
    void Start();
    void Dispose();
    void UpdateScoreLabel(int score);
    void OnScoreCounterChanged(const PlayerScoreCounter::ScoreChangedInfo& info);

private:
    Ref<Label> _scoreLabel;
    PlayerScoreCounter& _playerScoreCounter;
    MatchHudConfig _matchHudConfig;
    Ref<SceneObject> _playerScoreContainer;
};

/// The headshot streak's multiplier and its bars towards the next tier.
class HeadshotKillStreakPresenter : public Tracked {
public:
    static constexpr std::string_view keyTitle = "LiveEventHalloweenHeadshotKillStreak";

    HeadshotKillStreakPresenter(Ref<StreakView> view, HeadshotStreakCounter& counter);
    void Start();
    void Dispose();
    void UpdateHeadshotKillStreakView(float streakMultiplier, int nextStreakKills, int currentStreakKills);
    /// The mode's title in upper case.
    void UpdateHeadshotKillStreakViewTitle();
    void OnHeadshotKillStreakIncrease(const HeadshotStreakCounter::StreakInfo& info);
    void OnHeadshotKillStreakLost(const HeadshotStreakCounter::StreakInfo& info);

protected:
    /// The Christmas copy, which is this class with its own title key.
    HeadshotKillStreakPresenter(Ref<StreakView> view, HeadshotStreakCounter& counter, std::string_view titleKey);

private:
    Ref<StreakView> _headshotKillStreakView;
    HeadshotStreakCounter& _headshotStreakCounter;
    /// The copy's `keyTitle`.
    std::string_view _titleKey;
};

/// The alert of a horde.
class HordeAlertPresenter : public seasonal::SeasonalWaveAlertPresenter<HordeAlertPresenter, HalloweenLiveEventHub> {
public:
    static constexpr std::string_view keyTitle = "LiveEventHalloweenHordeAlert";

    using SeasonalWaveAlertPresenter::SeasonalWaveAlertPresenter;
    void OnHordeWillSpawn(const HordeSpawnConfig& /*config*/) { UpdateHordeAlertView(); }

    static constexpr auto waveWillSpawn = &HalloweenLiveEventHub::HordeWillSpawn;
    static constexpr auto onWaveWillSpawn = &HordeAlertPresenter::OnHordeWillSpawn;
};

/// Shows the two views of the HUD for as long as it runs.
class HalloweenHUDPresenter {
public:
    HalloweenHUDPresenter(Ref<HalloweenLiveEventHUDView> hudView, Ref<HalloweenLiveEventHUDwidgetView> widgetView)
        : _halloweenLiveEventHudView(std::move(hudView)), _halloweenLiveEventHudwidgetView(std::move(widgetView)) {}
    void Start();
    /// Hides each view that is still there.
    void Dispose();

private:
    Ref<HalloweenLiveEventHUDView> _halloweenLiveEventHudView;
    Ref<HalloweenLiveEventHUDwidgetView> _halloweenLiveEventHudwidgetView;
};

/// The player's spot: never shown in this mode. The spot manager and the configuration are held, not read.
class PlayerSpotPresenter {
public:
    PlayerSpotPresenter(Ref<Label> label, Ref<SceneObject> container, Ref<campaign::SpotManager> playerSpotManager,
                        MatchHudConfig matchHudConfig)
        : _playerSpotLabel(std::move(label)),
          _playerSpotContainer(std::move(container)),
          _playerSpotManager(std::move(playerSpotManager)),
          _matchHudConfig(matchHudConfig) {}
    void Start() { UpdatePlayerSpotUi(); }
    void Dispose() {}
    void UpdatePlayerSpotUi();

private:
    Ref<Label> _playerSpotLabel;
    Ref<SceneObject> _playerSpotContainer;
    Ref<campaign::SpotManager> _playerSpotManager;
    MatchHudConfig _matchHudConfig;
};

/// Builds the match HUD: one presenter per widget over the mode's hub.
class HalloweenLiveEventHUDComposer final : public seasonal::SeasonalLiveEventHUDComposer<HalloweenMode> {
public:
    HalloweenLiveEventHUDComposer(ui::WindowFactory& windowFactory, HalloweenLiveEventHub& eventHub);
    ~HalloweenLiveEventHUDComposer() override;

private:
    friend SeasonalLiveEventHUDComposer;
    /// The presenters in the order in which they are made, started and disposed.
    auto Presenters() {
        return std::tie(_playerLifeBarPresenter, _playerTookDamagePresenter, _matchTimerPresenter,
                        _playerScorePresenter, _headshotKillStreakPresenter, _hordeAlertPresenter, _hudPresenter,
                        _playerSpotPresenter);
    }

    std::unique_ptr<PlayerLifeBarPresenter> _playerLifeBarPresenter;
    std::unique_ptr<PlayerTookDamagePresenter> _playerTookDamagePresenter;
    std::unique_ptr<MatchTimerPresenter> _matchTimerPresenter;
    std::unique_ptr<PlayerScorePresenter> _playerScorePresenter;
    std::unique_ptr<PlayerSpotPresenter> _playerSpotPresenter;
    std::unique_ptr<HeadshotKillStreakPresenter> _headshotKillStreakPresenter;
    std::unique_ptr<HordeAlertPresenter> _hordeAlertPresenter;
    std::unique_ptr<HalloweenHUDPresenter> _hudPresenter;
};

/// The match's HUD screen, above the level's HUD, with the pause hidden; the end of the match leads to its end
/// screen.
class HalloweenLiveEventHUDScreenViewController final
    : public seasonal::SeasonalLiveEventHUDScreenViewController<HalloweenMode> {
public:
    explicit HalloweenLiveEventHUDScreenViewController(const ui::ScreenViewControllerInput& input);
    ~HalloweenLiveEventHUDScreenViewController() override;

private:
    friend SeasonalLiveEventHUDScreenViewController;
    std::shared_ptr<HalloweenLiveEventHUDComposer>& HudComposer() { return _halloweenHudComposer; }

    /// None for an input without a window repository, which has no views to compose.
    std::shared_ptr<HalloweenLiveEventHUDComposer> _halloweenHudComposer;
};

}  // namespace karvex::liveevents::halloween
