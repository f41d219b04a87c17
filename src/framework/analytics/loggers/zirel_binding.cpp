/*
 * Offers two ways to carry out the same calls: one passes them to the engine's analytics delivery,
 * the other prints them and raises signals for the start, events and header modifiers. The
 * delivery way looks its service up on first use and keeps the pointer, and its install queries
 * read one field each from the install record. The console way shares its three signals between
 * all instances, keeps the two upload tunings in each instance, and stores a generated
 * first-install id in the preferences.
 */
#include "framework/analytics/loggers/zirel_binding.h"

#include <fmt/core.h>

#include <string>
#include <vector>

#include "base/guid.h"
#include "engine/device/preferences.h"
#include "engine/scene/global.h"
#include "framework/analytics/analytics_helper.h"

namespace karvex::analytics {
namespace {

constexpr std::string_view DebugFiuKey = "Vorn.Analytics.DebugFIU";

// Kept outside the bindings, so that a listener can subscribe before a console binding exists and
// need not know which instance raises the signal.
Global<AtomicSignal<>> initialized;
Global<AtomicSignal<std::string_view, const TextParameters&, bool>> received;
Global<AtomicSignal<std::string_view, std::string_view>> headerModified;

sdk::AnalyticsDelivery& Delivery() {
    return sdk::Get<sdk::AnalyticsDelivery>();
}

void Print(std::string_view text) {
    modules::AnalyticsHelper::Log("[ZirelConsoleLogger] {}", text);
}

}  // namespace

sdk::AnalyticsDelivery& ZirelAndroidLogger::ZirelAndroid() const {
    // The const install queries come through here too, which is why the pointer is mutable. It
    // does not own the delivery, so the delivery has to outlive this binding.
    if (!_zirelAndroid) _zirelAndroid = &Delivery();
    return *_zirelAndroid;
}

// The handle is taken before the start, so it is there even when the start fails.
void ZirelAndroidLogger::Initialize(const ZirelOptions& options) {
    ZirelAndroid().Init(options);
}

// One walk over the map, in its order, fills both arrays, so that a key and its value share their index.
void ZirelAndroidLogger::LogEvent(std::string_view eventId, const TextParameters& parameters, bool oneTime) {
    std::vector<std::string> keys;
    std::vector<std::string> values;
    keys.reserve(parameters.size());
    values.reserve(parameters.size());
    for (const auto& [key, value] : parameters) {
        keys.push_back(key);
        values.push_back(value);
    }
    // The count is taken from the filled array. An event without parameters still goes out, with
    // two empty arrays and a count of 0.
    ZirelAndroid().LogEvent(eventId, keys, values, static_cast<int>(keys.size()), oneTime);
}

void ZirelAndroidLogger::SetHeaderModifier(std::string_view key, std::string_view value) {
    ZirelAndroid().AddHeaderModifier(key, value);
}

void ZirelAndroidLogger::TriggerAllEventsUpload() {
    ZirelAndroid().TriggerAllEventsUpload();
}

std::string ZirelAndroidLogger::AdId() const {
    // The record is asked for anew by each query, so no copy held here can fall behind the
    // delivery.
    return ZirelAndroid().Install().adId;
}

bool ZirelAndroidLogger::IsFirstSession() const {
    return ZirelAndroid().Install().isFirstSession;
}

std::string ZirelAndroidLogger::ActivationDate() const {
    return ZirelAndroid().Install().activationDate;
}

bool ZirelAndroidLogger::IsReinstall() const {
    return ZirelAndroid().Install().isReinstall;
}

int ZirelAndroidLogger::SessionCount() const {
    return ZirelAndroid().Install().sessionCount;
}

std::string ZirelAndroidLogger::FirstInstallId() const {
    return ZirelAndroid().Install().firstInstallId;
}

std::string ZirelAndroidLogger::FirstInstallAppVersion() const {
    return ZirelAndroid().Install().firstInstallAppVersion;
}

void ZirelAndroidLogger::ZirelEventThreshold(std::int64_t threshold) {
    ZirelAndroid().EventCountThreshold(threshold);
}

void ZirelAndroidLogger::ZirelPeriodicUploadInterval(std::int64_t interval) {
    ZirelAndroid().PeriodicUploadInterval(interval);
}

AtomicSignal<>& ZirelConsoleLogger::InitializedEvent() {
    return *initialized;
}

AtomicSignal<std::string_view, const TextParameters&, bool>& ZirelConsoleLogger::ReceivedEvent() {
    return *received;
}

AtomicSignal<std::string_view, std::string_view>& ZirelConsoleLogger::HeaderModifiedEvent() {
    return *headerModified;
}

void ZirelConsoleLogger::CleanupEvents() {
    // These signals are common to all console bindings, so clearing them affects listeners of the
    // other instances as well.
    initialized->Clear();
    received->Clear();
    headerModified->Clear();
}

void ZirelConsoleLogger::ClearFiu() {
    Preferences::DeleteKey(DebugFiuKey);
}

void ZirelConsoleLogger::Initialize(const ZirelOptions& options) {
    // Of the start settings, just the debug flag is printed; the application key stays out of the
    // log.
    Print(fmt::format("Initialize isDebugBuild:{0}", options.isDebugBuild ? "True" : "False"));
    // The first parentheses fetch the shared signal, the second raise it.
    InitializedEvent()();
    _eventCountThreshold = options.eventThreshold;
    _periodicUploadInterval = options.uploadInterval;
}

void ZirelConsoleLogger::LogEvent(std::string_view eventId, const TextParameters& parameters, bool oneTime) {
    Print(DescribeEvent(eventId, parameters, oneTime));
    ReceivedEvent()(eventId, parameters, oneTime);
}

void ZirelConsoleLogger::SetHeaderModifier(std::string_view key, std::string_view value) {
    Print(fmt::format("SetHeaderModifier key:{0} value:{1}", key, value));
    HeaderModifiedEvent()(key, value);
}

void ZirelConsoleLogger::TriggerAllEventsUpload() {
    Print("TriggerAllEventsUpload()");
}

std::string ZirelConsoleLogger::AdId() const {
    // The fixed answers here and below (empty, false, 0) match what ZirelAnalyticsLogger gives
    // before it is initialised.
    return {};
}

bool ZirelConsoleLogger::IsFirstSession() const {
    return false;
}

std::string ZirelConsoleLogger::ActivationDate() const {
    return {};
}

bool ZirelConsoleLogger::IsReinstall() const {
    return false;
}

int ZirelConsoleLogger::SessionCount() const {
    return 0;
}

std::string ZirelConsoleLogger::FirstInstallId() const {
    // A query that can write: without a stored key it saves a new id first, and later queries read
    // that same id until ClearFiu deletes it. ZirelNullLogger forwards its query here, so it can
    // create the stored id too.
    if (!Preferences::HasKey(DebugFiuKey)) Preferences::SetString(DebugFiuKey, Guid::New().ToString());
    return Preferences::GetString(DebugFiuKey);
}

std::string ZirelConsoleLogger::FirstInstallAppVersion() const {
    return {};
}

void ZirelConsoleLogger::ZirelEventThreshold(std::int64_t threshold) {
    // Kept for the getter in the header; no event is held back or counted against it here.
    _eventCountThreshold = threshold;
    Print(fmt::format("ZirelEventThreshold: {0}", threshold));
}

void ZirelConsoleLogger::ZirelPeriodicUploadInterval(std::int64_t interval) {
    _periodicUploadInterval = interval;
    Print(fmt::format("ZirelPeriodicUploadInterval: {0}", interval));
}

}  // namespace karvex::analytics
