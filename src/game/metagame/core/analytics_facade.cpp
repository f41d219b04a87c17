#include "engine/scene/global.h"
#include "game/analytics/analytics.h"
#include "game/metagame/core/metagame_analytics.h"

namespace karvex::analytics {

namespace {

/// Made on first use, and kept for the run.
Global<metagame::MetagameAnalytics> metagameAnalytics;

}  // namespace

metagame::MetagameAnalytics& Analytics::MetagameAnalytics() {
    return *metagameAnalytics;
}

}  // namespace karvex::analytics
