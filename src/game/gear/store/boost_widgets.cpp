/*
 * Animates decorations frame by frame: two strips that sweep across a badge in turn, and a text
 * that slides when it is too long for its frame. The sweeps share a queue whose head alone moves;
 * once past its end point it is put back, goes to the tail, and the next one's start delay begins.
 * The text cycles through sliding, fading out, jumping back and pausing, steered by a remaining
 * distance and two flags. Routines handle the waits, while the OnUpdate methods do the moving.
 */
#include "game/gear/store/boost_widgets.h"

#include <algorithm>

#include "engine/render/texture.h"
#include "engine/routines/waits.h"
#include "engine/scene/scene_object.h"
#include "engine/scene/time.h"
#include "engine/widgets/image.h"
#include "engine/widgets/label.h"
#include "engine/widgets/rect_transform.h"

namespace karvex::gear {

KARVEX_COMPONENT(SeasonalTemporaryBoostEffect);
KARVEX_COMPONENT(MovingTextEffect);
KARVEX_COMPONENT(MiniSeasonalTemporaryBoost);

Routine EffectMovement::Start() {
    // Remembers the count so that a Reset during the wait wins: begun at 3 and reset to 4, this
    // wait ends without setting canStart, and a later Start is not set off early by it.
    const int resetsBefore = resets;
    if (AnimationStartDelaySeconds > 0) {
        co_await Seconds(AnimationStartDelaySeconds);
    } else {
        co_await NextFrame();
    }
    if (resets == resetsBefore) canStart = true;
}

void EffectMovement::Reset() {
    ++resets;
    canStart = false;
    Target->SetAnchoredPosition({InitPoint.x, InitPoint.y});
}

void SeasonalTemporaryBoostEffect::Describe(Fields& fields) {
    fields.Required("brightOutlineMask", _brightOutlineMask);
    fields.Required("brightTransform", _brightTransform);
    fields("brightSpeed", _brightSpeed);
    fields("brightStartDelay", _brightStartDelay);
    fields.Required("colorOutlineMask", _colorOutlineMask);
    fields.Required("colorTransform", _colorTransform);
    fields("colorSpeed", _colorSpeed);
    fields("colorStartDelay", _colorStartDelay);
}

// Each movement is built once and kept, so its InitPoint is the strip's position before the first
// sweep. Rebuilding after a sweep had begun could take a halfway position as the start.
void SeasonalTemporaryBoostEffect::BuildMovements() {
    if (!_brightEffectMovement) {
        const Vector2 start = _brightTransform->AnchoredPosition();
        const float mask = _brightOutlineMask->Width();
        _brightTransform->SetSize({_brightTransform->Width(), 2 * mask});
        auto movement = std::make_shared<EffectMovement>();
        movement->AnimationStartDelaySeconds = _brightStartDelay;
        movement->Target = _brightTransform;
        movement->InitPoint = {start.x, start.y, 0};
        // With a mask 100 wide at x 0, the sweep ends at 0 - 150 = -150. Only x is compared with
        // the end point.
        movement->EndPoint = {_brightOutlineMask->AnchoredPosition().x - 1.5F * mask, start.y, 0};
        // The speed is copied in, so a later change of the field does not reach a built movement.
        // The movement comes in as an argument; capturing its shared pointer would make it own
        // itself and never be freed.
        movement->MovementEquationFunc = [speed = _brightSpeed](EffectMovement& self) {
            Vector2 position = self.Target->AnchoredPosition();
            position.x -= speed * Time::DeltaTime();
            self.Target->SetAnchoredPosition(position);
            return position.x < self.EndPoint.x;
        };
        _brightEffectMovement = movement;
    }
    if (!_colorEffectMovement) {
        const Vector2 start = _colorTransform->AnchoredPosition();
        auto movement = std::make_shared<EffectMovement>();
        movement->AnimationStartDelaySeconds = _colorStartDelay;
        movement->Target = _colorTransform;
        movement->InitPoint = {start.x, start.y, 0};
        // A mask 100 wide at x 0 and a strip with a size delta of 40 give -140. This strip also
        // rises as fast as it moves left, so the y of 0 is not where it stops.
        movement->EndPoint = {
            _colorOutlineMask->AnchoredPosition().x - (_colorOutlineMask->Width() + _colorTransform->SizeDelta().x), 0,
            0};
        movement->MovementEquationFunc = [speed = _colorSpeed](EffectMovement& self) {
            Vector2 position = self.Target->AnchoredPosition();
            position.x -= speed * Time::DeltaTime();
            position.y += speed * Time::DeltaTime();
            self.Target->SetAnchoredPosition(position);
            return position.x < self.EndPoint.x;
        };
        _colorEffectMovement = movement;
    }
}

// Waits for the end of the frame before BuildMovements reads widths and positions. Both movements
// are appended whatever the queue holds, so a restart needs ResetEffect or StopEffect first.
Routine SeasonalTemporaryBoostEffect::StartEffect() {
    co_await EndOfFrame();
    BuildMovements();
    _effectMovements.push_back(_brightEffectMovement);
    _effectMovements.push_back(_colorEffectMovement);
    _isRunning = true;
    co_await _effectMovements.front()->Start();
}

void SeasonalTemporaryBoostEffect::OnUpdate() {
    if (_effectMovements.empty()) return;
    const std::shared_ptr<EffectMovement> head = _effectMovements.front();
    if (!head->canStart || !head->MovementEquationFunc(*head)) return;
    // The local pointer keeps the head in hand across the pop. Reset clears its canStart before it
    // rejoins the tail, so it stands still until its own Start has run again.
    _effectMovements.pop_front();
    head->Reset();
    _effectMovements.push_back(head);
    StartRoutine(_effectMovements.front()->Start());
}

// An empty queue is what halts OnUpdate, which does not look at _isRunning. The Reset calls also
// void a start delay still under way.
void SeasonalTemporaryBoostEffect::ResetEffect() {
    while (!_effectMovements.empty()) {
        _effectMovements.front()->Reset();
        _effectMovements.pop_front();
    }
}

void SeasonalTemporaryBoostEffect::StopEffect() {
    ResetEffect();
    _isRunning = false;
}

void MovingTextEffect::Describe(Fields& fields) {
    fields.Required("textRectTransform", _textRectTransform);
    fields.Required("textParentContainerRectTransform", _textParentContainerRectTransform);
    fields.Required("text", _text);
    fields("movingSpeed", _movingSpeed);
    fields("delayToRestart", _delayToRestart);
    fields("timeToFadeOut", _timeToFadeOut);
    fields("endOffset", _endOffset);
}

const std::string& MovingTextEffect::Text() const {
    return _text->Text();
}

// Positive when the text is wider than its frame: 260 in a frame of 200 gives 60. Zero or less
// means that it fits.
float MovingTextEffect::Overflow() const {
    return _text->PreferredWidth() - _textParentContainerRectTransform->Width();
}

void MovingTextEffect::SetOpacity(float opacity) {
    Color color = _text->GetColor();
    color.a = opacity;
    _text->SetColor(color);
}

void MovingTextEffect::OnStart() {
    _pause = StartRoutine(WaitToStart());
}

Routine MovingTextEffect::WaitToStart() {
    // Measured once the frame's layout has settled, and a text that overflows first rests at its start for a while.
    co_await EndOfFrame();
    _distanceToMove = Overflow() + _endOffset;
    if (_distanceToMove > 0 && _delayToRestart > 0) co_await Seconds(_delayToRestart);
    _playAnimation = _distanceToMove > 0;
}

// An empty string keeps the present text and only measures again.
void MovingTextEffect::RecalculateData(const std::string& innerText) {
    if (!innerText.empty()) _text->SetText(innerText);
    Restart();
    // Restart has just set this flag. Left set, the first slide would end in WaitDelay instead of
    // the fade, with the text still at its far end.
    _restarting = false;
    _distanceToMove = Overflow() + _endOffset;
    _playAnimation = _distanceToMove > 0;
    SetOpacity(1);
}

void MovingTextEffect::Restart() {
    // The text starts at the frame's left edge, half the frame's width left of its centre; its rectangle is anchored
    // at that edge, so the edge is (0, 0) here.
    _textRectTransform->SetAnchoredPosition({0, 0});
    SetOpacity(1);
    _restarting = true;
}

void MovingTextEffect::Stop() {
    _playAnimation = false;
    // A pause under way would set the text going again when it ends.
    _pause.Stop();
    Restart();
}

// With an overflow of 60 and an _endOffset of 20, RecalculateData sets a distance of 80. The text
// slides until that reaches -20, which is 100 units, then fades, and Restart puts it back.
void MovingTextEffect::OnUpdate() {
    if (!_playAnimation) return;
    if (_restarting && _distanceToMove <= 0) {
        _pause = StartRoutine(WaitDelay());
        return;
    }
    if (_distanceToMove + _endOffset <= 0) {
        // _timeToFadeOut works as opacity lost per second: at 2, a full fade takes half a second.
        const float opacity = _text->GetColor().a - _timeToFadeOut * Time::DeltaTime();
        SetOpacity(opacity);
        if (opacity <= 0) Restart();
        return;
    }
    const float step = _movingSpeed * Time::DeltaTime();
    Vector2 position = _textRectTransform->AnchoredPosition();
    position.x -= step;
    _textRectTransform->SetAnchoredPosition(position);
    _distanceToMove -= step;
}

Routine MovingTextEffect::WaitDelay() {
    // Cleared for the length of the pause, or OnUpdate would go on running meanwhile. With
    // _restarting cleared too, the next slide can reach its fade.
    _playAnimation = false;
    _restarting = false;
    if (_delayToRestart > 0) co_await Seconds(_delayToRestart);
    _playAnimation = true;
    // Measured again on each round, so a changed text or frame width counts from the next slide.
    _distanceToMove = Overflow();
}

void MiniSeasonalTemporaryBoost::Describe(Fields& fields) {
    fields.Required("temporaryBoostImage", _temporaryBoostImage);
    fields.Required("seasonalTemporaryBoostEffect", _seasonalTemporaryBoostEffect);
}

void MiniSeasonalTemporaryBoost::SetTemporaryBoostTexture(const Ref<Texture>& patternOrDecalTexture) {
    _temporaryBoostImage->SetTexture(patternOrDecalTexture);
}

// The routine started here covers the first sweep's delay; the effect's own OnUpdate starts the
// later ones.
void MiniSeasonalTemporaryBoost::StartEffect() {
    // A routine cannot start on a hidden object (it would only log an error), so a hidden icon stays still.
    if (GetSceneObject().ActiveInHierarchy()) StartRoutine(_seasonalTemporaryBoostEffect->StartEffect());
}

void MiniSeasonalTemporaryBoost::StopEffect() {
    _seasonalTemporaryBoostEffect->StopEffect();
}

}  // namespace karvex::gear
