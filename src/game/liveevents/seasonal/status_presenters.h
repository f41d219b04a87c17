#pragma once

#include <string>

#include "base/ref.h"
#include "base/tracked.h"
#include "game/liveevents/seasonal/halloween/match/player_status.h"
#include "game/liveevents/seasonal/halloween/match/timer.h"

namespace karvex {
class SceneObject;
}

namespace karvex::liveevents::halloween {
class DamageFade;
class MatchTimerView;
class PlayerHealthBarView;
}  // namespace karvex::liveevents::halloween

namespace karvex::liveevents::seasonal {

// The presenters of the player's health, the damage flash and the match timer, one copy for each mode: `Hub` is the
// mode's match hub (`HalloweenLiveEventHub`, `ChristmasLiveEventHub`), the one thing in which the copies differ. Each
// mode names its copy with the presenter's own name.

/// The player's health on the bar, with its text.
template <class Hub>
class PlayerLifeBarPresenter : public Tracked {
public:
    using PlayerStatus = halloween::PlayerStatus;

    PlayerLifeBarPresenter(PlayerStatus& playerStatus, Ref<halloween::PlayerHealthBarView> playerHealthBarView,
                           Hub& hub);
    void Start();
    void Dispose();
    static std::string GetHealthBarText(int maxHealth, int currentHealth);
    void ConfigurePlayerHealthBar(PlayerStatus& status);
    void UpdatePlayerHealthBar(int maxHealth, int currentHealth);
    void OnPlayerStatusConfigured(PlayerStatus& status);
    void OnPlayerStatusHealthChanged(PlayerStatus& status, const PlayerStatus::HealthChangedInfo& info);

private:
    // The HUD's bar, gone with the match's scene, which a late change of health may outlive.
    Ref<halloween::PlayerHealthBarView> _playerHealthBarView;
    /// The mode's hub, under the one name that both modes' copies give it.
    Hub& _halloweenLiveEventHub;
    Ref<PlayerStatus> _playerStatus;
};

/// The red flash on each hit the player survives, and the blood over the screen at death.
template <class Hub>
class PlayerTookDamagePresenter : public Tracked {
public:
    using PlayerStatus = halloween::PlayerStatus;

    PlayerTookDamagePresenter(Ref<halloween::DamageFade> damageFade, Ref<SceneObject> bloodyScreenObject, Hub& hub);
    void Start();
    void Dispose();
    /// On a hit that the player survives.
    void ShowDamageFade(const PlayerStatus::HealthChangedInfo& info);
    /// At death; nothing takes it away during the match.
    void ShowBloodyScreen(const PlayerStatus::HealthChangedInfo& info);
    void OnPlayerStatusHealthChanged(PlayerStatus& status, const PlayerStatus::HealthChangedInfo& info);

private:
    Ref<halloween::DamageFade> _damageFade;
    Ref<SceneObject> _bloodyScreenObject;
    Hub& _halloweenLiveEventHub;
};

/// The time left, as a text and a draining bar; hidden once it runs out.
template <class Hub>
class MatchTimerPresenter : public Tracked {
public:
    using MatchTimer = halloween::HalloweenLiveEventMatchTimer;

    MatchTimerPresenter(Ref<halloween::MatchTimerView> matchTimerView, MatchTimer& matchTimer, Hub& hub);
    void Start();
    void Dispose();
    void UpdateMatchTimer(float matchTimeLeft, float matchTimeDuration);
    void OnTimerUpdated(const MatchTimer::TimeUpdatedInfo& info);
    void OnTimerFinished();

private:
    Ref<halloween::MatchTimerView> _matchTimerView;
    Hub& _halloweenLiveEventHub;
};

}  // namespace karvex::liveevents::seasonal
