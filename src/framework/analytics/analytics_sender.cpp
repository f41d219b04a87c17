#include "framework/analytics/analytics_sender.h"

#include <utility>

#include "engine/scene/global.h"
#include "framework/analytics/analytics_wrapper.h"

namespace karvex::analytics {
namespace {

/// The wrapper that every sender logs through; the same one as the analytics facade's. Kept here, with no getter:
/// only the senders themselves log through it, and the facade answers the same object as its own.
Global<std::shared_ptr<IAnalytics>> toolsAnalytics;

}  // namespace

void AnalyticsSender::InitializeStatic(std::shared_ptr<IAnalytics> wrapper) {
    *toolsAnalytics = std::move(wrapper);
}

std::string AnalyticsSender::InteractionId() const {
    return _interactionId.ToString();
}

void AnalyticsSender::StartInteraction() {
    _shouldUserInteractionId = true;
    _interactionId = Guid::New();
}

void AnalyticsSender::StopInteraction() {
    _interactionId = Guid();
}

void AnalyticsSender::LogEvent(std::string_view eventId, Parameters parameters, bool oneTime) {
    if (_shouldUserInteractionId) {
        if (_interactionId.IsEmpty()) _interactionId = Guid::New();
        parameters[keyInteractionId] = InteractionId();
    }
    if (*toolsAnalytics) (*toolsAnalytics)->LogEvent(eventId, parameters, oneTime);
}

void AnalyticsSender::LogEvent(const CatalogMessage& message, bool oneTime) {
    if (*toolsAnalytics) (*toolsAnalytics)->LogEvent(message, oneTime);
}

}  // namespace karvex::analytics
