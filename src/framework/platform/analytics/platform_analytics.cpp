/*
 * Sends analytics events to a set of registered loggers, and sends header values and upload
 * requests only to the logger held in _zirel. An event given as a catalog message is first turned
 * into a name and a text map, then takes the same path as the others. The constructor puts the
 * player's account id into the reserved headers, and a subscription repeats this on player updates
 * until Dispose ends it.
 */
#include "framework/platform/analytics/platform_analytics.h"

#include <algorithm>
#include <array>
#include <utility>

#include "base/guard.h"
#include "base/log.h"
#include "framework/analytics/analytics_helper.h"
#include "framework/analytics/protobuf_zirel_parser.h"
#include "framework/platform/core/platform_player.h"
#include "framework/platform/identification/platform_identification.h"

namespace karvex::platform {
namespace {

// UpdatePlayerId fills both headers with the same account id, and SetIdentifier ignores a call
// that names either of them.
constexpr std::array<std::string_view, 2> ReservedKeys = {"ORLAccountId", "VornPlayerId"};

}  // namespace

void ConsoleAnalyticsLogger::LogEvent(std::string_view eventId, const analytics::TextParameters& parameters,
                                      bool oneTime) {
#ifdef NDEBUG
    (void)eventId, (void)parameters, (void)oneTime;
#else
    Log::Info("[ConsoleAnalyticsLogger] {}", analytics::DescribeEvent(eventId, parameters, oneTime));
#endif
}

Analytics::Analytics(const IAnalyticsOptions& options, IPlatformIdentification& identification,
                     IPlayerConsent& /*playerConsent*/, std::shared_ptr<IZirel> zirel)
    : _identification(identification), _zirel(std::move(zirel)) {
    // This has to come first: the registration and UpdatePlayerId below use _zirel, and the other
    // methods call it without a null check.
    if (!_zirel) _zirel = std::make_shared<ZirelAnalyticsLogger>(identification, options.ZirelAppId(), false);
    _loggers.AddLogger(_zirel);
    for (const auto& logger : options.Loggers()) _loggers.AddLogger(logger);
    UpdatePlayerId(identification.Player(), false);
    _playerUpdated = identification.SubscribePlayerUpdated(
        Guard(this, [this](const PlatformPlayer& player) { UpdatePlayerId(player, true); }));
    _isInitialized = true;
}

void Analytics::AddTrackingConsentListener(const std::function<void(bool)>& consentBlock) {
    _zirel->AddTrackingConsentListener(consentBlock);
}

void Analytics::SendEvent(std::string_view eventId, const analytics::TextParameters& parameters, bool oneTime) {
    _loggers.LogEvent(eventId, parameters, oneTime);
}

void Analytics::SendEvent(const analytics::CatalogMessage& message, bool oneTime) {
    using Parser = analytics::ProtobufZirelParser;
    SendEvent(Parser::GetProtoName(message), Parser::ToStringMap(message), oneTime);
}

void Analytics::SetIdentifier(std::string_view key, const analytics::Value& value) {
    // The match is exact and case-sensitive: "VornPlayerId" is dropped without an error, while
    // "vornplayerid" would pass.
    if (std::ranges::find(ReservedKeys, key) == ReservedKeys.end()) SetInternalIdentifier(key, value);
}

// An absent value has no text form; sending it as empty would clear a header the platform holds.
void Analytics::SetInternalIdentifier(std::string_view key, const analytics::Value& value) {
    if (value.Text()) _zirel->SetHeaderModifier(key, *value.Text());
}

void Analytics::AddLogger(std::shared_ptr<IAnalyticsLogger> logger) {
    _loggers.AddLogger(std::move(logger));
}

void Analytics::RemoveLogger(const IAnalyticsLogger& logger) {
    // The service keeps its own pointer in _zirel, so taking that logger out of the registry ends
    // its events but not its header values or upload requests.
    _loggers.RemoveLogger(logger);
}

void Analytics::TriggerAllEventsUpload() {
    _zirel->TriggerAllEventsUpload();
}

void Analytics::Dispose() {
    TriggerAllEventsUpload();
    // Ends the subscription made in the constructor, so the identification must still be alive
    // here.
    _identification.UnsubscribePlayerUpdated(_playerUpdated);
}

// What was stored so far still belongs to the previous account.
void Analytics::UpdatePlayerId(const IPlatformPlayer& player, bool upload) {
    if (upload) _zirel->TriggerAllEventsUpload();
    for (const std::string_view key : ReservedKeys) SetInternalIdentifier(key, player.AccountId());
}

}  // namespace karvex::platform
