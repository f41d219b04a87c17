#include "game/pvp/screens/pvp_match_ui_composer.h"

#include "base/strings.h"
#include "engine/scene/scene_object.h"
#include "game/app/app.h"
#include "game/liveevents/live_events_localization.h"
#include "game/liveevents/model/live_event.h"
#include "game/liveevents/seasonal/headhunters/headhunters_hud.h"
#include "game/liveevents/seasonal/headhunters/headhunters_service.h"
#include "game/pvp/audio/pvp_audio.h"

namespace karvex::pvp {

namespace {

liveevents::headhunters::HeadHuntersLiveEventService& HeadHuntersService() {
    return App::ServicesProvider().GetHeadHuntersLiveEventService();
}

}  // namespace

PvpMatchUiComposer::PvpMatchUiComposer() = default;

PvpMatchUiComposer::~PvpMatchUiComposer() {
    OnDisposeFeature();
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
