#pragma once

#include <functional>
#include <memory>
#include <string_view>

#include "game/liveevents/seasonal/christmas/christmas_mode.h"
#include "game/liveevents/seasonal/presentation.h"

namespace karvex::liveevents::christmas {

/// The Christmas event's go button: checks the weapon and the energy, asks the server to start a match with the
/// player's rifle, spends the energy only then, and loads the match.
class ChristmasLiveEventPresentation final : public seasonal::SeasonalLiveEventPresentation<ChristmasMode> {
public:
    static constexpr std::string_view levelDataName = ChristmasMode::levelDataName;

    using SeasonalLiveEventPresentation::SeasonalLiveEventPresentation;

    void GoButton() override {
        AnnounceGoButton();
        TryStartChristmasGameplay();
    }
    void TryStartChristmasGameplay() { TryStartGameplay(); }
};

}  // namespace karvex::liveevents::christmas
