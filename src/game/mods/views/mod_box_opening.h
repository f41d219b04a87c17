#pragma once

#include <vector>

#include "base/signal.h"
#include "engine/routines/routine.h"
#include "engine/scene/component.h"
#include "game/mods/model/mod_item.h"

namespace karvex {
class AudioClip;
class AudioSource;
class Image;
class Label;
class RectTransform;
}  // namespace karvex

namespace karvex::mods {

class ModBuyThanks;

/// The stages through which a mod purchase popup goes.
KARVEX_ENUM(GatchaBoxAnim, StartBoxAnim, FinishedBoxAnim, DismissPopup);

/// The five key frames of a box being opened, raised by its animation in this order.
class GatchaAnimEvents final : public Component {
public:
    Signal<> GatchaAnimStart;
    Signal<> GatchaAnimBoxLanded;
    Signal<> GatchaAnimBoxOpened;
    Signal<> GatchaAnimModDelivered;
    Signal<> GatchaAnimEnd;

    void TriggerGatchaAnimStart() { Raise(GatchaAnimStart); }
    void TriggerGatchaAnimBoxLanded() { Raise(GatchaAnimBoxLanded); }
    void TriggerGatchaAnimBoxOpened() { Raise(GatchaAnimBoxOpened); }
    void TriggerGatchaAnimModDelivered() { Raise(GatchaAnimModDelivered); }
    void TriggerGatchaAnimEnd() { Raise(GatchaAnimEnd); }

private:
    static void Raise(Signal<>& event) {
        if (event.HasSubscribers()) event();
    }
};

/// The box's animation: it drops in, lands, opens and delivers the mods, raising the key frames as it goes.
class GatchaBoxAnimator final : public Component {
public:
    void Describe(Fields& fields) override;

    /// Starts from the top with these mods in the box.
    void Play(const std::vector<ModItemPtr>& mods);
    /// Puts the box away and the mods in their places at once.
    void Skip(const std::vector<ModItemPtr>& mods);
    bool IsPlaying() const { return _playing; }

private:
    Routine Animate();
    void ShowMods(const std::vector<ModItemPtr>& mods, bool shown);

    Ref<GatchaAnimEvents> _events;
    Ref<RectTransform> _box;
    Ref<Image> _lid;
    Ref<SceneObject> _glow;
    std::vector<Ref<Image>> _modIcons;
    float _dropSeconds = 0.45F;
    float _shakeSeconds = 0.5F;
    float _openSeconds = 0.35F;
    float _deliverSeconds = 0.5F;
    float _dropHeight = 520;
    std::vector<ModItemPtr> _mods;
    RoutineHandle _routine;
    bool _playing = false;
};

/// Plays the box's sounds at its key frames.
class GatchaAudioPlayer final : public Component {
public:
    void Describe(Fields& fields) override;
    void PlayModMovementSound();
    void StopAudio();

private:
    void OnEnable() override;
    void OnDisable() override;
    void Play(const Ref<AudioClip>& clip);

    Ref<AudioSource> _soundPlayer;
    Ref<GatchaAnimEvents> _gatchaAnim;
};

/// The opening of a bought box: a tap on the skip area ends it at once; otherwise it holds the result a moment.
class OpenGatchaBoxUi final : public Component {
public:
    void Describe(Fields& fields) override;

    void SetBuyThanks(ModBuyThanks* thanks) { _modBuyThanks = thanks; }
    void StartOpenGatchaAnimation(const std::vector<ModItemPtr>& mods);
    void SkipAnimation(const std::vector<ModItemPtr>& mods);
    /// The skip area's tap: the purchase popup decides what it skips to.
    void OnPressedSkip();
    void Show();
    void Dismiss();

private:
    void OnEnable() override;
    void OnDisable() override;
    void OnGatchaAnimEnd();
    Routine HoldAnimation();

    ModBuyThanks* _modBuyThanks = nullptr;
    Ref<SceneObject> _SkipAreaGo;
    float _holdTime = 1.2F;
    Ref<GatchaAnimEvents> _gatchaBoxEvents;
    Ref<GatchaBoxAnimator> _animator;
    Ref<GatchaAudioPlayer> _audio;
};

}  // namespace karvex::mods
