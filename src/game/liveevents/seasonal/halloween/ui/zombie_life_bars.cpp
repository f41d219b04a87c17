/*
 * Registers the two components, names the pool's required fields for the engine to fill, and
 * builds the presenter. Its constructor body is empty: it moves the pool handle in and keeps the
 * hub's address, so the hub passed in has to outlive the presenter.
 */
#include "game/liveevents/seasonal/halloween/ui/zombie_life_bars.h"

#include "game/liveevents/seasonal/halloween/match/hub.h"

namespace karvex::liveevents::halloween {

KARVEX_COMPONENT(ZombieLifeBarView);
KARVEX_COMPONENT(ZombieLifeBarPool);

void ZombieLifeBarPool::Describe(Fields& fields) {
    Component::Describe(fields);
    fields.Required("zombieLifeBarViewTemplate", _zombieLifeBarViewTemplate);
    fields.Required("zombieLifeBarParentTransform", _zombieLifeBarParentTransform);
}

ZombieLifeBarPresenter::ZombieLifeBarPresenter(shooting::CameraMovement* camera,
                                               Ref<ZombieLifeBarPool> zombieLifeBarPool,
                                               HalloweenLiveEventHub& halloweenLiveEventHub)
    : _camera(camera),
      _zombieLifeBarPool(std::move(zombieLifeBarPool)),
      _halloweenLiveEventHub(&halloweenLiveEventHub) {}

}  // namespace karvex::liveevents::halloween
