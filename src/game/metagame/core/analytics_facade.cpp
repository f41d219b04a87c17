/*
 * Defines the static holder of the metagame analytics and the accessor that hands out a reference
 * to it.
 */
#include "engine/scene/global.h"
#include "game/analytics/analytics.h"
#include "game/metagame/core/metagame_analytics.h"

namespace karvex::analytics {

Global<metagame::MetagameAnalytics> Analytics::_metagameAnalytics;

metagame::MetagameAnalytics& Analytics::MetagameAnalytics() {
    return *_metagameAnalytics;
}

}  // namespace karvex::analytics
