/*
 * Stamps a sender's events with the id of its current interaction and passes them to the shared
 * wrapper.
 */
#include "framework/analytics/analytics_sender.h"

#include <utility>

#include "engine/scene/global.h"
#include "framework/analytics/analytics_wrapper.h"

namespace karvex::analytics {

Global<std::shared_ptr<IAnalytics>> AnalyticsSender::_toolsAnalytics;

void AnalyticsSender::InitializeStatic(std::shared_ptr<IAnalytics> toolsAnalytics) {
    *_toolsAnalytics = std::move(toolsAnalytics);
}

std::string AnalyticsSender::InteractionId() const {
    return _interactionId.ToString();
}

void AnalyticsSender::StartInteraction() {
    _shouldUserInteractionId = true;
    _interactionId = Guid::New();
}

void AnalyticsSender::StopInteraction() {
    // Clears the id but not _shouldUserInteractionId, which is what makes the next event draw a
    // new id.
    _interactionId = Guid();
}

void AnalyticsSender::LogEvent(std::string_view eventId, Parameters parameters, bool oneTime) {
    if (_shouldUserInteractionId) {
        if (_interactionId.IsEmpty()) _interactionId = Guid::New();
        // Replaces a value the caller put under this key, in this method's own copy of the map.
        parameters[keyInteractionId] = InteractionId();
    }
    if (IAnalytics* analytics = ToolsAnalytics()) analytics->LogEvent(eventId, parameters, oneTime);
}

// Static, so it knows no interaction: the message goes out without an id.
void AnalyticsSender::LogEvent(const CatalogMessage& message, bool oneTime) {
    if (IAnalytics* analytics = ToolsAnalytics()) analytics->LogEvent(message, oneTime);
}

}  // namespace karvex::analytics
