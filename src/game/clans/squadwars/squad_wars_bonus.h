#pragma once

#include <memory>

#include "base/ref.h"
#include "framework/core/logging/tag_logger.h"

namespace karvex::liveevents {
class EventBonusView;
class EventBonusViewController;
class EventBoostPopupViewController;
class WarResultLabelView;
struct LiveEvent;
}  // namespace karvex::liveevents

namespace karvex::clans {

/// The weapon and gear bonus panel of a squad war; a press opens the boost popup. A war that has ended hides it. The
/// event is read once, when the panel is set up, so the presenter does not keep it.
class SquadWarsWeaponAndGearBonusPresenter {
public:
    SquadWarsWeaponAndGearBonusPresenter(const Ref<liveevents::EventBonusView>& view,
                                         liveevents::EventBoostPopupViewController& eventBoostPopupViewController,
                                         const liveevents::LiveEvent& liveEvent, const core::TagLogger& logger);
    ~SquadWarsWeaponAndGearBonusPresenter();

    void Dismiss();
    bool IsShown() const;

private:
    // The event is read at creation only and not kept: a fetch of the live events replaces the list that holds it
    // while the war screen is up, and a reference kept into the old list would point at nothing. The bonus panel's
    // controller keeps the event by its id.
    Ref<liveevents::EventBonusView> _view;
    core::TagLogger _logger;
    std::unique_ptr<liveevents::EventBonusViewController> _eventBonusViewController;
};

/// Says, once the war has finished, whether the player's squad won it.
class SquadWarsWarResultLabelPresenter {
public:
    SquadWarsWarResultLabelPresenter(const Ref<liveevents::WarResultLabelView>& view, bool warFinished, bool warWon,
                                     const core::TagLogger& logger);

    /// Sets the label up again with the outcome kept.
    void SetViewInfo();

private:
    Ref<liveevents::WarResultLabelView> _view;
    bool _won;
    core::TagLogger _logger;
};

}  // namespace karvex::clans
