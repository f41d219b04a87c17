#pragma once

#include "base/date_time.h"

namespace karvex::pvp {

/// When the player's latest PvP match ends on the server, so that the hub starts or ends nothing while the player is
/// still bound to a match (after leaving it early, say).
class PvpMatchStatusController {
public:
    static DateTime EndOfMatchDateTime();
    static void SetEndOfMatchDateTime(DateTime end);
};

}  // namespace karvex::pvp
