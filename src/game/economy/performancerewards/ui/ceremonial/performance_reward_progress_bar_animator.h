#pragma once

#include "engine/math/curve.h"
#include "engine/math/vector.h"
#include "engine/scene/component.h"

namespace karvex {
class Image;
class ParticleSystem;
}  // namespace karvex

namespace karvex::ui {
class TweenOrchestrator;
}

namespace karvex::economy {

/// The bar under the ceremony's cards. Each metric card fills its own segment; a glow follows the tip, a spark marks a
/// segment's start, and the full bar flashes. The fill scrolls the bar's texture, and its tint carries the fades.
/// The bar and its background are texture widgets rather than meshes: the ceremony is a canvas popup, which no camera
/// draws, so a mesh in it would not show. The widget's texture rectangle stands for the material's texture offset, and
/// its colour for "_TintColor".
class PerformanceRewardProgressBarAnimator : public Component {
public:
    static constexpr float EmptyOffset = 0.93F;

    void Describe(Fields& fields) override;

    void SetBoundaries(float min, float max);
    void Set(float ratio);
    float GetDeformedRatio(float ratio) const { return _ratioDeform.Evaluate(ratio); }
    Routine HighlightBar(float duration);
    Routine FadeInAnim(float duration);
    Routine DismissAnim(float duration);
    /// The ceremony starts the fade-out itself under the same condition, so nothing in the game calls this yet.
    void Dismiss();

    // The segment, the offset and the tint's alpha are what the bar's tests read; nothing in the game asks for them.
    float CurrentMin() const { return _currentMin; }
    float CurrentMax() const { return _currentMax; }
    /// The horizontal offset of the bar's texture: 0.93 empty, 0 full.
    float TextureOffset() const;
    /// The alpha of the bar's tint.
    float TintAlpha() const;

private:
    void OnEnable() override;
    Vector3 FillPosition(float t) const;
    void SetTintAlpha(float alpha);

    Curve _backgroundAlphaAnim = Curve::EaseInOut(0, 0, 1, 1);
    Curve _ratioDeform = Curve::Linear(0, 0, 1, 1);
    Ref<Image> _progressBar;
    Ref<Image> _background;
    /// Particles are drawn by cameras, and no camera draws the canvas popup that holds the bar (as for its meshes,
    /// above), so the ceremony's bar has neither the glow tip nor the spark; each use checks.
    Ref<ParticleSystem> _glowTip;
    Ref<ParticleSystem> _spark;
    Ref<Transform> _barStart;
    Ref<Transform> _barEnd;
    Ref<ui::TweenOrchestrator> _playOnHighlight;
    float _currentMin = 0;
    float _currentMax = 0;
};

}  // namespace karvex::economy
