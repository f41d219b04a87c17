#pragma once

#include "game/liveevents/seasonal/briefing.h"
#include "game/liveevents/seasonal/halloween/match/config.h"

namespace karvex::liveevents::halloween {

using seasonal::BriefingKeys;
using seasonal::BriefingPresenter;

class HalloweenLiveEventBriefingComposer final
    : public seasonal::SeasonalBriefingComposer<HalloweenLiveEventBriefingComposer,
                                                HalloweenLiveEventGameplayStaticData> {
public:
    static constexpr BriefingPresenter::Keys keys{};

    using SeasonalBriefingComposer::SeasonalBriefingComposer;
};

/// The briefing of a Halloween match; starting, or the back key, shows the match HUD and starts the match.
class HalloweenLiveEventBriefingScreenViewController
    : public seasonal::SeasonalBriefingScreenViewController<HalloweenLiveEventBriefingComposer,
                                                            menus::MenusScreen::HalloweenLiveEventBriefing,
                                                            menus::MenusScreen::HalloweenLiveEventHUD> {
public:
    using SeasonalBriefingScreenViewController::SeasonalBriefingScreenViewController;
};

}  // namespace karvex::liveevents::halloween
