/*
 * Registers the life bar components and ties the pool's two scene references to their field names;
 * the bars' behaviour comes from the shared seasonal templates.
 */
#include "game/liveevents/seasonal/christmas/ui/enemy_life_bars.h"

#include "game/liveevents/seasonal/christmas/match/hub.h"

namespace karvex::liveevents::christmas {

KARVEX_COMPONENT(EnemyLifeBarView);
KARVEX_COMPONENT(EnemyLifeBarPool);

void EnemyLifeBarPool::Describe(Fields& fields) {
    // The base's fields are described too, since this override replaces the base's version.
    Component::Describe(fields);
    fields.Required("enemyLifeBarViewTemplate", _enemyLifeBarViewTemplate);
    fields.Required("enemyLifeBarParentTransform", _enemyLifeBarParentTransform);
}

EnemyLifeBarPresenter::EnemyLifeBarPresenter(shooting::CameraMovement* camera, Ref<EnemyLifeBarPool> enemyLifeBarPool,
                                             ChristmasLiveEventHub& christmasLiveEventHub)
    : _camera(camera), _enemyLifeBarPool(std::move(enemyLifeBarPool)), _christmasLiveEventHub(&christmasLiveEventHub) {}

}  // namespace karvex::liveevents::christmas
