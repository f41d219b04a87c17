#pragma once

#include "game/liveevents/seasonal/briefing.h"
#include "game/liveevents/seasonal/christmas/match/config.h"

namespace karvex::liveevents::christmas {

/// The briefing's texts, chosen by the milestone that the player works towards, as in the Halloween mode.
using seasonal::BriefingPresenter;

class ChristmasLiveEventBriefingComposer final
    : public seasonal::SeasonalBriefingComposer<ChristmasLiveEventBriefingComposer,
                                                ChristmasLiveEventGameplayStaticData> {
public:
    static constexpr BriefingPresenter::Keys keys{.title = "LiveEventChristmasTitle",
                                                  .subtitleFormat = "LiveEventChristmasMission{0}Title",
                                                  .descriptionFormat = "LiveEventChristmasMission{0}Description"};

    using SeasonalBriefingComposer::SeasonalBriefingComposer;
};

/// The briefing of a Christmas match; starting, or the back key, shows the match HUD and starts the match.
class ChristmasLiveEventBriefingScreenViewController
    : public seasonal::SeasonalBriefingScreenViewController<ChristmasLiveEventBriefingComposer,
                                                            menus::MenusScreen::ChristmasLiveEventBriefing,
                                                            menus::MenusScreen::ChristmasLiveEventHUD> {
public:
    using SeasonalBriefingScreenViewController::SeasonalBriefingScreenViewController;
};

}  // namespace karvex::liveevents::christmas
