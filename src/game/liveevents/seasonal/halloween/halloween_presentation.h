#pragma once

#include <functional>
#include <memory>
#include <string_view>

#include "game/liveevents/seasonal/halloween/halloween_mode.h"
#include "game/liveevents/seasonal/presentation.h"

namespace karvex::liveevents::halloween {

/// The Halloween event's go button: checks the weapon and the energy, asks the server for the match, spends the
/// energy only then, and loads the match.
class HalloweenLiveEventPresentation final : public seasonal::SeasonalLiveEventPresentation<HalloweenMode> {
public:
    static constexpr std::string_view levelDataName = HalloweenMode::levelDataName;

    using SeasonalLiveEventPresentation::SeasonalLiveEventPresentation;

    void GoButton() override {
        AnnounceGoButton();
        TryStartHalloweenGameplay();
    }
    void TryStartHalloweenGameplay() { TryStartGameplay(); }
};

}  // namespace karvex::liveevents::halloween
