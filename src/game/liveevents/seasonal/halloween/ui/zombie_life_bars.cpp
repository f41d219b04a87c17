#include "game/liveevents/seasonal/halloween/ui/zombie_life_bars.h"

#include "game/liveevents/seasonal/halloween/match/hub.h"

namespace karvex::liveevents::halloween {

KARVEX_COMPONENT(ZombieLifeBarView);
KARVEX_COMPONENT(ZombieLifeBarPool);

void ZombieLifeBarPool::Describe(Fields& fields) {
    Component::Describe(fields);
    DescribeFields(fields, "zombieLifeBarViewTemplate", "zombieLifeBarParentTransform");
}

ZombieLifeBarPresenter::ZombieLifeBarPresenter(shooting::CameraMovement* camera,
                                               Ref<ZombieLifeBarPool> zombieLifeBarPool,
                                               HalloweenLiveEventHub& halloweenLiveEventHub)
    : EnemyLifeBarPresenter(camera, std::move(zombieLifeBarPool), halloweenLiveEventHub) {}

}  // namespace karvex::liveevents::halloween
