/*
 * Shows the player's energy, rank and PvP currency and starts an arena search from one button.
 * OnBattle checks energy, then that no search is under way, then takes a loading popup and hands
 * it to a fresh matchmaking handler. The handler's signals lead either to OnMatchReady, which
 * plays the level, or to OnConnectionError, which writes the status line.
 */
#include "game/pvp/screens/arena_test_entry.h"

#include "engine/widgets/controls/button.h"
#include "engine/widgets/label.h"
#include "framework/localization/localization.h"
#include "framework/ui/popups/popup_factory.h"
#include "game/app/app.h"
#include "game/campaign/model/level_data.h"
#include "game/profile/profile.h"
#include "game/pvp/analytics/pvp_analytics.h"
#include "game/pvp/arena/arena_matchmaking_handler.h"
#include "game/pvp/multiplayer_manager.h"
#include "game/pvp/multiplayer_player_data.h"
#include "game/pvp/screens/arena_loading_popup.h"

namespace karvex::pvp {

using localization::Localization;

KARVEX_COMPONENT(ArenaTestEntry);

ArenaTestEntry::ArenaTestEntry() = default;
ArenaTestEntry::~ArenaTestEntry() = default;

void ArenaTestEntry::Describe(Fields& fields) {
    PopupView::Describe(fields);
    fields.Required("_energy", _energy);
    fields.Required("_status", _status);
    fields.Required("_battle", _battle);
    fields.Method("OnBattle", &ArenaTestEntry::OnBattle);
    fields.Method("OnClose", &ArenaTestEntry::OnClose);
}

void ArenaTestEntry::OnStart() {
    PopupView::OnStart();
    _status->SetText("");
}

void ArenaTestEntry::OnUpdate() {
    MultiplayerManager& manager = App::PvpManager();
    _energy->SetText(Localization::Format("ArenaEnergyLine", manager.Energy(), manager.MaxEnergy(), App::User().Rank(),
                                          App::User().PVPCurrency()));
}

void ArenaTestEntry::OnBattle() {
    MultiplayerManager& manager = App::PvpManager();
    const Ref<campaign::LevelData> level = manager.MultiplayerLevelData();
    // Without a level the cost falls back to 1: energy 0 is refused and energy 1 goes on.
    const int cost = level ? level->EnergyCost() : 1;
    if (manager.Energy() < cost) {
        analytics::PvpAnalytics::PvpStartClicked(level.Get(), manager.Player().rankPoints, "OutOfEnergy");
        _status->SetText(Localization::Get("ArenaNoEnergy"));
        return;
    }
    // A handler that is back in Idle counts as finished and is replaced below; in another state
    // the press is ignored, before the click is reported.
    if (_matchmaking && _matchmaking->CurrentState() != ArenaMatchMakingState::Idle) return;
    analytics::PvpAnalytics::PvpStartClicked(level.Get(), manager.Player().rankPoints, "");
    ui::PopupFactory* popups = GetComponentInParent<ui::PopupFactory>().Get();
    // Opened outside a screen, it takes the scene's popup factory; without one it cannot show the search.
    if (!popups) popups = FindObjectOfType<ui::PopupFactory>().Get();
    if (!popups) return;
    _loading = popups->Get<ArenaLoadingPopup>();
    // Dropping this object's earlier subscription keeps one cancel press to one OnCancel call,
    // should the factory hand back a popup used before.
    _loading->OnCancelPressed.UnsubscribeAll(this);
    _loading->OnCancelPressed.Subscribe(this, &ArenaTestEntry::OnCancel);
    _matchmaking = std::make_unique<ArenaMatchMakingHandler>(manager);
    _matchmaking->Init(*_loading);
    // Both results are subscribed before StartMatchmaker, so even an answer given during that call
    // is heard.
    _matchmaking->OnMatchReady.Subscribe(this, &ArenaTestEntry::OnMatchReady);
    _matchmaking->OnConnectionError.Subscribe(this, &ArenaTestEntry::OnConnectionError);
    _status->SetText("");
    _matchmaking->StartMatchmaker();
}

void ArenaTestEntry::OnCancel() {
    analytics::PvpAnalytics::PvpCancelClick("user");
    // Relies on OnBattle having made the handler, which it does before the search starts.
    _matchmaking->CancelMatchmaking();
}

void ArenaTestEntry::OnMatchReady(bool ready) {
    if (!ready) return;
    // The level is asked for again here, not kept from the button press; without one nothing is
    // played.
    const Ref<campaign::LevelData> level = App::PvpManager().MultiplayerLevelData();
    if (level) App::PlayLevel(*level);
}

void ArenaTestEntry::OnConnectionError(const std::string& reason) {
    // The reason serves as a localization key, not as text to show.
    _status->SetText(Localization::Get(reason));
}

}  // namespace karvex::pvp
