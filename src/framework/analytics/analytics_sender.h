#pragma once

#include <memory>
#include <string>
#include <string_view>

#include "base/guid.h"
#include "engine/scene/global.h"
#include "framework/analytics/catalog_message.h"
#include "framework/analytics/parameters.h"

namespace karvex::analytics {

class IAnalytics;

/// The base of a feature's sender. Once an interaction has been started, every event carries an "interactionId"
/// that ties together what happened between a screen's opening and its closing.
class AnalyticsSender {
public:
    /// The parameter that carries the interaction's id.
    static constexpr const char* keyInteractionId = "interactionId";

    virtual ~AnalyticsSender() = default;

    /// Sets where all senders log; until then they drop their events.
    static void InitializeStatic(std::shared_ptr<IAnalytics> toolsAnalytics);
    /// The wrapper that every sender logs through, the same one as the analytics facade's; none until it is set.
    static IAnalytics* ToolsAnalytics() { return _toolsAnalytics->get(); }

    virtual std::string InteractionId() const;
    virtual void StartInteraction();
    /// The next event opens a new interaction by itself.
    void StopInteraction();

    void LogEvent(std::string_view eventId, Parameters parameters = {}, bool oneTime = false);
    static void LogEvent(const CatalogMessage& message, bool oneTime = false);

private:
    static Global<std::shared_ptr<IAnalytics>> _toolsAnalytics;

    Guid _interactionId;
    /// Set by the first interaction, for the sender's life.
    bool _shouldUserInteractionId = false;
};

}  // namespace karvex::analytics
