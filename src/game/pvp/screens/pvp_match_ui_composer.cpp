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

liveevents::headhunters::HeadHuntersLiveEventService* HeadHuntersService() {
    return App::IsValid() ? &App::ServicesProvider().GetHeadHuntersLiveEventService() : nullptr;
}

}  // namespace

PvpMatchUiComposer::PvpMatchUiComposer() = default;

PvpMatchUiComposer::~PvpMatchUiComposer() {
    OnDisposeFeature();
}

void PvpMatchUiComposer::CreateLiveEventsHUD(Transform& hudRoot, PvpMatchEventHub& hub) {
    using liveevents::headhunters::HeadHuntersLiveEventService;
    if (_headHunters) return;
    const HeadHuntersLiveEventService* service = HeadHuntersService();
    if (!service || !service->IsAnyEventActive()) return;
    const Ref<SceneObject> hudTemplate =
        liveevents::LiveEventsHUDProvider::GetArenaLiveEventHUD(HeadHuntersLiveEventService::headHunterEventKey);
    if (!hudTemplate) return;
    const Ref<SceneObject> element = Instantiate(hudTemplate, hudRoot);
    const Ref<liveevents::headhunters::HeadHuntersPointsView> view =
        element ? element->GetComponent<liveevents::headhunters::HeadHuntersPointsView>() : nullptr;
    _headHuntersElement = element;
    if (!view) return;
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
    const auto* service = HeadHuntersService();
    return service && service->IsAnyEventActive();
}

std::string RespawnScreenPresenter::GetAdditionalInfo() {
    const auto* service = HeadHuntersService();
    const liveevents::LiveEvent* event = service ? service->GetFirstAvailableEvent() : nullptr;
    if (!event) return {};
    return ToUpper(liveevents::LiveEventsLocalization::Get(event->localizationKey, "HeadHuntersKeepMultiplier"));
}

}  // namespace karvex::pvp
