#include "framework/analytics/analytics_wrapper.h"

#include <string>

#include "framework/analytics/analytics_module.h"

namespace karvex::analytics {
namespace {

// A parameter's default text is made when the sender builds its `Value`, not here: a map of parameters holds values
// of many types only as their texts, so a number takes the device's culture of that moment. Senders build their maps
// at the call, so that is the culture of the call.
std::string ValueToString(const Value& value) {
    return value.Text() && !value.Text()->empty() ? *value.Text() : "none";
}

TextParameters EmptifyParameters(const Parameters& parameters) {
    TextParameters texts;
    for (const auto& [key, value] : parameters) texts.emplace(key, ValueToString(value));
    return texts;
}

}  // namespace

void AnalyticsKarvexWrapper::LogEvent(std::string_view eventId, const Parameters& parameters, bool oneTime) {
    if (!modules::Analytics::Initialized()) return;
    modules::Analytics::SendEvent(eventId, EmptifyParameters(parameters), oneTime);
}

void AnalyticsKarvexWrapper::LogEvent(const CatalogMessage& message, bool oneTime) {
    if (!modules::Analytics::Initialized()) return;
    modules::Analytics::SendEvent(message, oneTime);
}

void AnalyticsKarvexWrapper::SetUserProperties(const Parameters& parameters) {
    for (const auto& [key, value] : parameters) SetUserProperty(key, value);
}

void AnalyticsKarvexWrapper::SetUserProperty(std::string_view key, const Value& value) {
    if (value.Text()) modules::Analytics::SetHeaderModifier(key, value);
}

}  // namespace karvex::analytics
