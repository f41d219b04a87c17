#pragma once

#include <memory>
#include <string>
#include <string_view>

#include "base/ordered_map.h"
#include "framework/analytics/parameters.h"

namespace karvex::liveops {

/// Where the popup tool's events go.
class IAnalyticsController {
public:
    virtual ~IAnalyticsController() = default;
    virtual void SendEvent(const std::string& eventName, const analytics::TextParameters& parameters) = 0;
};

/// Hands the events to the game's analytics module unchanged.
class AnalyticsController final : public IAnalyticsController {
public:
    void SendEvent(const std::string& eventName, const analytics::TextParameters& parameters) override;
};

/// The popup tool's "popuptool:*" events, each with the language, the tool's version and the renderer in use.
class AnalyticsEvents {
public:
    using Parameters = OrderedMap<std::string, std::string>;

    static constexpr std::string_view SdkVersion = "1.7.1-alpha.4";

    /// Blank values are sent as "null-" and the key. The event is handed over on the main thread.
    static void SendEvent(std::string_view eventName, Parameters parameters = {});

    static std::string& CurrentLanguage();
    static std::string& CurrentChosenRenderer();
    /// The events' receiver; an `AnalyticsController` when none is set.
    static std::shared_ptr<IAnalyticsController>& analyticsController();
};

}  // namespace karvex::liveops
