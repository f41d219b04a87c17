#pragma once

#include <deque>
#include <functional>
#include <memory>
#include <string>

#include "engine/math/color.h"
#include "engine/math/vector.h"
#include "engine/routines/routine_handle.h"
#include "engine/scene/component.h"

namespace karvex {
class Image;
class Label;
class RectTransform;
class Texture;
}  // namespace karvex

namespace karvex::gear {

/// One pass of a highlight: it waits its delay, then moves its rectangle a step each frame until it is through.
struct EffectMovement {
    std::function<bool(EffectMovement&)> MovementEquationFunc = [](EffectMovement&) { return false; };
    Ref<RectTransform> Target;
    Vector3 EndPoint;
    Vector3 InitPoint;
    float AnimationStartDelaySeconds = 0;
    bool canStart = false;
    /// Counts the resets: a start wait begun before the latest one does not mark the movement ready when it ends.
    /// Otherwise a wait that outlives a stop of the effect (the first one runs on the caller's object) would have the
    /// next start slide the movement at once, without its delay.
    int resets = 0;

    bool IsReady() const { return canStart; }
    Routine Start();
    void Reset();
};

/// The shine and the colour band that take turns over the icon of a seasonal boost.
class SeasonalTemporaryBoostEffect : public Component {
public:
    void Describe(Fields& fields) override;

    /// The caller runs it on an object of its own.
    Routine StartEffect();
    void StopEffect();
    void ResetEffect();
    bool IsRunning() const { return _isRunning; }

private:
    void OnUpdate() override;
    void BuildMovements();

    /// The masks are held as rectangles rather than images: our mask component clips by itself, with no image on its
    /// object, and the effect reads only the masks' width and place.
    Ref<RectTransform> _brightOutlineMask;
    Ref<RectTransform> _brightTransform;
    float _brightSpeed = 200;
    float _brightStartDelay = 0;
    std::shared_ptr<EffectMovement> _brightEffectMovement;
    Ref<RectTransform> _colorOutlineMask;
    Ref<RectTransform> _colorTransform;
    float _colorSpeed = 200;
    float _colorStartDelay = 0;
    std::shared_ptr<EffectMovement> _colorEffectMovement;
    bool _isRunning = false;
    std::deque<std::shared_ptr<EffectMovement>> _effectMovements;
};

/// A one-line text that slides sideways when it is wider than its frame, fades, and starts again.
class MovingTextEffect : public Component {
public:
    void Describe(Fields& fields) override;

    void RecalculateData(const std::string& innerText);
    void Restart();
    void Stop();
    /// The pause between two passes.
    Routine WaitDelay();
    const std::string& Text() const;

private:
    void OnStart() override;
    void OnUpdate() override;
    Routine WaitToStart();
    float Overflow() const;
    void SetOpacity(float opacity);

    Ref<RectTransform> _textRectTransform;
    Ref<RectTransform> _textParentContainerRectTransform;
    Ref<Label> _text;
    float _movingSpeed = 5;
    float _delayToRestart = 1;
    float _timeToFadeOut = 1;
    float _endOffset = 5;
    bool _playAnimation = false;
    bool _restarting = false;
    float _distanceToMove = 0;
    RoutineHandle _pause;
};

/// A small boost picture with the seasonal highlight, as the PvP scoreboards show it.
class MiniSeasonalTemporaryBoost : public Component {
public:
    void Describe(Fields& fields) override;

    void SetTemporaryBoostTexture(const Ref<Texture>& patternOrDecalTexture);
    void StartEffect();
    void StopEffect();

private:
    Ref<Image> _temporaryBoostImage;
    Ref<SeasonalTemporaryBoostEffect> _seasonalTemporaryBoostEffect;
};

}  // namespace karvex::gear
