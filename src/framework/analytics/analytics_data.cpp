/*
 * Loads the analytics settings by mapping each field to its key in the "analytics" settings, and
 * keeps one copy for the whole engine. The key strings must match the settings file letter for
 * letter, including their mixed capitals.
 */
#include "framework/analytics/analytics_data.h"

#include <optional>

#include "base/fields.h"
#include "engine/device/settings.h"
#include "engine/scene/global.h"

namespace karvex::analytics {

void AnalyticsData::AnalyticsLogger::Describe(Fields& fields) {
    fields("Logger", Logger);
    fields("Enable", Enable);
}

namespace {

Global<std::optional<AnalyticsData>> m_data;

}  // namespace

AnalyticsData AnalyticsData::Load() {
    return Settings::Read<AnalyticsData>("analytics");
}

const AnalyticsData& AnalyticsData::Data() {
    // The first star reaches the optional inside the Global, the second its contents; an empty
    // optional means nothing has been read yet.
    if (!*m_data) *m_data = Load();
    return **m_data;
}

void AnalyticsData::Describe(Fields& fields) {
    fields("noTrackingUsageMessage", noTrackingUsageMessage);
    fields("androidZirelAppKey", androidZirelAppKey);
    fields("iOSZirelAppKey", iOSZirelAppKey);
    fields("zirelEventThreshold", zirelEventThreshold);
    fields("zirelUploadInterval", zirelUploadInterval);
    fields("AvailableAnalyticsLoggers", AvailableAnalyticsLoggers);
    fields("iOSLogLevel", iOSLogLevel);
}

}  // namespace karvex::analytics
