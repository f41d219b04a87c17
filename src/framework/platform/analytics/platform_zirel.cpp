/*
 * Carries events, header values and upload requests to the device's analytics delivery.
 * ZirelAnalyticsLogger forwards its calls to the binding it owns, a ZirelAndroidLogger, which
 * passes them to a bridge it refers to but does not own. The binding's constructor starts the
 * bridge, so player and install data are handed over before the first event logged through this
 * object. The identification is read only during that construction and is not kept.
 */
#include "framework/platform/analytics/platform_zirel.h"

#include <utility>
#include <vector>

#include "engine/sdk/analytics_delivery.h"
#include "engine/sdk/sdk.h"
#include "framework/platform/core/platform_player.h"
#include "framework/platform/identification/platform_identification.h"

namespace karvex::platform {
namespace {

constexpr std::string_view ApplicationIdPrefix = "android-";

std::string InstallDate(const InstallInfo& install) {
    // Converting to universal time first keeps the device's time zone out of the date: 01:30 at
    // UTC+2 is written as 23:30 of the day before. The invariant culture keeps the device's
    // language settings out of the text.
    return install.GameInstallDate().ToUniversalTime().ToString(PlatformConstants::ISODateFormat, Culture::Invariant());
}

}  // namespace

ZirelAndroidLogger::ZirelAndroidLogger(const IPlatformIdentification& identification, std::string applicationId,
                                       bool debug)
    : _bridge(sdk::Get<sdk::AnalyticsDelivery>()) {
    // The test is case-sensitive: "demo" becomes "android-demo", "android-demo" stays as it is,
    // and an empty id becomes the bare prefix.
    if (!applicationId.starts_with(ApplicationIdPrefix))
        applicationId = std::string(ApplicationIdPrefix) + applicationId;
    const InstallInfo first = identification.FirstInstall();
    const InstallInfo current = identification.CurrentInstall();
    // The first install supplies the original date, version and build number, the current one the
    // install id and its own date. The account id is the one known at this moment; a later change
    // of player arrives through SetHeaderModifier instead.
    _bridge.Init(sdk::PlatformStart{.debug = debug,
                                    .appId = std::move(applicationId),
                                    .accountId = identification.Player().AccountId(),
                                    .deviceId = identification.DeviceId(),
                                    .gameInstallId = current.gameInstallId,
                                    .firstInstallDate = InstallDate(first),
                                    .installDate = InstallDate(current),
                                    .firstInstallVersion = first.gameVersion,
                                    .firstInstallBuildNumber = first.gameBuildNumber,
                                    .reinstall = identification.IsReinstall(),
                                    .sessionCount = static_cast<int>(identification.SessionCount())});
}

void ZirelAndroidLogger::LogEvent(std::string_view eventId, const analytics::TextParameters& parameters, bool oneTime) {
    std::vector<std::string> keys;
    std::vector<std::string> values;
    keys.reserve(parameters.size());
    values.reserve(parameters.size());
    for (const auto& [key, value] : parameters) {
        // Keys and values are parallel lists, matched by index: the parameters a=1 and b=2 become
        // [a, b] and [1, 2] with a count of 2. Both must grow together in this loop.
        keys.emplace_back(key);
        values.emplace_back(value);
    }
    _bridge.LogEvent(eventId, keys, values, static_cast<int>(keys.size()), oneTime);
}

void ZirelAndroidLogger::SetHeaderModifier(std::string_view key, std::string_view value) {
    _bridge.AddHeaderModifier(key, value);
}

void ZirelAndroidLogger::TriggerAllEventsUpload() {
    _bridge.TriggerAllEventsUpload();
}

ZirelAnalyticsLogger::ZirelAnalyticsLogger(const IPlatformIdentification& identification, std::string applicationId,
                                           bool debug)
    : _binding(std::make_unique<ZirelAndroidLogger>(identification, std::move(applicationId), debug)) {}

void ZirelAnalyticsLogger::LogEvent(std::string_view eventId, const analytics::TextParameters& parameters,
                                    bool oneTime) {
    _binding->LogEvent(eventId, parameters, oneTime);
}

void ZirelAnalyticsLogger::SetHeaderModifier(std::string_view key, std::string_view value) {
    _binding->SetHeaderModifier(key, value);
}

void ZirelAnalyticsLogger::AddTrackingConsentListener(const std::function<void(bool)>& consentBlock) {
    // The function must hold something callable, because the Android binding calls it before this
    // returns.
    _binding->AddTrackingConsentListener(consentBlock);
}

void ZirelAnalyticsLogger::TriggerAllEventsUpload() {
    _binding->TriggerAllEventsUpload();
}

}  // namespace karvex::platform
