#include "framework/analytics/analytics_sender.h"

#include <utility>

#include "engine/scene/global.h"
#include "framework/analytics/analytics_wrapper.h"

namespace karvex::analytics {
namespace {

Global<std::shared_ptr<IAnalytics>> tools;

}  // namespace

void AnalyticsSender::InitializeStatic(std::shared_ptr<IAnalytics> toolsAnalytics) {
    *tools = std::move(toolsAnalytics);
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
        if (_interactionId.IsEmpty()) StartInteraction();
        parameters[keyInteractionId] = InteractionId();
    }
    if (*tools) (*tools)->LogEvent(eventId, parameters, oneTime);
}

void AnalyticsSender::LogEvent(const CatalogMessage& message, bool oneTime) {
    if (*tools) (*tools)->LogEvent(message, oneTime);
}

}  // namespace karvex::analytics
