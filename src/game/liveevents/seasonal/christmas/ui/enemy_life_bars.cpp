#include "game/liveevents/seasonal/christmas/ui/enemy_life_bars.h"

#include "game/liveevents/seasonal/christmas/match/hub.h"

namespace karvex::liveevents::christmas {

KARVEX_COMPONENT(EnemyLifeBarView);
KARVEX_COMPONENT(EnemyLifeBarPool);

void EnemyLifeBarPool::Describe(Fields& fields) {
    Component::Describe(fields);
    DescribeFields(fields, "enemyLifeBarViewTemplate", "enemyLifeBarParentTransform");
}

EnemyLifeBarPresenter::EnemyLifeBarPresenter(shooting::CameraMovement* camera, Ref<EnemyLifeBarPool> enemyLifeBarPool,
                                             ChristmasLiveEventHub& christmasLiveEventHub)
    : Base(camera, std::move(enemyLifeBarPool), christmasLiveEventHub) {}

}  // namespace karvex::liveevents::christmas
