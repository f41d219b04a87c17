#pragma once

namespace karvex::liveevents::seasonal {

// The relays that both modes' match hubs keep alike: the player's status, the timer and the match's finish, each
// raised again by the hub's relay of the same name. The opponents and their waves are the mode's own. `Level` is the
// mode's level controller.

template <class Hub, class Level>
void RelayPlayerStatus(Hub& hub, Level& level) {
    auto& status = level.GetPlayerStatus();
    status.Configured.Subscribe(&hub, &Hub::TriggerPlayerStatusConfigured);
    status.HealthChanged.Subscribe(&hub, &Hub::TriggerPlayerStatusHealthChanged);
}

template <class Hub, class Level>
void RelayTimerAndFinish(Hub& hub, Level& level) {
    auto& timer = level.MatchTimer();
    timer.TimerUpdated.Subscribe(&hub, &Hub::TriggerTimerUpdated);
    timer.TimerFinished.Subscribe(&hub, &Hub::TriggerTimerFinished);
    auto& finish = level.MatchFinish();
    finish.MatchFinished.Subscribe(&hub, &Hub::TriggerMatchFinished);
    finish.MatchResultReported.Subscribe(&hub, &Hub::TriggerMatchResultReported);
    finish.MatchResultReceived.Subscribe(&hub, &Hub::TriggerMatchResultReceived);
    finish.MatchResultReceivedError.Subscribe(&hub, &Hub::TriggerMatchResultReceivedError);
}

/// Takes the hub's relays of the player's status off the match, in the order `RelayPlayerStatus` made them.
template <class Hub, class Level>
void DropPlayerStatusRelays(Hub& hub, Level& level) {
    level.GetPlayerStatus().Configured.UnsubscribeAll(&hub);
    level.GetPlayerStatus().HealthChanged.UnsubscribeAll(&hub);
}

/// Takes the hub's relays of the timer and the finish off the match, in the order `RelayTimerAndFinish` made them.
template <class Hub, class Level>
void DropTimerAndFinishRelays(Hub& hub, Level& level) {
    level.MatchTimer().TimerUpdated.UnsubscribeAll(&hub);
    level.MatchTimer().TimerFinished.UnsubscribeAll(&hub);
    level.MatchFinish().MatchFinished.UnsubscribeAll(&hub);
    level.MatchFinish().MatchResultReported.UnsubscribeAll(&hub);
    level.MatchFinish().MatchResultReceived.UnsubscribeAll(&hub);
    level.MatchFinish().MatchResultReceivedError.UnsubscribeAll(&hub);
}

}  // namespace karvex::liveevents::seasonal
