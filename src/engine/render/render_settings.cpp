/*
 * Holds the current surroundings and quality level in globals and answers from them. The active
 * pipeline is the one given to SetActive, else the current level's, else a default-made one.
 * Choosing a level drops a pipeline set by hand. The ambient colours are turned into spherical
 * harmonics whenever a probe is asked for.
 */
#include "engine/render/render_settings.h"

#include "engine/content/resources.h"
#include "engine/scene/global.h"

namespace karvex {
namespace {

struct Quality {
    Ref<QualityLevels> levels = Resources::Load<QualityLevels>();
    int level = 0;
    int screenSamples = 1;
    Ref<RenderPipeline> chosenPipeline;
    RenderPipeline fallback;
};

Global<RenderSettings> settings;
Global<Quality> quality;

}  // namespace

KARVEX_ASSET(RenderPipeline);
KARVEX_ASSET(QualityLevels);

RenderSettings& RenderSettings::Current() {
    return *settings;
}

SphericalHarmonics RenderSettings::AmbientProbe() const {
    const bool graded = ambientMode == AmbientMode::Sky || ambientMode == AmbientMode::Gradient;
    SphericalHarmonics probe;
    int index = 0;
    for (float Color::* channel : {&Color::r, &Color::g, &Color::b}) {
        // Without grading all three colours are the same, so `bend` is 0 and only the constant
        // term remains.
        const float above = (graded ? ambientSkyColor : ambientLight).*channel;
        const float around = (graded ? ambientEquatorColor : ambientLight).*channel;
        const float below = (graded ? ambientGroundColor : ambientLight).*channel;
        // The parabola in y through the three colours, with yy = 1/3 - (3zz - 1)/6 - (xx - yy)/2.
        const float bend = (above + below) / 2 - around;
        float* terms = probe.coefficients[index++];
        // With 0.9 above, 0.5 around and 0.3 below, `bend` is 0.1 and the terms are 0.533, 0.3,
        // -0.017 and -0.05. Straight up, 0.533 + 0.3 + 0.017 + 0.05 gives 0.9 again.
        terms[0] = around + bend / 3;
        terms[1] = (above - below) / 2;
        terms[6] = -bend / 6;
        terms[8] = -bend / 2;
    }
    return probe;
}

RenderPipeline& RenderPipeline::Active() {
    if (quality->chosenPipeline) return *quality->chosenPipeline;
    const Ref<RenderPipeline> pipeline = QualityLevels::CurrentPipeline();
    return pipeline ? *pipeline : quality->fallback;
}

void RenderPipeline::SetActive(Ref<RenderPipeline> pipeline) {
    quality->chosenPipeline = pipeline;
}

void RenderPipeline::Describe(Fields& fields) {
    fields("shadowDistance", shadowDistance);
    fields("shadowResolution", shadowResolution);
    fields("antiAliasing", antiAliasing);
    fields("renderScale", renderScale);
    fields("lodBias", lodBias);
    fields("maximumLodLevel", maximumLodLevel);
}

int QualityLevels::Count() {
    return quality->levels ? static_cast<int>(quality->levels->_levels.size()) : 0;
}
int QualityLevels::Current() {
    return quality->level;
}

void QualityLevels::SetCurrent(int level, bool applyExpensiveChanges) {
    if (level < 0 || level >= Count()) return;
    quality->level = level;
    // Must come before the next line: Active would otherwise return the pipeline set by hand, and
    // its anti-aliasing would be taken instead of the level's.
    quality->chosenPipeline.Reset();
    if (applyExpensiveChanges) quality->screenSamples = RenderPipeline::Active().antiAliasing;
}

Ref<RenderPipeline> QualityLevels::CurrentPipeline() {
    // The level starts at 0 even when there are no levels; 0 < 0 then fails and the list is not
    // touched.
    return Current() < Count() ? quality->levels->_levels[Current()] : nullptr;
}
int QualityLevels::ScreenSamples() {
    return quality->screenSamples < 1 ? 1 : quality->screenSamples;
}
void QualityLevels::Describe(Fields& fields) {
    fields("levels", _levels);
}

}  // namespace karvex
