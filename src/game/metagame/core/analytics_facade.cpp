#include "game/analytics/analytics.h"
#include "game/metagame/core/metagame_analytics.h"

namespace karvex::analytics {

metagame::MetagameAnalytics& Analytics::MetagameAnalytics() {
    return metagame::MetagameAnalytics::Instance();
}

}  // namespace karvex::analytics
