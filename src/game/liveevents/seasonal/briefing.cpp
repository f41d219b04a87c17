#include "game/liveevents/seasonal/briefing.h"

#include "base/format.h"
#include "base/strings.h"
#include "framework/localization/localization.h"
#include "game/liveevents/live_events_localization.h"

namespace karvex::liveevents::seasonal {

std::string BriefingTitle(const std::string& text) {
    // The marks come out before the upper case, which would turn "[b]" into "[B]" and keep it.
    return Format("[000000]{0}[-]", ToUpper(LiveEventsLocalization::WithoutColourAndBold(text)));
}

}  // namespace karvex::liveevents::seasonal
