/*
 * Adds the shared language, renderer and tool version to an event, fills in blank values and
 * queues the result for the main thread. Language, renderer and receiver are shared state handed
 * out by mutable reference, so callers change them by assigning through the accessors.
 */
#include "game/liveops/popup_analytics.h"

#include "base/strings.h"
#include "engine/scene/global.h"
#include "framework/analytics/analytics_module.h"
#include "framework/core/dispatch/main_thread_dispatcher.h"

namespace karvex::liveops {
namespace {

Global<std::string> language{[] { return std::string("en"); }};
Global<std::string> renderer;
Global<std::shared_ptr<IAnalyticsController>> controller;

}  // namespace

void AnalyticsController::SendEvent(const std::string& eventName, const analytics::TextParameters& parameters) {
    analytics::modules::Analytics::SendEvent(eventName, parameters);
}

std::string& AnalyticsEvents::CurrentLanguage() {
    return *language;
}

std::string& AnalyticsEvents::CurrentChosenRenderer() {
    return *renderer;
}

std::shared_ptr<IAnalyticsController>& AnalyticsEvents::analyticsController() {
    return *controller;
}

void AnalyticsEvents::SendEvent(std::string_view eventName, Parameters parameters) {
    if (!analyticsController()) analyticsController() = std::make_shared<AnalyticsController>();
    // These three replace any values the caller passed under the same keys.
    parameters["language"] = CurrentLanguage();
    parameters["sdk_version"] = std::string(SdkVersion);
    parameters["renderer"] = CurrentChosenRenderer();
    analytics::TextParameters sent;
    // Trimming only tests for blankness: " gl " keeps its spaces.
    for (const auto& [key, value] : parameters) sent[key] = Trim(value).empty() ? "null-" + key : value;
    // The name is copied because the view may have expired when the task runs; the receiver is the
    // one set at this call.
    core::MainThreadDispatcher::Dispatch([receiver = analyticsController(), name = std::string(eventName),
                                          sent = std::move(sent)] { receiver->SendEvent(name, sent); });
}

}  // namespace karvex::liveops
