#pragma once

#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "framework/core/app/module_data.h"

namespace karvex::graphics {

KARVEX_ENUM(RuntimePlatform, Android, iOS, WindowsPlayer);

/// What is known of a device.
struct DeviceSpecs {
    RuntimePlatform platform = RuntimePlatform::Android;
    /// Absent when the tier table does not list the model, and empty when it has no entry for the platform.
    std::optional<std::string> tier;
    std::string model;
    std::string graphicCardName;

    static const DeviceSpecs& GetCurrentDeviceSpecs();

    void Describe(Fields& fields);
    bool Valid() const { return !model.empty(); }
    std::string ToString() const;
};

class DeviceSpecsHelper {
public:
    /// Worked out once, and kept with the engine, so that an engine started anew (a test's) describes its device
    /// afresh.
    static const DeviceSpecs& GetSpecs();
    static std::string GetDeviceModel();
};

/// The base quality for one model, graphics card or tier.
struct QualityIdMap {
    std::string id;
    int quality = 0;

    void Describe(Fields& fields);
};

struct DeviceClassifierConfig {
    std::vector<QualityIdMap> deviceTierMapping;
    std::vector<QualityIdMap> deviceModelMapping;
    std::vector<QualityIdMap> graphicCardNameMapping;
    bool ignorePersistedQuality = false;

    void Describe(Fields& fields);
};

struct TierMap {
    std::string model;
    std::string tier;

    void Describe(Fields& fields);
};

struct PlatformTierConfig {
    RuntimePlatform platform = RuntimePlatform::Android;
    std::vector<TierMap> devices;

    void Describe(Fields& fields);
};

/// The shipped table from device models to tier names.
class DeviceTierData : public core::ModuleData {
public:
    static Ref<DeviceTierData> Load() { return ModuleData::Load<DeviceTierData>(); }

    void Describe(Fields& fields) override;

    /// Null when the platform has no entry.
    const std::vector<TierMap>* GetByPlatform(RuntimePlatform platform) const;
    /// Empty when the platform has no entry; absent when it does not list the model.
    std::optional<std::string> GetByPlatformAndModel(RuntimePlatform platform, std::string_view model) const;
    /// For the content tools that write the table; the game only reads it.
    void ClearPlatforms() { _platforms.clear(); }
    void AddPlatforms(const std::vector<PlatformTierConfig>& platforms);

private:
    std::vector<PlatformTierConfig> _platforms;
};

struct PlatformQualityConfig {
    RuntimePlatform platform = RuntimePlatform::Android;
    DeviceClassifierConfig config;

    void Describe(Fields& fields);
};

/// The shipped settings of the quality module.
class QualitySettingsData : public core::ModuleData {
public:
    static constexpr RuntimePlatform SupportedPlatforms[] = {RuntimePlatform::Android, RuntimePlatform::iOS,
                                                             RuntimePlatform::WindowsPlayer};

    /// An empty one when the resource is missing: the classifier version is then 0 and no platform has a
    /// configuration, so no device is classified by the shipped settings.
    static QualitySettingsData& Data();
    /// The running platform's, as it was when first asked for. Named with "Get" because the configuration's type has
    /// the plain name.
    static const DeviceClassifierConfig& GetDeviceClassifierConfig();
    /// Anything but the two phone platforms counts as the desktop player, the third platform that the tables know.
    static RuntimePlatform Platform();
    /// For the content tools, which refresh and edit the tables; the game reads none of these.
    static bool EnableAutoUpdate() { return !Data()._disableAutomaticTierDataUpdate; }
    static const std::string& CustomTierDataRemoteFile() { return Data()._customTierDataRemoteFile; }
    /// Raising it makes the game forget every stored choice of quality.
    static int ClassifierVersionNumber() { return Data()._classifierVersionNumber; }
    static DeviceClassifierConfig* GetByPlatform(RuntimePlatform platform);
    static DeviceClassifierConfig& GetOrAddPlatform(RuntimePlatform platform);
    /// Always absent: the game classifies the running device, never the asset's mock.
    static const DeviceSpecs* MockedDeviceSpecs() { return nullptr; }
    static void ClearMocks() { Data()._mockSpecs = {}; }
    static void ClearPlatforms() { Data()._platforms.clear(); }

    void Describe(Fields& fields) override;
    JsonValue ConfigObject() const override;

private:
    bool _disableAutomaticTierDataUpdate = false;
    int _classifierVersionNumber = 0;
    std::string _customTierDataRemoteFile;
    std::vector<PlatformQualityConfig> _platforms;
    /// Read from the asset and cleared by ClearMocks, but never handed out.
    DeviceSpecs _mockSpecs;
};

class IDeviceClassifier {
public:
    virtual ~IDeviceClassifier() = default;

    /// The device's base quality; empty when it is not known.
    virtual std::optional<int> Classify(const DeviceSpecs& deviceSpecs,
                                        const DeviceClassifierConfig& classifierConfig) const = 0;
};

using ClassificationRule = std::function<std::optional<int>(const DeviceClassifierConfig&, const DeviceSpecs&)>;

/// Asks its rules in order: by model, then by graphics card, then by tier, unless it is given others.
class DefaultDeviceClassifier : public IDeviceClassifier {
public:
    static std::optional<int> ByDeviceModel(const DeviceClassifierConfig& config, const DeviceSpecs& specs);
    static std::optional<int> ByGraphicCardName(const DeviceClassifierConfig& config, const DeviceSpecs& specs);
    static std::optional<int> ByDeviceTier(const DeviceClassifierConfig& config, const DeviceSpecs& specs);
    static std::optional<int> FindWithMapping(const std::vector<QualityIdMap>& mapping, std::string_view deviceId);

    /// For a game that needs other rules; this one classifies by the three standard ones.
    DefaultDeviceClassifier& WithRules(std::vector<ClassificationRule> rules);
    /// Puts the rule before all others.
    DefaultDeviceClassifier& WithException(ClassificationRule rule);

    std::optional<int> Classify(const DeviceSpecs& deviceSpecs,
                                const DeviceClassifierConfig& classifierConfig) const override;

private:
    std::vector<ClassificationRule> _rules{ByDeviceModel, ByGraphicCardName, ByDeviceTier};
};

}  // namespace karvex::graphics
