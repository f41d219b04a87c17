#pragma once

#include <functional>
#include <memory>
#include <string_view>

#include "game/liveevents/seasonal/christmas/match/config.h"
#include "game/liveevents/seasonal/presentation.h"

namespace karvex::liveevents::christmas {

class ChristmasLiveEventProxyHandler;
class ChristmasLiveEventService;
class ChristmasLiveEventUIResourceProvider;
struct ChristmasLiveEventData;

/// What the Christmas mode's go button works with: its records, and a match started with "startGameplay", which
/// names the player's rifle.
struct ChristmasPresentationMode {
    using Data = ChristmasLiveEventData;
    using ProxyHandler = ChristmasLiveEventProxyHandler;
    using Payload = ChristmasLiveEventGameplayConfigPayload;
    using ConfigParse = ChristmasConfigParse;
    using StaticData = ChristmasLiveEventGameplayStaticData;
    using UIResources = ChristmasLiveEventUIResourceProvider;
    static constexpr std::string_view levelDataName = "ChristmasLiveEventLevelData";
    static constexpr std::string_view logTag = "christmas";
    static constexpr std::string_view modeName = "Christmas";

    static ChristmasLiveEventService& GetService();
    static void RequestMatch(ProxyHandler& handler,
                             std::function<void(const std::string&, const std::shared_ptr<Payload>&)> callback);
};

/// The Christmas event's go button: checks the weapon and the energy, asks the server to start a match with the
/// player's rifle, spends the energy only then, and loads the match.
class ChristmasLiveEventPresentation final : public seasonal::SeasonalLiveEventPresentation<ChristmasPresentationMode> {
public:
    static constexpr std::string_view levelDataName = ChristmasPresentationMode::levelDataName;

    using SeasonalLiveEventPresentation::SeasonalLiveEventPresentation;

    void TryStartChristmasGameplay() { TryStartGameplay(); }
};

}  // namespace karvex::liveevents::christmas
