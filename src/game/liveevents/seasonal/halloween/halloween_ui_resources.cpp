#include "game/liveevents/seasonal/halloween/halloween_ui_resources.h"

namespace karvex::liveevents::halloween {

KARVEX_ASSET(HalloweenLiveEventUIResourceProvider);

}  // namespace karvex::liveevents::halloween
