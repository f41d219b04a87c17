#include "game/clans/squadwars/squad_wars_bonus.h"

#include "engine/scene/scene_object.h"
#include "engine/scene/transform.h"
#include "game/liveevents/hub/hub_resources.h"
#include "game/liveevents/model/live_event.h"
#include "game/liveevents/screens/event_bonus.h"
#include "game/liveevents/screens/event_contributions.h"

namespace karvex::clans {

Ref<liveevents::EventBonusView> EventBonusViewInSlot(Ref<liveevents::EventBonusView>& made,
                                                     const Ref<Transform>& slot) {
    if (made) return made;
    // The panel's template is an asset of the events hub's bundle, which may not be downloaded yet: no panel then.
    const Ref<liveevents::EventsHubResourceProvider> hub = liveevents::EventsHubResourceProvider::Get();
    const Ref<SceneObject> bonusTemplate = hub ? hub->GetEventBonusViewTemplate() : nullptr;
    if (!bonusTemplate) return made;
    const Ref<SceneObject> view = Instantiate(bonusTemplate, slot);
    view->SetActive(true);
    made = view->GetComponent<liveevents::EventBonusView>();
    return made;
}

SquadWarsWeaponAndGearBonusPresenter::SquadWarsWeaponAndGearBonusPresenter(
    const Ref<liveevents::EventBonusView>& view,
    liveevents::EventBoostPopupViewController& eventBoostPopupViewController, const liveevents::LiveEvent& liveEvent,
    const core::TagLogger& logger)
    : _view(view), _logger(logger) {
    // No panel stands in a screen whose slot is missing or before the events hub's content has loaded.
    if (!_view) return;
    _eventBonusViewController = std::make_unique<liveevents::EventBonusViewController>(
        _logger, liveEvent, nullptr, _view, eventBoostPopupViewController);
    if (liveEvent.HasEventEnded()) {
        _view->GetSceneObject().SetActive(false);
        return;
    }
    _view->GetSceneObject().SetActive(true);
    _eventBonusViewController->Present();
}

SquadWarsWeaponAndGearBonusPresenter::~SquadWarsWeaponAndGearBonusPresenter() = default;

void SquadWarsWeaponAndGearBonusPresenter::Dismiss() {
    if (_eventBonusViewController) _eventBonusViewController->Dismiss();
}

bool SquadWarsWeaponAndGearBonusPresenter::IsShown() const {
    return _view && _view->GetSceneObject().ActiveSelf();
}

SquadWarsWarResultLabelPresenter::SquadWarsWarResultLabelPresenter(const Ref<liveevents::WarResultLabelView>& view,
                                                                   bool warFinished, bool warWon,
                                                                   const core::TagLogger& logger)
    : _view(view), _won(warWon), _logger(logger) {
    _view->GetSceneObject().SetActive(warFinished);
    if (warFinished) SetViewInfo();
}

void SquadWarsWarResultLabelPresenter::SetViewInfo() {
    _view->Setup(_won);
}

}  // namespace karvex::clans
