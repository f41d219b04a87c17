#include "game/pvp/hub/data/pvp_match_status_controller.h"

#include "engine/scene/global.h"

namespace karvex::pvp {
namespace {

Global<DateTime> endOfMatch;

}  // namespace

DateTime PvpMatchStatusController::EndOfMatchDateTime() {
    return *endOfMatch;
}

void PvpMatchStatusController::SetEndOfMatchDateTime(DateTime end) {
    *endOfMatch = end;
}

}  // namespace karvex::pvp
