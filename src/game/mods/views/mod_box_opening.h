#pragma once

#include <vector>

#include "base/signal.h"
#include "engine/routines/routine.h"
#include "engine/scene/component.h"
#include "game/mods/model/mod_item.h"
#include "game/mods/views/mod_popup_window.h"

namespace karvex {
class AudioClip;
class AudioSource;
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

    /// The animation's events call the triggers by name.
    void Describe(Fields& fields) override;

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

class GatchaBoxAudio;

/// Plays the box's sounds at its key frames, and the sound of a mod flying to its place; a clip that has not loaded
/// yet is left out.
class GatchaAudioPlayer final : public Component {
public:
    void Describe(Fields& fields) override;
    void PlayModMovementSound();
    void StopAudio();
    bool IsPlaying() const;
    GatchaBoxAudio* AudioList() const { return _audioList; }

    void OnGatchaAnimStart();
    void OnGatchaAnimBoxLanded();
    void OnGatchaAnimBoxOpened();

private:
    void OnCreate() override;
    void OnEnable() override;
    void OnDisable() override;
    void Play(const Ref<AudioClip>& clip);

    Ref<AudioSource> _soundPlayer;
    GatchaBoxAudio* _audioList = nullptr;
    Ref<GatchaAnimEvents> _gatchaAnim;
};

/// The opening of a bought box in the shared 3D view: a tap on the skip area ends it at once; otherwise it holds the
/// opened box a moment after the animation's end.
class OpenGatchaBoxUi final : public ModPopupWindow {
public:
    void Describe(Fields& fields) override;

    void SetBuyThanks(ModBuyThanks* thanks) { _modBuyThanks = thanks; }
    /// Prepares the box in the view and shows the opening. Nothing of ours calls it: the purchase popups take these two
    /// steps themselves.
    void StartOpenGatchaAnimation(const ModItemPtr& mod);
    void StartOpenGatchaAnimation(const std::vector<ModItemPtr>& mods);
    void SkipAnimation(const ModItemPtr& mod);
    void SkipAnimation(const std::vector<ModItemPtr>& mods);
    /// One mod alone, or several side by side, without the box. Nothing of ours calls it: a box bought here always
    /// opens, or skips to what it gave.
    void SetUpAndShow(const ModItemPtr& mod);
    void SetUpAndShow(const std::vector<ModItemPtr>& mods);
    /// The skip area's tap, which content binds here: the area is part of this popup's template, which does not know
    /// the purchase popup that decides what it skips to.
    void OnPressedSkip();
    const Ref<GatchaAnimEvents>& GatchaBoxEvents() const { return _gatchaBoxEvents; }

protected:
    void OnCreate() override;
    void OnEnable() override;
    void OnDisable() override;

private:
    void OnGatchaAnimEnd();
    Routine LoadMod3DView();
    Routine HoldAnimation();
    void SubscribeToEnd();

    /// The opening is one template that both purchase popups take in, so the one that holds it hands itself over as
    /// it shows, rather than the template naming it.
    ModBuyThanks* _modBuyThanks = nullptr;
    Ref<SceneObject> _skipAreaGo;
    float _holdTime = 1.2F;
    Ref<GatchaAnimEvents> _gatchaBoxEvents;
    RoutineHandle _hold;
};

}  // namespace karvex::mods
