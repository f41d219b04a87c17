#include "game/pvp/screens/pvp_match_ui_composer.h"

#include "base/strings.h"
#include "engine/scene/scene_object.h"
#include "engine/text/markup.h"
#include "framework/localization/localization.h"
#include "framework/localization/localization_support.h"
#include "framework/ui/windows/window_factory.h"
#include "game/app/app.h"
#include "game/level/hud/hud.h"
#include "game/level/screens/game_ui_control.h"
#include "game/level/screens/paused.h"
#include "game/liveevents/live_events_localization.h"
#include "game/liveevents/model/live_event.h"
#include "game/liveevents/seasonal/headhunters/headhunters_hud.h"
#include "game/liveevents/seasonal/headhunters/headhunters_service.h"
#include "game/menus/popups/button_dialog_popup.h"
#include "game/pvp/arena/arena_level_controller.h"
#include "game/pvp/leagues/audio/pvp_audio.h"
#include "game/pvp/screens/arena_screens.h"

namespace karvex::pvp {

namespace {

liveevents::headhunters::HeadHuntersLiveEventService& HeadHuntersService() {
    return App::ServicesProvider().GetHeadHuntersLiveEventService();
}

}  // namespace

PvpMatchUiComposer::PvpMatchUiComposer(Ref<ui::WindowFactory> windowRepository)
    : _windowRepository(std::move(windowRepository)) {}

PvpMatchUiComposer::~PvpMatchUiComposer() {
    OnDisposeFeature();
}

void PvpMatchUiComposer::OnStartFeature() {
    // Only the arena's briefing brings the HUD screen, with its level running.
    _match = ArenaLevelController::ArenaInstance();
    _hud = _windowRepository->GetPreloaded<level::HUD>();
    _panel = _windowRepository->GetPreloaded<ArenaHudPanel>();
    _pauseWindow = _windowRepository->Get<level::MultiplayerPauseScreen>();
    _match->MatchStateChanged.Subscribe(this, &PvpMatchUiComposer::Refresh);
    _match->OnArenaPlayerKill.Subscribe(this, &PvpMatchUiComposer::OnKill);
    _match->OnConnectionError.Subscribe(this, &PvpMatchUiComposer::OnConnectionError);
    _hud->Paused.Subscribe(this, &PvpMatchUiComposer::ShowPauseWindow);
    _panel->InitBulletDrawer(_hud);
    _panel->Refresh(*_match);
    CreateLiveEventsHUD(_panel->GetTransform(), _match->EventHub());
    _panel->SetHudAudio(&CreateHudAudio(_panel->GetTransform()));
}

void PvpMatchUiComposer::ShowPauseWindow() {
    // A second press while the window is up changes nothing.
    const Ref<ArenaLevelController> match = _match;
    if (!match || _pauseWindow->IsShowing()) return;
    // Giving up leaves the match as a lost connection does, and the hub then knows that the player gave up.
    _pauseWindow->OnQuit = [match] {
        if (match) match->OnQuit();
    };
    _pauseWindow->Show();
}

void PvpMatchUiComposer::Refresh() {
    // A message changes the match several times a frame at most, and the panel shows it once.
    _panel->RefreshLater();
}

void PvpMatchUiComposer::OnKill(const IArenaPlayer& killer, const IArenaPlayer& victim, bool headshot) {
    _hud->ShowObjective(
        localization::Localization::Format(headshot ? "ArenaKillFeedHeadshot" : "ArenaKillFeed",
                                           EscapeMarkup(localization::NameForDisplay(killer.NameForCanvas())),
                                           EscapeMarkup(localization::NameForDisplay(victim.NameForCanvas()))));
}

void PvpMatchUiComposer::OnConnectionError(const ConnectionErrorInfo& info) {
    // Told by the running level, whose screens are there from its load on.
    const Ref<menus::ButtonDialogPopup> dialog = _match->ScreenManager()->GetPopup<menus::ButtonDialogPopup>();
    dialog->SetInfo(std::string("ArenaConnectionErrorTitle"), info.ContentKey);
    // However it closes, by a button or by the back key, the match is left once.
    dialog->WillDismiss.Subscribe(dialog.Get(), [dialog, onClose = info.OnClose](ui::WindowView&) {
        dialog->WillDismiss.UnsubscribeAll(dialog.Get());
        if (onClose) onClose();
    });
    dialog->Show();
}

void PvpMatchUiComposer::CreateLiveEventsHUD(Transform& hudRoot, PvpMatchEventHub& hub) {
    using liveevents::headhunters::HeadHuntersLiveEventService;
    // Made once, and only while a head hunters' event runs.
    if (_headHunters || !HeadHuntersService().IsAnyEventActive()) return;
    // The live events' table of match HUDs may have no entry for the event.
    const Ref<SceneObject> hudTemplate =
        liveevents::LiveEventsHUDProvider::GetArenaLiveEventHUD(HeadHuntersLiveEventService::headHunterEventKey);
    if (!hudTemplate) return;
    const Ref<SceneObject> element = Instantiate(hudTemplate, hudRoot);
    const Ref<liveevents::headhunters::HeadHuntersPointsView> view =
        element->GetComponent<liveevents::headhunters::HeadHuntersPointsView>();
    _headHuntersElement = element;
    _headHunters = std::make_unique<liveevents::headhunters::HeadHuntersPointsPresenter>(&hub, view);
}

PvpHudAudioController& PvpMatchUiComposer::CreateHudAudio(Transform& hudRoot) {
    if (!_hudAudio) _hudAudio = std::make_unique<PvpHudAudioController>(hudRoot, "pvpHudAudioContainer");
    return *_hudAudio;
}

void PvpMatchUiComposer::OnDisposeFeature() {
    if (_match) {
        _match->MatchStateChanged.UnsubscribeAll(this);
        _match->OnArenaPlayerKill.UnsubscribeAll(this);
        _match->OnConnectionError.UnsubscribeAll(this);
    }
    _match = nullptr;
    // Disposed as the level's scene goes, the HUD and the panel may be gone already.
    if (_hud) _hud->Paused.UnsubscribeAll(this);
    // The match's end takes the window away with the HUD.
    if (_pauseWindow && _pauseWindow->IsShowing()) _pauseWindow->Close();
    if (_panel) _panel->SetHudAudio(nullptr);
    _hudAudio.reset();
    if (_headHunters) _headHunters->Dispose();
    _headHunters.reset();
    if (_headHuntersElement) Destroy(*_headHuntersElement);
    _headHuntersElement = nullptr;
}

bool RespawnScreenPresenter::HasAdditionalInfo() {
    return HeadHuntersService().IsAnyEventActive();
}

std::string RespawnScreenPresenter::GetAdditionalInfo() {
    // None while no head hunters' event is available.
    const liveevents::LiveEvent* event = HeadHuntersService().GetFirstAvailableEvent();
    if (!event) return {};
    return ToUpper(liveevents::LiveEventsLocalization::Get(event->localizationKey, "HeadHuntersKeepMultiplier"));
}

}  // namespace karvex::pvp
