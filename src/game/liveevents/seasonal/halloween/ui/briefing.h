#pragma once

#include "game/liveevents/seasonal/briefing.h"
#include "game/liveevents/seasonal/halloween/match/config.h"

namespace karvex::liveevents::halloween {

/// The briefing's texts, chosen by the milestone that the player works towards.
class BriefingPresenter : public seasonal::SeasonalBriefingPresenter<BriefingPresenter> {
public:
    static constexpr std::string_view keyTitle = "LiveEventHalloweenTitle";
    static constexpr std::string_view keySubtitleFormat = "LiveEventHalloweenMission{0}Title";
    static constexpr std::string_view keyDescriptionFormat = "LiveEventHalloweenMission{0}Description";

    using SeasonalBriefingPresenter::SeasonalBriefingPresenter;
};

class HalloweenLiveEventBriefingComposer final
    : public seasonal::SeasonalBriefingComposer<BriefingPresenter, HalloweenLiveEventGameplayStaticData> {
public:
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
