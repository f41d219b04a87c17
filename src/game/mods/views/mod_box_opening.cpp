#include "game/mods/views/mod_box_opening.h"

#include <algorithm>
#include <cmath>

#include "engine/audio/audio_source.h"
#include "engine/routines/waits.h"
#include "engine/scene/scene_object.h"
#include "engine/scene/time.h"
#include "engine/widgets/image.h"
#include "engine/widgets/rect_transform.h"
#include "game/app/app.h"
#include "game/mods/model/mod_assets.h"
#include "game/mods/model/mod_manager.h"
#include "game/mods/views/mod_buy_thanks.h"

namespace karvex::mods {

KARVEX_COMPONENT(GatchaAnimEvents);
KARVEX_COMPONENT(GatchaBoxAnimator);
KARVEX_COMPONENT(GatchaAudioPlayer);
KARVEX_COMPONENT(OpenGatchaBoxUi);

namespace {

float EaseOutBack(float t) {
    const float c = 1.70158F;
    const float u = t - 1;
    return 1 + (c + 1) * u * u * u + c * u * u;
}

}  // namespace

void GatchaBoxAnimator::Describe(Fields& fields) {
    fields("_events", _events);
    fields("_box", _box);
    fields("_lid", _lid);
    fields("_glow", _glow);
    fields("_modIcons", _modIcons);
    fields("_dropSeconds", _dropSeconds);
    fields("_shakeSeconds", _shakeSeconds);
    fields("_openSeconds", _openSeconds);
    fields("_deliverSeconds", _deliverSeconds);
    fields("_dropHeight", _dropHeight);
}

void GatchaBoxAnimator::ShowMods(const std::vector<ModItemPtr>& mods, bool shown) {
    ModManager& manager = app::App::ModManager();
    for (std::size_t i = 0; i < _modIcons.size(); ++i) {
        const Ref<Image>& icon = _modIcons[i];
        if (!icon) continue;
        const bool has = shown && i < mods.size();
        icon->GetSceneObject().SetActive(has);
        if (!has) continue;
        icon->GetTransform().SetLocalScale({1, 1, 1});
        manager.ModAssets().ModBgTextures().SetModUiIcon(icon, *mods[i]);
    }
}

void GatchaBoxAnimator::Play(const std::vector<ModItemPtr>& mods) {
    _mods = mods;
    StopRoutine(_routine);
    GetSceneObject().SetActive(true);
    if (_box) _box->GetSceneObject().SetActive(true);
    ShowMods(mods, false);
    _routine = StartRoutine(Animate());
}

void GatchaBoxAnimator::Skip(const std::vector<ModItemPtr>& mods) {
    StopRoutine(_routine);
    _playing = false;
    GetSceneObject().SetActive(true);
    if (_box) _box->GetSceneObject().SetActive(false);
    if (_glow) _glow->SetActive(true);
    ShowMods(mods, true);
}

Routine GatchaBoxAnimator::Animate() {
    _playing = true;
    if (_glow) _glow->SetActive(false);
    if (_lid) _lid->GetSceneObject().SetActive(true);
    if (_events) _events->TriggerGatchaAnimStart();
    for (float t = 0; t < _dropSeconds; t += Time::DeltaTime()) {
        const float share = std::clamp(t / _dropSeconds, 0.0F, 1.0F);
        if (_box) _box->SetShift({0, _dropHeight * (1 - share * share)});
        co_await NextFrame();
    }
    if (_box) _box->SetShift({0, 0});
    if (_events) _events->TriggerGatchaAnimBoxLanded();
    for (float t = 0; t < _shakeSeconds; t += Time::DeltaTime()) {
        const float wobble = std::sin(t * 40) * 8 * (1 - t / _shakeSeconds);
        if (_box) _box->SetShift({wobble, 0});
        co_await NextFrame();
    }
    if (_box) _box->SetShift({0, 0});
    if (_lid) _lid->GetSceneObject().SetActive(false);
    if (_glow) _glow->SetActive(true);
    if (_events) _events->TriggerGatchaAnimBoxOpened();
    ShowMods(_mods, true);
    for (float t = 0; t < _openSeconds; t += Time::DeltaTime()) {
        const float scale = EaseOutBack(std::clamp(t / _openSeconds, 0.0F, 1.0F));
        for (const Ref<Image>& icon : _modIcons) {
            if (icon && icon->GetSceneObject().ActiveSelf()) icon->GetTransform().SetLocalScale({scale, scale, 1});
        }
        co_await NextFrame();
    }
    for (const Ref<Image>& icon : _modIcons) {
        if (icon) icon->GetTransform().SetLocalScale({1, 1, 1});
    }
    if (_events) _events->TriggerGatchaAnimModDelivered();
    co_await Seconds(_deliverSeconds);
    if (_box) _box->GetSceneObject().SetActive(false);
    _playing = false;
    if (_events) _events->TriggerGatchaAnimEnd();
}

void GatchaAudioPlayer::Describe(Fields& fields) {
    fields("_soundPlayer", _soundPlayer);
    fields("_gatchaAnim", _gatchaAnim);
}

void GatchaAudioPlayer::Play(const Ref<AudioClip>& clip) {
    if (_soundPlayer && clip) _soundPlayer->PlayOneShot(clip);
}

void GatchaAudioPlayer::OnEnable() {
    if (!_gatchaAnim) return;
    const GatchaBoxAudio& audio = app::App::ModManager().ModAssets().GatchaAudio();
    _gatchaAnim->GatchaAnimStart.Subscribe(this, [this, clip = audio.shakeClip] { Play(clip); });
    _gatchaAnim->GatchaAnimBoxLanded.Subscribe(this, [this, clip = audio.openClip] { Play(clip); });
    _gatchaAnim->GatchaAnimBoxOpened.Subscribe(this, [this, clip = audio.revealClip] { Play(clip); });
}

void GatchaAudioPlayer::OnDisable() {
    if (!_gatchaAnim) return;
    _gatchaAnim->GatchaAnimStart.UnsubscribeAll(this);
    _gatchaAnim->GatchaAnimBoxLanded.UnsubscribeAll(this);
    _gatchaAnim->GatchaAnimBoxOpened.UnsubscribeAll(this);
}

void GatchaAudioPlayer::PlayModMovementSound() {
    Play(app::App::ModManager().ModAssets().GatchaAudio().flyClip);
}

void GatchaAudioPlayer::StopAudio() {
    if (_soundPlayer) _soundPlayer->Stop();
}

void OpenGatchaBoxUi::Describe(Fields& fields) {
    fields("_SkipAreaGo", _SkipAreaGo);
    fields("_holdTime", _holdTime);
    fields("_gatchaBoxEvents", _gatchaBoxEvents);
    fields("_animator", _animator);
    fields("_audio", _audio);
    fields.Method("SkipAnimation", &OpenGatchaBoxUi::OnPressedSkip);
}

void OpenGatchaBoxUi::OnPressedSkip() {
    if (_modBuyThanks) _modBuyThanks->SkipAnimation();
}

void OpenGatchaBoxUi::Show() {
    GetSceneObject().SetActive(true);
}

void OpenGatchaBoxUi::Dismiss() {
    GetSceneObject().SetActive(false);
}

void OpenGatchaBoxUi::OnEnable() {
    if (_SkipAreaGo) _SkipAreaGo->SetActive(true);
    if (_gatchaBoxEvents) {
        _gatchaBoxEvents->GatchaAnimEnd.UnsubscribeAll(this);
        _gatchaBoxEvents->GatchaAnimEnd.Subscribe(this, &OpenGatchaBoxUi::OnGatchaAnimEnd);
    }
}

void OpenGatchaBoxUi::OnDisable() {
    if (_SkipAreaGo) _SkipAreaGo->SetActive(false);
    if (_gatchaBoxEvents) _gatchaBoxEvents->GatchaAnimEnd.UnsubscribeAll(this);
}

void OpenGatchaBoxUi::StartOpenGatchaAnimation(const std::vector<ModItemPtr>& mods) {
    Show();
    if (_animator) _animator->Play(mods);
}

void OpenGatchaBoxUi::OnGatchaAnimEnd() {
    StartRoutine(HoldAnimation());
}

Routine OpenGatchaBoxUi::HoldAnimation() {
    co_await Seconds(_holdTime);
    if (_modBuyThanks) _modBuyThanks->UpdateState(GatchaBoxAnim::FinishedBoxAnim);
}

void OpenGatchaBoxUi::SkipAnimation(const std::vector<ModItemPtr>& mods) {
    if (_SkipAreaGo) _SkipAreaGo->SetActive(false);
    if (_animator && _animator->IsPlaying() && _audio) _audio->StopAudio();
    if (_animator) _animator->Skip(mods);
    Show();
    if (_modBuyThanks) _modBuyThanks->UpdateState(GatchaBoxAnim::FinishedBoxAnim);
}

}  // namespace karvex::mods
