#pragma once

#include <functional>
#include <memory>
#include <string_view>

#include "game/liveevents/seasonal/halloween/match/config.h"
#include "game/liveevents/seasonal/presentation.h"

namespace karvex::liveevents::halloween {

class HalloweenEventProxyHandler;
class HalloweenLiveEventService;
class HalloweenLiveEventUIResourceProvider;

/// What the Halloween mode's go button works with: its records, and a match asked for with "fetchGameplayConfigData".
struct HalloweenPresentationMode {
    using Data = HalloweenLiveEventData;
    using ProxyHandler = HalloweenEventProxyHandler;
    using Payload = HalloweenLiveEventGameplayConfigPayload;
    using ConfigParse = HalloweenConfigParse;
    using StaticData = HalloweenLiveEventGameplayStaticData;
    using UIResources = HalloweenLiveEventUIResourceProvider;
    static constexpr std::string_view levelDataName = "HalloweenLiveEventLevelData";
    static constexpr std::string_view logTag = "halloween";
    static constexpr std::string_view modeName = "Halloween";

    static HalloweenLiveEventService& GetService();
    static void RequestMatch(ProxyHandler& handler,
                             std::function<void(const std::string&, const std::shared_ptr<Payload>&)> callback);
};

/// The Halloween event's go button: checks the weapon and the energy, asks the server for the match, spends the
/// energy only then, and loads the match.
class HalloweenLiveEventPresentation final : public seasonal::SeasonalLiveEventPresentation<HalloweenPresentationMode> {
public:
    static constexpr std::string_view levelDataName = HalloweenPresentationMode::levelDataName;

    using SeasonalLiveEventPresentation::SeasonalLiveEventPresentation;

    void TryStartHalloweenGameplay() { TryStartGameplay(); }
};

}  // namespace karvex::liveevents::halloween
