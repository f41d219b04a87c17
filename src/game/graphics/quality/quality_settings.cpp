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

std::optional<int> PlayerPrefsPersistence::TryGetPersistedQuality() const {
    const std::string key = GetPersistQualityKey();
    return Preferences::HasKey(key) ? std::optional(Preferences::GetInt(key, -1)) : std::nullopt;
}

void PlayerPrefsPersistence::SetPersistedQuality(std::optional<int> quality, bool autoSave) {
    if (quality) {
        Preferences::SetInt(GetPersistQualityKey(), *quality);
    } else {
        Preferences::DeleteKey(GetPersistQualityKey());
    }
    if (autoSave) Save();
}

void PlayerPrefsPersistence::Save() {
    Preferences::Save();
}

std::string PlayerPrefsPersistence::GetPersistQualityKey() const {
    const int version = QualitySettingsData::ClassifierVersionNumber();
    return "QualitySettings.Level" + (version >= 1 ? std::to_string(version) : "");
}

QualitySettingsBase::QualitySettingsBase(std::unique_ptr<IQualityPersistence> persistence,
                                         std::unique_ptr<IDeviceClassifier> classifier) {
    _wasPersistenceSaved = true;
    Log("Initializing quality module");
    _persistence = std::move(persistence);
    _deviceClassifier = std::move(classifier);
    _numEngineQualityLevels = QualityLevels::Count();
    remoteconfig::RemoteConfig::Changed().Unsubscribe(this, &QualitySettingsBase::OnRemoteConfigChanged);
    remoteconfig::RemoteConfig::Changed().Subscribe(this, &QualitySettingsBase::OnRemoteConfigChanged);
}

QualitySettingsBase::~QualitySettingsBase() = default;

bool QualitySettingsBase::TrySavePersistence() {
    if (!_persistence) return false;
    _persistence->Save();
    _wasPersistenceSaved = true;
    return true;
}

DeviceClassifierConfig QualitySettingsBase::GetDeviceClassifierConfig() const {
    return remoteconfig::RemoteConfig::Get("VornQualitySettings", QualitySettingsData::GetDeviceClassifierConfig());
}

void QualitySettingsBase::Log(std::string_view message) {
    karvex::Log::Info("{}{}", LogPrefix, message);
}

void QualitySettingsBase::LogError(std::string_view message) {
    karvex::Log::Error("{}{}", LogPrefix, message);
}

void QualitySettingsBase::OnRemoteConfigChanged() {
    _forceDeviceReclassification = GetDeviceClassifierConfig().ignorePersistedQuality;
}

bool QualitySettingsBase::MayCall(std::string_view refusal) const {
    if (!_initialized) LogError(refusal);
    return _initialized;
}

bool QualitySettingsBase::SwitchEngineLevel(int level, const std::string& name, bool applyExpensiveChanges) const {
    if (level < 0 || level >= _numEngineQualityLevels) {
        LogError(fmt::format("New runtime quality integer value ({0} = {1})", name, level) +
                 fmt::format(" is out of range [0; {0})", _numEngineQualityLevels));
        return false;
    }
    QualityLevels::SetCurrent(level, applyExpensiveChanges);
    return true;
}

std::optional<int> QualitySettingsBase::PersistedNumber() const {
    return _persistence ? _persistence->TryGetPersistedQuality() : std::nullopt;
}

std::optional<int> QualitySettingsBase::DeviceNumber() const {
    if (!_deviceClassifier) return std::nullopt;
    return _deviceClassifier->Classify(DeviceSpecs::GetCurrentDeviceSpecs(), GetDeviceClassifierConfig());
}

bool QualitySettingsBase::Persist(std::optional<int> quality, bool autoSave) {
    if (!_persistence) return false;
    _persistence->SetPersistedQuality(quality, true);
    _wasPersistenceSaved = false;
    if (autoSave) TrySavePersistence();
    return true;
}

SimpleQualitySettings::SimpleQualitySettings(std::unique_ptr<IDeviceClassifier> classifier)
    : QualitySettings(std::make_unique<PlayerPrefsPersistence>(), std::move(classifier)) {}

void SimpleQualitySettings::InitializeSimpleQuality(SimpleQuality quality) {
    InitializeContextAndQuality(SimpleRuntimeContext::Default, quality, true);
}

}  // namespace karvex::graphics
