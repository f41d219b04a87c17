#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "base/format.h"
#include "engine/tween/tweener.h"
#include "engine/widgets/sprite.h"

namespace karvex {
class Image;
class Label;
}  // namespace karvex

namespace karvex::ui {

/// Plays a set of tweeners together, and knows when the last has ended.
class TweenOrchestrator : public Component {
public:
    /// Both with whether the direction is forward.
    Signal<bool> OnTweensStarted;
    Signal<bool> OnTweensEnded;

    void Describe(Fields& fields) override;

    void PlayTweens(bool playForward);
    /// The same, first putting each at the beginning of that direction: an animated button's play, reset and play of
    /// a group. The first play is a silent one: a group played twice in one call would raise `OnTweensStarted` twice
    /// for one showing, and a listener that starts something on it (a sound, a count of shows) would do so twice.
    void PlayFromBeginning(bool playForward);
    /// From where they are, unannounced.
    void PlayTweensReverse() { PlayAll(false); }
    void ResetTweens();
    bool IsPlaying() const { return !_tweensPlaying.empty(); }

private:
    void PlayAll(bool forward);
    void TweenEnded(Tweener& tweener);

    bool _disableObjectAfterTweensPlay = false;
    bool _resetTweensAfterPlay = false;
    std::vector<Ref<Tweener>> _tweensToPlay;
    std::vector<Ref<Tweener>> _tweensPlaying;
};

/// Drives other tweeners, whose delays and durations it reads as fractions of its own run.
class TweenSequencer : public Tweener {
public:
    void Describe(Fields& fields) override;

    void PlayForward() override;
    void PlayReverse() override;
    /// Puts every child in its start or its end state, and then itself.
    void ResetTweens(bool start);
    /// Samples the children at the playback factor, without playing.
    void ForceUpdate() { Apply(_playback, false); }
    void SetPlaybackTime(float playback) { _playback = playback; }
    float GetDenormalizedDuration(const Tweener& tweener) const { return tweener.Duration() * Duration(); }
    float GetDenormalizedDelay(const Tweener& tweener) const { return Delay() + tweener.Delay() * Duration(); }

private:
    void Apply(float factor, bool isFinished) override;

    std::vector<Ref<Tweener>> _tweens;
    float _playback = 0;
};

/// Plays its object's tweeners from the start each time it is enabled.
class UITweenerControl : public Component {
public:
    void Describe(Fields& fields) override { fields("_playOnEnable", _playOnEnable); }

    /// The tweeners on its object, found on first use.
    const std::vector<Ref<Tweener>>& Tweeners();

private:
    void OnEnable() override;

    bool _playOnEnable = true;
    std::optional<std::vector<Ref<Tweener>>> _tweeners;
};

/// A line of text with an icon and an entrance.
class BulletPointLine : public Component {
public:
    void Describe(Fields& fields) override;

    /// Shows the text of the key, formatted with the arguments.
    void UpdateLine(std::string localizationKeyString, std::vector<FormatArgument> localizationArgsArray = {});
    void AnimateLine(bool playForward) { _tweens->PlayTweens(playForward); }
    void ResetTweeners() { _tweens->ResetTweens(); }
    TweenOrchestrator& Tweens() const { return *_tweens; }
    Signal<bool>& OnTweenStart() const { return _tweens->OnTweensStarted; }
    Signal<bool>& OnTweensEnded() const { return _tweens->OnTweensEnded; }

private:
    void OnStart() override { ShowIcon(); }
    void ShowIcon();

    Ref<Label> _lineLabel;
    Ref<Image> _bulletPointIconSlot;
    Sprite _bulletPointIcon;
    Ref<TweenOrchestrator> _tweens;
    std::string _localizationKey;
    /// Given with `UpdateLine` only: the content names the key, and arguments come from the code that fills the line.
    std::vector<FormatArgument> _localizationArgs;
};

/// Brings lines in one after another.
class BulletPointBoxAnimator : public Component {
public:
    Signal<bool> OnAnimationStarted;
    /// The last line has started.
    Signal<bool> OnAnimationEnded;

    void Describe(Fields& fields) override;
    void PlayAnimation(bool playForward);
    void ResetAnimation();

private:
    Routine PlayLines(bool playForward);

    bool _delayOnShow = true;
    float _betweenLinesDelay = 0.3F;
    std::vector<Ref<BulletPointLine>> _bulletPointLines;
};

}  // namespace karvex::ui
