#pragma once

#include "game/liveevents/seasonal/briefing.h"
#include "game/liveevents/seasonal/christmas/match/config.h"

namespace karvex::liveevents::christmas {

/// The briefing's texts, chosen by the milestone that the player works towards.
class BriefingPresenter : public seasonal::SeasonalBriefingPresenter<BriefingPresenter> {
public:
    static constexpr std::string_view keyTitle = "LiveEventChristmasTitle";
    static constexpr std::string_view keySubtitleFormat = "LiveEventChristmasMission{0}Title";
    static constexpr std::string_view keyDescriptionFormat = "LiveEventChristmasMission{0}Description";

    using SeasonalBriefingPresenter::SeasonalBriefingPresenter;
};

class ChristmasLiveEventBriefingComposer final
    : public seasonal::SeasonalBriefingComposer<BriefingPresenter, ChristmasLiveEventGameplayStaticData> {
public:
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
