#include "framework/analytics/analytics_data.h"

#include "base/fields.h"
#include "engine/device/settings.h"

namespace karvex::analytics {

void AnalyticsData::AnalyticsLogger::Describe(Fields& fields) {
    fields("Logger", Logger);
    fields("Enable", Enable);
}

AnalyticsData AnalyticsData::Load() {
    return Settings::Read<AnalyticsData>("analytics");
}

void AnalyticsData::Describe(Fields& fields) {
    fields("androidZirelAppKey", androidZirelAppKey);
    fields("zirelEventThreshold", zirelEventThreshold);
    fields("zirelUploadInterval", zirelUploadInterval);
    fields("AvailableAnalyticsLoggers", AvailableAnalyticsLoggers);
}

}  // namespace karvex::analytics
