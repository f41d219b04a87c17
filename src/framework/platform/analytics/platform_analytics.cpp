#include "framework/platform/analytics/platform_analytics.h"

#include <algorithm>
#include <array>
#include <utility>

#include "base/log.h"
#include "framework/analytics/analytics_helper.h"
#include "framework/analytics/protobuf_zirel_parser.h"

namespace karvex::platform {
namespace {

constexpr std::array<std::string_view, 2> ReservedKeys = {"ORLAccountId", "VornPlayerId"};

std::string WithPlatformPrefix(const std::string& appId) {
    return appId.starts_with("android-") ? appId : "android-" + appId;
}

}  // namespace

void ConsoleAnalyticsLogger::LogEvent(std::string_view eventId, const analytics::TextParameters& parameters,
                                      bool oneTime) {
#ifdef NDEBUG
    (void)eventId, (void)parameters, (void)oneTime;
#else
    Log::Info("[ConsoleAnalyticsLogger] {}", analytics::DescribeEvent(eventId, parameters, oneTime));
#endif
}

Analytics::Analytics(const AnalyticsOptions& options, IAnalyticsIdentity& identity, IPlayerConsent& /*playerConsent*/,
                     std::shared_ptr<analytics::IZirel> zirel)
    : _identity(identity), _zirel(std::move(zirel)) {
    if (!_zirel) {
        auto own = std::make_shared<analytics::ZirelAnalyticsLogger>();
        // One delivery carries both analytics stacks, and it starts from the application key and the install facts
        // alone: the account id follows at once as a header, and the delivery takes no device id, install dates or
        // build number from a caller. The debug flag stays off.
        own->Initialize({.appKey = WithPlatformPrefix(options.ZirelAppId), .install = identity.Install()});
        _zirel = std::move(own);
    }
    _loggers.AddLogger(_zirel);
    for (const auto& logger : options.Loggers) _loggers.AddLogger(logger);
    SendAccountId();
    identity.AccountChanged.Subscribe(this, &Analytics::OnAccountChanged);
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
    _loggers.RemoveLogger(logger);
}

void Analytics::TriggerAllEventsUpload() {
    _zirel->TriggerAllEventsUpload();
}

void Analytics::Dispose() {
    TriggerAllEventsUpload();
    _identity.AccountChanged.Unsubscribe(this, &Analytics::OnAccountChanged);
}

void Analytics::SendAccountId() {
    for (const std::string_view key : ReservedKeys) SetInternalIdentifier(key, _identity.AccountId());
}

// What was stored so far still belongs to the previous account.
void Analytics::OnAccountChanged() {
    TriggerAllEventsUpload();
    SendAccountId();
}

}  // namespace karvex::platform
