#pragma once

#include <string>
#include <vector>

#include "base/ref.h"
#include "base/signal.h"
#include "engine/math/curve.h"
#include "engine/math/vector.h"
#include "engine/routines/routine.h"
#include "engine/scene/component.h"
#include "framework/ui/windows/window_view.h"
#include "game/menus/screens/mini_card_view_setup.h"

namespace karvex {
class Image;
class Label;
class RectTransform;
}  // namespace karvex
namespace karvex::ui {
class TweenOrchestrator;
}

namespace karvex::challenges {

class HeadshotChallenge;

/// Plays named clips of authored lengths on tracks, in place of a skeleton's animation: each clip moves its object's
/// scale and turn from one pose to another and says when it has run its length.
class SkullClipPlayer : public Component {
public:
    struct Clip {
        std::string name;
        float length = 0;
        Vector3 scaleFrom{1, 1, 1};
        Vector3 scaleTo{1, 1, 1};
        float turnFrom = 0;
        float turnTo = 0;

        void Describe(Fields& fields);
    };

    /// With the track and the clip's name.
    Signal<int, const std::string&> ClipCompleted;

    void Describe(Fields& fields) override;

    /// Replaces what plays on the track.
    void SetAnimation(int track, const std::string& name);
    /// Plays after what plays on the track.
    void AddAnimation(int track, const std::string& name);
    void SetEmptyAnimation(int track);
    void ClearTracks();
    void SetToSetupPose();
    /// Empty when nothing plays there.
    std::string Current(int track) const;
    int TrackCount() const { return static_cast<int>(_tracks.size()); }

private:
    struct Track {
        const Clip* clip = nullptr;
        float elapsed = 0;
        bool completed = false;
        std::vector<const Clip*> queue;
    };

    void OnCreate() override;
    void OnUpdate() override;
    const Clip* Find(const std::string& name) const;
    Track& TrackAt(int track);
    void Pose(const Clip& clip, float progress);

    std::vector<Clip> _clips;
    std::vector<Track> _tracks;
    Vector3 _setupScale{1, 1, 1};
};

/// The skull of the headshot challenge and its ten clips.
class HeadshotSkullIconAnimatorController : public Component {
public:
    struct SkullIconAnimationList {
        std::string CardStartHold = "CardStartHold";
        std::string CardAnimation = "CardAnimation";
        std::string CardEndHold = "CardEndHold";
        std::string EntranceAnimation = "EntranceAnimation";
        std::string FillStartHold = "FillStartHold";
        std::string Fill = "Fill";
        std::string FillEndHold = "FillEndHold";
        std::string CompleteStartHold = "CompleteStartHold";
        std::string Complete = "Complete";
        std::string CompleteEndHold = "CompleteEndHold";

        void Describe(Fields& fields);
    };

    Signal<> CardAnimationFinished;
    Signal<> EntranceAnimationFinished;
    Signal<> FillAnimationFinished;
    Signal<> CompleteAnimationFinished;

    void Describe(Fields& fields) override;

    SkullClipPlayer& SkullIcon();
    void SetCardStartHold() { Hold(_animList.CardStartHold); }
    void SetCardEndHold() { Hold(_animList.CardEndHold); }
    void SetFillStartHold() { Hold(_animList.FillStartHold); }
    void SetFillEndHold() { Hold(_animList.FillEndHold); }
    void SetCompleteStartHold() { Hold(_animList.CompleteStartHold); }
    void SetCompleteEndHold() { Hold(_animList.CompleteEndHold); }
    void PlayCardAnimation();
    void PlayEntrance();
    void PlayFillAnimation();
    void PlayCompleteAnimation();
    void StopAllTracks();
    void StopTrack(int track);
    void Reset();

private:
    void Hold(const std::string& name);
    /// Raises the signal once, when that clip completes on track 0.
    void RaiseOnceWhenCompleted(const std::string& name, Signal<>& finished);

    SkullIconAnimationList _animList;
    Ref<SkullClipPlayer> _skullIcon;
    bool _wasInitialized = false;
};

/// The bar, the count and the skull of the headshot challenge's popups and store panel, played as one sequence.
class HeadshotChallengeIconAndBarAnimator : public Component {
public:
    Signal<> AnimationStart;
    Signal<> AnimationEnd;
    Signal<float> AnimationTick;

    void Describe(Fields& fields) override;

    void InitUi();
    void Play();
    Routine AnimationSequence();
    void HardReset();
    void SoftReset();
    float BarFill() const;

private:
    void OnEntranceFinished();
    void Step(float& elapsed, float& progress);

    Curve _animationCurve = Curve::Linear(0, 0, 1, 1);
    float _barAndTextDuration = 0.2F;
    float _playSkullAnimTime = 0.5F;
    Ref<HeadshotSkullIconAnimatorController> _skullIcon;
    Ref<Image> _progressBarFill;
    int _headshotsCount = 0;
    int _headshotsRequired = 0;
    float _headshotsRatio = 0;
    RoutineHandle _playingRoutine;
};

/// The mini card of the level-end screens: the skull, and the bar and count moving by the headshots of the level.
class HeadshotChallengeCardUi : public ui::WindowView, public menus::MiniCardView {
public:
    void Describe(Fields& fields) override;

    /// The model (`App::HeadshotChallenge`); named apart from its class, which it would otherwise hide here.
    HeadshotChallenge& Challenge();
    void InitUi();
    void UpdateUi();
    Routine BarAndTextAnimationSequence();
    std::string AmountText() const;
    float BarFill() const;

    bool ShouldShow = false;

    bool ShouldShowMiniCardUi() const override;
    void SetupMiniCard(float height, bool keepShowingWhenFull) override;
    void UpdateVisibility() override { UpdateUi(); }
    int GetMiniCardHeight() const override;

private:
    void OnWillShow() override;
    void OnLateEnable() override;
    void OnWillDismiss() override;
    void OnTweensEnded(bool isPlayingForward);
    void ShowAmount(int shown);

    Ref<ui::TweenOrchestrator> _cardTweener;
    Ref<RectTransform> _uiContainer;
    Ref<Label> _amountLabel;
    Ref<Image> _progressBar;
    Curve _animationCurve = Curve::Linear(0, 0, 1, 1);
    float _barAndTextDuration = 0.8F;
    float _barAndTextDelay = 0.2F;
    Ref<HeadshotSkullIconAnimatorController> _skullIcon;
    int _headShotsBeforeLevel = 0;
    int _headShotsRequired = 0;
};

}  // namespace karvex::challenges
