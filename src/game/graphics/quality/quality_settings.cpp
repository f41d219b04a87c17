/*
 * Connects the quality template to the preferences, the engine's quality levels, the remote
 * configuration and the device classifier, passing enumeration values as plain numbers.
 * SimpleQualitySettings builds on the same template with a single context.
 */
#include "game/graphics/quality/quality_settings.h"

#include <fmt/core.h>

#include "base/log.h"
#include "engine/device/preferences.h"
#include "engine/render/render_settings.h"
#include "framework/remoteconfig/remote_config.h"

namespace karvex::graphics {
namespace {

constexpr std::string_view LogPrefix = "<QualitySettings> ";

}  // namespace

void quality_module::Log(std::string_view message) {
    karvex::Log::Info("{}{}", LogPrefix, message);
}

void quality_module::LogError(std::string_view message) {
    karvex::Log::Error("{}{}", LogPrefix, message);
}

// The version is part of the key: 0 gives "QualitySettings.Level" and 3 gives
// "QualitySettings.Level3". A choice stored under another version is therefore not found.
std::string quality_module::PersistQualityKey() {
    const int version = QualitySettingsData::ClassifierVersionNumber();
    return "QualitySettings.Level" + (version >= 1 ? std::to_string(version) : "");
}

std::optional<int> quality_module::ReadPersistedQuality(const std::string& key) {
    // The key is tested first, so that a stored 0, a valid quality, is told apart from no choice
    // at all.
    return Preferences::HasKey(key) ? std::optional(Preferences::GetInt(key, -1)) : std::nullopt;
}

void quality_module::WritePersistedQuality(const std::string& key, std::optional<int> quality) {
    if (quality) {
        Preferences::SetInt(key, *quality);
    } else {
        Preferences::DeleteKey(key);
    }
}

void quality_module::SavePreferences() {
    Preferences::Save();
}

int quality_module::EngineQualityLevelCount() {
    return QualityLevels::Count();
}

void quality_module::SetEngineQualityLevel(int level, bool applyExpensiveChanges) {
    QualityLevels::SetCurrent(level, applyExpensiveChanges);
}

Signal<>& quality_module::RemoteConfigChanged() {
    return remoteconfig::RemoteConfig::Changed();
}

DeviceClassifierConfig quality_module::ReadDeviceClassifierConfig() {
    // The shipped configuration of the running platform is handed over as the default for this
    // key.
    return remoteconfig::RemoteConfig::Get("VornQualitySettings", QualitySettingsData::GetDeviceClassifierConfig());
}

std::optional<int> quality_module::ClassifyCurrentDevice(const IDeviceClassifier& classifier,
                                                         const DeviceClassifierConfig& config) {
    return classifier.Classify(DeviceSpecs::GetCurrentDeviceSpecs(), config);
}

// The persistence is the base constructor's first parameter, so it has to be spelled out here to
// reach the classifier.
SimpleQualitySettings::SimpleQualitySettings(std::unique_ptr<IDeviceClassifier> classifier)
    : QualitySettings(std::make_unique<PlayerPrefsPersistence<SimpleQuality>>(), std::move(classifier)) {}

void SimpleQualitySettings::InitializeSimpleQuality(SimpleQuality quality) {
    InitializeContextAndQuality(SimpleRuntimeContext::Default, quality, true);
}

}  // namespace karvex::graphics
