/*
 * Works out a quality number for a device by trying an ordered list of rules on its description.
 * The description gets its tier from DeviceTierData by platform and model, and the By... lookups
 * search the mappings of a DeviceClassifierConfig for the model, the graphics card's name or the
 * tier. The current device's description and its platform's configuration are held in globals, as
 * copies apart from the assets they came from. Classify reads neither global itself; its caller
 * passes both in.
 */
#include "game/graphics/quality/device_classifier.h"

#include <fmt/core.h>
#include <algorithm>

#include "engine/device/device.h"
#include "engine/render/graphics.h"
#include "engine/scene/global.h"
#include "framework/core/app/runtime_info.h"

namespace karvex::graphics {
namespace {

DeviceSpecs DescribeDevice() {
    DeviceSpecs specs{.platform = QualitySettingsData::Platform()};
    const Ref<DeviceTierData> tiers = DeviceTierData::Load();
    specs.model = DeviceSpecsHelper::GetDeviceModel();
    specs.graphicCardName = Graphics::Info().deviceName;
    // The tier is empty without tier data or when the platform is not listed, and absent when only
    // the model is unknown. ByDeviceTier treats both alike.
    specs.tier = tiers ? tiers->GetByPlatformAndModel(specs.platform, specs.model) : std::optional<std::string>("");
    // The tier was returned by value, so the description stays valid once the asset is unloaded.
    if (tiers) Resources::UnloadAsset(tiers);
    return specs;
}

Global<DeviceSpecs> currentSpecs{[] { return DescribeDevice(); }};
Global<Ref<QualitySettingsData>> moduleData;
// Holds a copy, so entries changed or added through GetOrAddPlatform after it is built do not show
// up in GetDeviceClassifierConfig. A platform without an entry gets a default configuration.
Global<DeviceClassifierConfig> platformConfig{[] {
    const DeviceClassifierConfig* config = QualitySettingsData::GetByPlatform(QualitySettingsData::Platform());
    return config ? *config : DeviceClassifierConfig();
}};

}  // namespace

KARVEX_ASSET(DeviceTierData);
KARVEX_ASSET(QualitySettingsData);

// Whatever is neither Android nor iOS counts as WindowsPlayer and uses that platform's entries.
RuntimePlatform QualitySettingsData::Platform() {
    if (core::RuntimeInfo::IsAndroid()) return RuntimePlatform::Android;
    return core::RuntimeInfo::IsIos() ? RuntimePlatform::iOS : RuntimePlatform::WindowsPlayer;
}

const DeviceSpecs& DeviceSpecs::GetCurrentDeviceSpecs() {
    return DeviceSpecsHelper::GetSpecs();
}

void DeviceSpecs::Describe(Fields& fields) {
    fields("platform", platform);
    fields("tier", tier);
    fields("model", model);
    fields("graphicCardName", graphicCardName);
}

std::string DeviceSpecs::ToString() const {
    // An absent tier prints like an empty one, so this text cannot tell the two apart.
    return fmt::format("platform: {}, tier: {}, model: {}, graphicCardName: {}", EnumName(platform), tier.value_or(""),
                       model, graphicCardName);
}

const DeviceSpecs& DeviceSpecsHelper::GetSpecs() {
    return *currentSpecs;
}
std::string DeviceSpecsHelper::GetDeviceModel() {
    return Device::Model();
}

void QualityIdMap::Describe(Fields& fields) {
    fields("id", id);
    fields("quality", quality);
}

void DeviceClassifierConfig::Describe(Fields& fields) {
    fields("deviceTierMapping", deviceTierMapping);
    fields("deviceModelMapping", deviceModelMapping);
    fields("graphicCardNameMapping", graphicCardNameMapping);
    fields("ignorePersistedQuality", ignorePersistedQuality);
}

void TierMap::Describe(Fields& fields) {
    fields("model", model);
    fields("tier", tier);
}

void PlatformTierConfig::Describe(Fields& fields) {
    fields("platform", platform);
    fields("devices", devices);
}

void DeviceTierData::Describe(Fields& fields) {
    fields("platforms", _platforms);
}

// The result points into the asset's own list: do not keep it past AddPlatforms or the asset's
// unloading. Null means that the platform is not listed.
const std::vector<TierMap>* DeviceTierData::GetByPlatform(RuntimePlatform platform) const {
    const auto found = std::ranges::find(_platforms, platform, &PlatformTierConfig::platform);
    return found == _platforms.end() ? nullptr : &found->devices;
}

std::optional<std::string> DeviceTierData::GetByPlatformAndModel(RuntimePlatform platform,
                                                                 std::string_view model) const {
    const std::vector<TierMap>* devices = GetByPlatform(platform);
    if (!devices) return "";
    const auto found = std::ranges::find(*devices, model, &TierMap::model);
    // Absent, unlike the empty text above, says that the platform is listed but this model is not.
    return found == devices->end() ? std::nullopt : std::optional(found->tier);
}

// Duplicates are not merged. Lookups take the first match, so an entry added for a platform
// already listed stays hidden behind the older one.
void DeviceTierData::AddPlatforms(const std::vector<PlatformTierConfig>& platforms) {
    _platforms.insert(_platforms.end(), platforms.begin(), platforms.end());
}

void PlatformQualityConfig::Describe(Fields& fields) {
    fields("platform", platform);
    fields("config", config);
}

// Loads on first use and falls back on a new asset when loading gives none; moduleData keeps
// whichever it got, so later calls share the same object and its changes.
QualitySettingsData& QualitySettingsData::Data() {
    if (!*moduleData) *moduleData = Load<QualitySettingsData>();
    if (!*moduleData) *moduleData = CreateAsset<QualitySettingsData>();
    return **moduleData;
}

const DeviceClassifierConfig& QualitySettingsData::GetDeviceClassifierConfig() {
    return *platformConfig;
}

DeviceClassifierConfig* QualitySettingsData::GetByPlatform(RuntimePlatform platform) {
    const auto found = std::ranges::find(Data()._platforms, platform, &PlatformQualityConfig::platform);
    return found == Data()._platforms.end() ? nullptr : &found->config;
}

// Looks the entry up again after adding it, because the first search had nothing to point to.
// Adding may move the entries, so references and pointers obtained earlier must not be used
// afterwards.
DeviceClassifierConfig& QualitySettingsData::GetOrAddPlatform(RuntimePlatform platform) {
    if (!GetByPlatform(platform)) Data()._platforms.push_back({platform});
    return *GetByPlatform(platform);
}

void QualitySettingsData::Describe(Fields& fields) {
    fields("disableAutomaticTierDataUpdate", _disableAutomaticTierDataUpdate);
    fields("classifierVersionNumber", _classifierVersionNumber);
    fields("customTierDataRemoteFile", _customTierDataRemoteFile);
    fields("platforms", _platforms);
    fields("mockSpecs", _mockSpecs);
}

// Gives the configuration held for the running platform, whichever instance it is called on, and
// not that instance's platform list.
JsonValue QualitySettingsData::ConfigObject() const {
    return ToJson(GetDeviceClassifierConfig());
}

std::optional<int> DefaultDeviceClassifier::ByDeviceModel(const DeviceClassifierConfig& config,
                                                          const DeviceSpecs& specs) {
    return FindWithMapping(config.deviceModelMapping, specs.model);
}

std::optional<int> DefaultDeviceClassifier::ByGraphicCardName(const DeviceClassifierConfig& config,
                                                              const DeviceSpecs& specs) {
    return FindWithMapping(config.graphicCardNameMapping, specs.graphicCardName);
}

std::optional<int> DefaultDeviceClassifier::ByDeviceTier(const DeviceClassifierConfig& config,
                                                         const DeviceSpecs& specs) {
    // The temporary text made by value_or lives until the call returns, which is long enough for
    // the view passed on.
    return FindWithMapping(config.deviceTierMapping, specs.tier.value_or(""));
}

std::optional<int> DefaultDeviceClassifier::FindWithMapping(const std::vector<QualityIdMap>& mapping,
                                                            std::string_view deviceId) {
    // An empty id means unknown and must not match, even if a mapping has an entry with an empty
    // id. Otherwise the comparison is exact and the first of several equal ids wins.
    if (deviceId.empty()) return std::nullopt;
    const auto found = std::ranges::find(mapping, deviceId, &QualityIdMap::id);
    return found == mapping.end() ? std::nullopt : std::optional(found->quality);
}

// Replaces the whole list, including exceptions added before, so call it ahead of WithException.
DefaultDeviceClassifier& DefaultDeviceClassifier::WithRules(std::vector<ClassificationRule> rules) {
    _rules = std::move(rules);
    return *this;
}

DefaultDeviceClassifier& DefaultDeviceClassifier::WithException(ClassificationRule rule) {
    // Going to the front lets an exception overrule the rules. The latest one is tried first:
    // rules A, B with exceptions X and then Y run as Y, X, A, B.
    _rules.insert(_rules.begin(), std::move(rule));
    return *this;
}

std::optional<int> DefaultDeviceClassifier::Classify(const DeviceSpecs& deviceSpecs,
                                                     const DeviceClassifierConfig& classifierConfig) const {
    for (const ClassificationRule& rule : _rules) {
        // Tests whether there is an answer, not its value, so a quality of 0 also ends the search.
        // With the model rule before the tier rule, a model mapped to 2 gives 2 even if its tier
        // maps to 3; an unmapped model falls through to 3.
        if (const std::optional<int> quality = rule(classifierConfig, deviceSpecs)) return quality;
    }
    // Reached when no rule answers or the list is empty; the choice of a fallback is left to the
    // caller.
    return std::nullopt;
}

}  // namespace karvex::graphics
