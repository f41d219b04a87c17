#pragma once

#include <memory>
#include <string>
#include <vector>

#include "framework/remoteconfig/typed_config.h"
#include "game/graphics/quality/quality_settings.h"

namespace karvex::graphics {

KARVEX_ENUM(KarvexBaseQuality, Low, Mid, High);
KARVEX_ENUM(KarvexRuntimeContext, Game, Menu);
/// In the order of the resource "QualityLevels".
KARVEX_ENUM(KarvexRuntimeQuality, MenuLow, MenuHigh, GameLow, GameMid, GameHigh);
/// The names are shader keywords.
KARVEX_ENUM(ShaderQuality, QUALITY_LOW, QUALITY_MEDIUM, QUALITY_HIGH);

/// What one base quality lets a scene spend.
class KarvexQualityDescriptor {
public:
    void Describe(Fields& fields);

    bool CityFillers() const { return _cityFillers; }
    bool LoadCityDetails() const { return _loadCityDetails; }
    int CarShowPercent() const { return _carShowPercent; }
    int ExtraCharactersPercent() const { return _extraCharactersPercent; }
    graphics::ShaderQuality ShaderQuality() const { return _shaderQuality; }
    bool EnableReflectionInGearView() const { return _enableReflectionInGearView; }
    bool DisableKillCamEffects() const { return _disableKillCamEffects; }
    bool SingleBlobShadowUpdate() const { return _singleBlobShadowUpdate; }
    int MaxWallFx() const { return _maxWallFx; }
    int MaxKillHits() const { return _maxKillHits; }
    int RadialBurDownscale() const { return _radialBurDownscale; }

private:
    std::string _name;
    bool _cityFillers = false;
    bool _loadCityDetails = false;
    int _carShowPercent = 0;
    int _extraCharactersPercent = 0;
    graphics::ShaderQuality _shaderQuality = graphics::ShaderQuality::QUALITY_LOW;
    bool _enableReflectionInGearView = false;
    bool _disableKillCamEffects = false;
    bool _singleBlobShadowUpdate = false;
    int _maxWallFx = 0;
    int _maxKillHits = 0;
    int _radialBurDownscale = 2;
};

/// One descriptor for each base quality.
class KarvexQualityDescriptorCollection : public Asset {
public:
    void Describe(Fields& fields) override;

    std::vector<KarvexQualityDescriptor> descriptors;
};

/// The remote configuration "Quality". No decision of the quality settings reads it.
struct QualitySettingsConfig : remoteconfig::ClientConfig<QualitySettingsConfig, "Quality"> {
    int QualityPersistVersion = 0;

    void Describe(Fields& fields);
};

/// The game's three tiers, in the menus and in levels.
class KarvexQualitySettings : public QualitySettings<KarvexRuntimeQuality, KarvexRuntimeContext, KarvexBaseQuality> {
public:
    /// A change with the descriptor chosen for it.
    struct KarvexQualityChange : QualityChange {
        KarvexQualityChange(const QualityChange& change, graphics::KarvexQualityDescriptor chosen)
            : QualityChange(change), KarvexQualityDescriptor(std::move(chosen)) {}

        graphics::KarvexQualityDescriptor KarvexQualityDescriptor;
    };

    KarvexQualitySettings();

    /// The application's settings, which are the ones made last, for the scene code that reads them. That code runs
    /// in scenes without the application too (a benchmark's, a test's), which get settings of their own, at the
    /// highest tier, rather than none.
    static KarvexQualitySettings& InForce();
    static void LogDeviceSettings();

    const KarvexQualityDescriptor& CurrentQualityDescriptor() const { return _currentQualityDescriptor; }
    KarvexRuntimeQuality SelectRuntimeQuality(KarvexBaseQuality baseQuality,
                                              KarvexRuntimeContext runtimeContext) const override;

    /// That of the engine's current quality level.
    float GetShadowDistance() const;
    void SetShadowDistance(float distance);

private:
    std::unique_ptr<QualityChange> ModifyQualityChange(const QualityChange& baseChange) override;
    void ApplyQuality(const QualityChange& change) override;

    KarvexQualityDescriptor _currentQualityDescriptor;
    std::vector<KarvexQualityDescriptor> _qualityDescriptorCollection;
};

}  // namespace karvex::graphics
