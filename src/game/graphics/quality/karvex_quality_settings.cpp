/*
 * Turns a base quality and a menu or level context into an engine quality level, a descriptor of
 * scene limits and a set of shader keywords. The base class drives a change: it calls
 * SelectRuntimeQuality, then ModifyQualityChange, which stores the descriptor, and, if the change
 * is to be applied, ApplyQuality, which reads the stored descriptor. Scene code reaches the
 * settings through InForce, so the object made last is shared state. The shadow distance is kept
 * in the pipeline of the engine's current level, not in the settings.
 */
#include "game/graphics/quality/karvex_quality_settings.h"

#include <fmt/core.h>

#include "base/errors.h"
#include "base/log.h"
#include "engine/device/device.h"
#include "engine/render/render_settings.h"
#include "engine/render/shader.h"
#include "engine/scene/application.h"
#include "engine/scene/global.h"
#include "game/analytics/analytics.h"
#include "game/analytics/device_analytics_info.h"
#include "game/analytics/performance_analytics.h"

namespace karvex::graphics {
namespace {

constexpr int TargetFrameRate = 60;

// The first only points at the settings in force, whoever owns them; the second owns the ones that
// InForce makes for itself.
Global<Ref<KarvexQualitySettings>> inForce;
Global<std::unique_ptr<KarvexQualitySettings>> withoutApplication;

// A quality level of this engine holds a pipeline of its one kind or none, so there is no asset of another kind to
// name: the error names the level that lacks one.
RenderPipeline* PipelineOfCurrentLevel() {
    // Looked up on every call, since a change of level can bring another pipeline. Callers must
    // handle null.
    RenderPipeline* pipeline = QualityLevels::CurrentPipeline().Get();
    if (!pipeline) Log::Error("Quality level {} has no valid render pipeline asset", QualityLevels::Current());
    return pipeline;
}

}  // namespace

KARVEX_ASSET(KarvexQualityDescriptorCollection);

void KarvexQualityDescriptor::Describe(Fields& fields) {
    fields("name", _name);
    fields("cityFillers", _cityFillers);
    fields("loadCityDetails", _loadCityDetails);
    fields("carShowPercent", _carShowPercent);
    fields("extraCharactersPercent", _extraCharactersPercent);
    fields("shaderQuality", _shaderQuality);
    fields("enableReflectionInGearView", _enableReflectionInGearView);
    fields("disableKillCamEffects", _disableKillCamEffects);
    fields("singleBlobShadowUpdate", _singleBlobShadowUpdate);
    fields("maxWallFx", _maxWallFx);
    fields("maxKillHits", _maxKillHits);
    fields("radialBurDownscale", _radialBurDownscale);
}

void KarvexQualityDescriptorCollection::Describe(Fields& fields) {
    fields("descriptors", descriptors);
}

void QualitySettingsConfig::Describe(Fields& fields) {
    fields("QualityPersistVersion", QualityPersistVersion);
}

// Chooses no quality yet: InitializeContextAndQuality must follow. Without the resource the list
// holds one default descriptor, so the size test below reports an error as well, and Mid and High
// later get the fallback in ModifyQualityChange. A wrong size is only logged.
KarvexQualitySettings::KarvexQualitySettings() {
    if (const auto collection = Resources::Load<KarvexQualityDescriptorCollection>()) {
        _qualityDescriptorCollection = collection->descriptors;
    } else {
        LogError("Couldn't find Resources/KarvexQualityDescriptorCollection\nFallback to default collection.");
        _qualityDescriptorCollection.emplace_back();
    }
    // This engine's log has no object to point at, so the error goes without the collection as its context.
    if (_qualityDescriptorCollection.size() != AllBaseQualities().size())
        LogError("The Quality Collection array must have one, and exactly one, descriptor per KarvexBaseQuality");
    *inForce = this;
}

KarvexQualitySettings& KarvexQualitySettings::InForce() {
    // The constructor called here sets inForce itself, which is why the return below finds an
    // object on this path too.
    if (!*inForce) {
        *withoutApplication = std::make_unique<KarvexQualitySettings>();
        (*withoutApplication)->InitializeContextAndQuality(KarvexRuntimeContext::Game, KarvexBaseQuality::High, true);
    }
    return **inForce;
}

void KarvexQualitySettings::LogDeviceSettings() {
    // The device facts are those that the analytics gather for the device's other reports, in their order, with the
    // model first; the quality level and the texture formats are no part of this event.
    analytics::Parameters facts{{"deviceModel", Device::Model()}};
    for (const auto& [name, value] : analytics::PerformanceAnalytics::DeviceAnalyticsInfo().GetDeviceSettings()) {
        if (name != "quality" && !name.ends_with("TextureFormat")) facts[name] = value;
    }
    analytics::Analytics::LogDeviceSettings(facts);
}

KarvexRuntimeQuality KarvexQualitySettings::SelectRuntimeQuality(KarvexBaseQuality baseQuality,
                                                                 KarvexRuntimeContext runtimeContext) const {
    using enum KarvexRuntimeQuality;
    // Both tests come before the array lookup, which an undefined base quality would index out of
    // bounds. In the menu Low and Mid share MenuLow; in a level Mid gives GameMid, number 3, and
    // so engine level 3.
    if (!IsDefined(runtimeContext)) throw OutOfRangeError("runtimeContext");
    if (!IsDefined(baseQuality)) throw OutOfRangeError("baseQuality");
    if (runtimeContext == KarvexRuntimeContext::Menu)
        return baseQuality == KarvexBaseQuality::High ? MenuHigh : MenuLow;
    return std::array{GameLow, GameMid, GameHigh}[static_cast<int>(baseQuality)];
}

float KarvexQualitySettings::GetShadowDistance() const {
    const RenderPipeline* pipeline = PipelineOfCurrentLevel();
    return pipeline ? pipeline->shadowDistance : 0;
}

// Writes to the current level's pipeline, so a later switch to a level with another pipeline
// brings that pipeline's distance. Without a pipeline the value is dropped after the error is
// logged.
void KarvexQualitySettings::SetShadowDistance(float distance) {
    if (RenderPipeline* pipeline = PipelineOfCurrentLevel()) pipeline->shadowDistance = distance;
}

std::unique_ptr<KarvexQualitySettings::QualityChange> KarvexQualitySettings::ModifyQualityChange(
    const QualityChange& baseChange) {
    // The base quality's number is the place in the list, so descriptors must stand in the order
    // Low, Mid, High. With a list of one, High has index 2 and gets a default descriptor, whose
    // shader quality is QUALITY_LOW.
    const int index = static_cast<int>(baseChange.NewBaseQuality);
    if (index >= 0 && index < std::ssize(_qualityDescriptorCollection)) {
        _currentQualityDescriptor = _qualityDescriptorCollection[index];
    } else {
        LogError(
            fmt::format("Tried to switch to invalid quality descriptor ({} = {}).\nFalling back default descriptor.",
                        EnumName(baseChange.NewBaseQuality), index));
        _currentQualityDescriptor = {};
    }
    return std::make_unique<KarvexQualityChange>(baseChange, _currentQualityDescriptor);
}

void KarvexQualitySettings::ApplyQuality(const QualityChange& change) {
    // Every quality keyword is switched off first, so that the one of the previous tier does not
    // stay on beside the new one.
    for (const ShaderQuality quality : EnumValues<ShaderQuality>())
        Shader::Globals().SetKeyword(EnumName(quality), false);
    Shader::Globals().SetKeyword(EnumName(_currentQualityDescriptor.ShaderQuality()), true);
    if (!IsDefined(change.NewRuntimeContext)) throw OutOfRangeError("runtimeContext");
    Application::SetTargetFrameRate(TargetFrameRate);
    Shader::Globals().SetKeyword("_MENU_QUALITY", change.NewRuntimeContext == KarvexRuntimeContext::Menu);
    // The base call comes last because it raises OnApplyQuality: listeners then find the keywords
    // and the frame rate already set.
    QualitySettings::ApplyQuality(change);
}

}  // namespace karvex::graphics
