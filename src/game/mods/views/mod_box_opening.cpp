#include "game/mods/views/mod_box_opening.h"

#include "engine/audio/audio_source.h"
#include "engine/routines/waits.h"
#include "engine/scene/scene_object.h"
#include "game/app/app.h"
#include "game/app/holdings.h"
#include "game/mods/model/mod_assets.h"
#include "game/mods/model/mod_manager.h"
#include "game/mods/views/mod_3d_view.h"
#include "game/mods/views/mod_buy_thanks.h"

namespace karvex::mods {

KARVEX_COMPONENT(GatchaAnimEvents);
KARVEX_COMPONENT(GatchaAudioPlayer);
KARVEX_COMPONENT(OpenGatchaBoxUi);

void GatchaAnimEvents::Describe(Fields& fields) {
    fields.Method("TriggerGatchaAnimStart", &GatchaAnimEvents::TriggerGatchaAnimStart);
    fields.Method("TriggerGatchaAnimBoxLanded", &GatchaAnimEvents::TriggerGatchaAnimBoxLanded);
    fields.Method("TriggerGatchaAnimBoxOpened", &GatchaAnimEvents::TriggerGatchaAnimBoxOpened);
    fields.Method("TriggerGatchaAnimModDelivered", &GatchaAnimEvents::TriggerGatchaAnimModDelivered);
    fields.Method("TriggerGatchaAnimEnd", &GatchaAnimEvents::TriggerGatchaAnimEnd);
}

void GatchaAudioPlayer::Describe(Fields& fields) {
    fields.Required("_soundPlayer", _soundPlayer);
}

void GatchaAudioPlayer::OnCreate() {
    _gatchaAnim = GetComponent<GatchaAnimEvents>();
}

void GatchaAudioPlayer::Play(const Ref<AudioClip>& clip) {
    if (clip) _soundPlayer->PlayOneShot(clip);
}

bool GatchaAudioPlayer::IsPlaying() const {
    return _soundPlayer->IsPlaying();
}

void GatchaAudioPlayer::OnEnable() {
    // An object without the box's events has no key frames to sound at.
    if (_gatchaAnim) {
        _gatchaAnim->GatchaAnimStart.Subscribe(this, &GatchaAudioPlayer::OnGatchaAnimStart);
        _gatchaAnim->GatchaAnimBoxLanded.Subscribe(this, &GatchaAudioPlayer::OnGatchaAnimBoxLanded);
        _gatchaAnim->GatchaAnimBoxOpened.Subscribe(this, &GatchaAudioPlayer::OnGatchaAnimBoxOpened);
    }
    // The clips belong to the mod manager's asset collection; a view shown without the manager plays nothing.
    if (ModManager* manager = app::Holdings::Find<ModManager>()) {
        _audioList = &manager->ModAssets().GatchaAudio();
        _audioList->LoadAudio();
    }
}

void GatchaAudioPlayer::OnDisable() {
    // An object without the box's events had nothing to listen to.
    if (!_gatchaAnim) return;
    _gatchaAnim->GatchaAnimStart.Unsubscribe(this, &GatchaAudioPlayer::OnGatchaAnimStart);
    _gatchaAnim->GatchaAnimBoxLanded.Unsubscribe(this, &GatchaAudioPlayer::OnGatchaAnimBoxLanded);
    _gatchaAnim->GatchaAnimBoxOpened.Unsubscribe(this, &GatchaAudioPlayer::OnGatchaAnimBoxOpened);
}

void GatchaAudioPlayer::OnGatchaAnimStart() {
    if (_audioList) Play(_audioList->GatchaStart());
}

void GatchaAudioPlayer::OnGatchaAnimBoxLanded() {
    if (_audioList) Play(_audioList->GatchaBoxOpen());
}

void GatchaAudioPlayer::OnGatchaAnimBoxOpened() {
    if (_audioList) Play(_audioList->GatchaModDelivered());
}

void GatchaAudioPlayer::PlayModMovementSound() {
    if (_audioList) Play(_audioList->GatchaModMovement());
}

void GatchaAudioPlayer::StopAudio() {
    _soundPlayer->Stop();
}

void OpenGatchaBoxUi::Describe(Fields& fields) {
    ModPopupWindow::Describe(fields);
    fields.Required("_SkipAreaGo", _skipAreaGo);
    fields("_holdTime", _holdTime);
    fields.Method("SkipAnimation", &OpenGatchaBoxUi::OnPressedSkip);
}

void OpenGatchaBoxUi::OnPressedSkip() {
    _modBuyThanks->SkipAnimation();
}

void OpenGatchaBoxUi::OnCreate() {
    ModPopupWindow::OnCreate();
    StartRoutine(LoadMod3DView());
}

Routine OpenGatchaBoxUi::LoadMod3DView() {
    while (!HasMod3DView()) co_await NextFrame();
    _gatchaBoxEvents = Mod3DView()->GatchaBoxEvents();
    // A box bought before the view had come would otherwise open for good, ending only when the player taps.
    if (IsActiveAndEnabled()) SubscribeToEnd();
}

void OpenGatchaBoxUi::SubscribeToEnd() {
    if (!_gatchaBoxEvents) return;
    _gatchaBoxEvents->GatchaAnimEnd.Unsubscribe(this, &OpenGatchaBoxUi::OnGatchaAnimEnd);
    _gatchaBoxEvents->GatchaAnimEnd.Subscribe(this, &OpenGatchaBoxUi::OnGatchaAnimEnd);
}

void OpenGatchaBoxUi::OnEnable() {
    ModPopupWindow::OnEnable();
    _skipAreaGo->SetActive(true);
    SubscribeToEnd();
}

void OpenGatchaBoxUi::OnDisable() {
    _skipAreaGo->SetActive(false);
    if (_gatchaBoxEvents) _gatchaBoxEvents->GatchaAnimEnd.Unsubscribe(this, &OpenGatchaBoxUi::OnGatchaAnimEnd);
    // A popup closed during its hold (its purchase popup dismissed) reports no end of an opening that is gone.
    _hold.Stop();
    ModPopupWindow::OnDisable();
}

void OpenGatchaBoxUi::StartOpenGatchaAnimation(const ModItemPtr& mod) {
    if (_mod3DView) _mod3DView->SetUpSingleAnimate(mod);
    Show();
}

void OpenGatchaBoxUi::StartOpenGatchaAnimation(const std::vector<ModItemPtr>& mods) {
    if (_mod3DView) _mod3DView->SetUpMultipleAnimate(mods);
    Show();
}

void OpenGatchaBoxUi::SetUpAndShow(const ModItemPtr& mod) {
    if (_mod3DView) _mod3DView->SetUpSingleDisplay(mod, _mod3DView->ModStorePopupPos());
    Show();
}

void OpenGatchaBoxUi::SetUpAndShow(const std::vector<ModItemPtr>& mods) {
    if (_mod3DView) _mod3DView->SetUpMultipleDisplay(mods, _mod3DView->PackStorePopupPos());
    Show();
}

void OpenGatchaBoxUi::OnGatchaAnimEnd() {
    // An animation that ends again restarts the hold rather than report the end twice.
    _hold.Stop();
    _hold = StartRoutine(HoldAnimation());
}

Routine OpenGatchaBoxUi::HoldAnimation() {
    co_await Seconds(_holdTime);
    // Only the box's own events start the hold, so they are known here.
    _gatchaBoxEvents->GetSceneObject().SetActive(false);
    _modBuyThanks->UpdateState(GatchaBoxAnim::FinishedBoxAnim);
}

void OpenGatchaBoxUi::SkipAnimation(const ModItemPtr& mod) {
    _skipAreaGo->SetActive(false);
    // A skip during the hold ends the opening: the hold must not report its end a second time.
    _hold.Stop();
    if (_mod3DView) {
        _mod3DView->SkipAnim();
        _mod3DView->SetUpSingleDisplay(mod, _mod3DView->ModStorePopupPos());
    }
    Show();
    _modBuyThanks->UpdateState(GatchaBoxAnim::FinishedBoxAnim);
}

void OpenGatchaBoxUi::SkipAnimation(const std::vector<ModItemPtr>& mods) {
    _skipAreaGo->SetActive(false);
    // As for one mod.
    _hold.Stop();
    if (_mod3DView) {
        _mod3DView->SkipAnim();
        _mod3DView->SetUpMultipleDisplay(mods, _mod3DView->PackStorePopupPos());
    }
    Show();
    _modBuyThanks->UpdateState(GatchaBoxAnim::FinishedBoxAnim);
}

}  // namespace karvex::mods
