/*
 * Hands a kill record's two fields, each under its own name, to a `Fields`.
 */
#include "game/liveevents/seasonal/score_counter.h"

#include "base/fields.h"

namespace karvex::liveevents::seasonal {

void KilledDataPayload::Describe(Fields& fields) {
    fields("targetType", targetType);
    fields("headshotKillStreak", headshotKillStreak);
}

}  // namespace karvex::liveevents::seasonal
