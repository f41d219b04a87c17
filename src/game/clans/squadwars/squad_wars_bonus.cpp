/*
 * Two presenters of the war screen that do their work in the constructor: each decides from the
 * state of the war whether its view is active and fills it only then. Neither reads the event
 * again afterwards, so the views' visibility stays as it was set until new presenters are built.
 */
#include "game/clans/squadwars/squad_wars_bonus.h"

#include "engine/scene/scene_object.h"
#include "game/liveevents/model/live_event.h"
#include "game/liveevents/screens/event_bonus.h"
#include "game/liveevents/screens/event_contributions.h"

namespace karvex::clans {

SquadWarsWeaponAndGearBonusPresenter::SquadWarsWeaponAndGearBonusPresenter(
    const Ref<liveevents::EventBonusView>& view,
    liveevents::EventBoostPopupViewController& eventBoostPopupViewController, const liveevents::LiveEvent& liveEvent,
    const core::TagLogger& logger)
    : _view(view), _logger(logger) {
    _eventBonusViewController = std::make_unique<liveevents::EventBonusViewController>(
        _logger, liveEvent, nullptr, _view, eventBoostPopupViewController);
    // The controller is built before this check, so Dismiss has one to call even when the war had
    // ended and Present was not reached.
    if (liveEvent.HasEventEnded()) {
        _view->GetSceneObject().SetActive(false);
        return;
    }
    _view->GetSceneObject().SetActive(true);
    _eventBonusViewController->Present();
}

// Defined here because the header only declares EventBonusViewController, and the unique_ptr needs
// the complete type to delete it.
SquadWarsWeaponAndGearBonusPresenter::~SquadWarsWeaponAndGearBonusPresenter() = default;

void SquadWarsWeaponAndGearBonusPresenter::Dismiss() {
    _eventBonusViewController->Dismiss();
}

bool SquadWarsWeaponAndGearBonusPresenter::IsShown() const {
    return _view->GetSceneObject().ActiveSelf();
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
