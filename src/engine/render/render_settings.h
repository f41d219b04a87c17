#pragma once

#include <string>
#include <vector>

#include "engine/content/asset.h"
#include "engine/math/color.h"
#include "engine/math/vector.h"

namespace karvex {

class Light;
class Material;
class Texture;

/// `Sky` takes the three colours as `Gradient` does; `Flat` and `Custom` take `ambientLight` from all sides.
KARVEX_ENUM(AmbientMode, Sky, Gradient, Flat, Custom);
KARVEX_ENUM(FogMode, Linear, Exponential);

struct Lightmap {
    Ref<Texture> color;
    /// Its red channel says how much of the sun arrives.
    Ref<Texture> shadowMask;
};

/// Light from all directions as nine coefficients for each of red, green and blue, of the terms
/// 1, y, z, x, xy, yz, 3zz - 1, xz and xx - yy.
struct SphericalHarmonics {
    float coefficients[3][9] = {};
};

/// The surroundings that every camera draws with. They stay in force until changed, across scenes too.
struct RenderSettings {
    static RenderSettings& Current();

    SphericalHarmonics AmbientProbe() const;

    /// A blue gradient that meets the fog at the horizon, unless set.
    Ref<Material> sky;
    /// The brightest directional light, unless set.
    Ref<Light> sun;

    AmbientMode ambientMode = AmbientMode::Gradient;
    Color ambientLight{0.55F, 0.57F, 0.62F};
    Color ambientSkyColor{0.56F, 0.62F, 0.74F};
    Color ambientEquatorColor{0.54F, 0.56F, 0.62F};
    Color ambientGroundColor{0.42F, 0.39F, 0.37F};

    bool fog = false;
    FogMode fogMode = FogMode::Linear;
    Color fogColor{0.78F, 0.85F, 0.92F};
    float fogDensity = 0.002F;
    float fogStart = 60;
    float fogEnd = 700;

    std::vector<Lightmap> lightmaps;
    /// The share of the sun that still reaches a shadow.
    Color shadowColor = Color::Black;
};

/// What drawing may cost: the settings of one quality level.
class RenderPipeline : public Asset {
public:
    /// The current quality level's unless another was made active; modest defaults when there is neither.
    static RenderPipeline& Active();
    /// An empty reference goes back to the quality level's.
    static void SetActive(Ref<RenderPipeline> pipeline);

    void Describe(Fields& fields) override;

    /// How far from the camera the sun's shadows reach; 0 switches them off.
    float shadowDistance = 0;
    int shadowResolution = 2048;
    /// Samples for each pixel of the screen.
    int antiAliasing = 1;
    /// Cameras with a sky draw at this share of the screen's resolution. Widgets stay sharp.
    float renderScale = 1;
    /// Above 1 keeps detailed levels further out.
    float lodBias = 1;
    /// The most detailed level that may be drawn.
    int maximumLodLevel = 0;
};

/// The quality levels that the resource "QualityLevels" lists, lowest first.
class QualityLevels : public Asset {
public:
    static int Count();
    static int Current();
    /// Out-of-range levels are ignored. Anti-aliasing, which needs new buffers, changes only when that is allowed.
    static void SetCurrent(int level, bool applyExpensiveChanges = true);
    /// Empty when the current level has none.
    static Ref<RenderPipeline> CurrentPipeline();
    /// The anti-aliasing in force.
    static int ScreenSamples();

    void Describe(Fields& fields) override;

private:
    std::vector<Ref<RenderPipeline>> _levels;
};

}  // namespace karvex
