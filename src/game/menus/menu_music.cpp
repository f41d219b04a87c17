#include "game/menus/menu_music.h"

#include <algorithm>
#include <utility>

#include "engine/audio/audio_source.h"
#include "engine/scene/scene_object.h"
#include "engine/widgets/controls/button.h"
#include "framework/core/assets/weak_reference.h"
#include "framework/core/audio/music.h"
#include "game/app/app.h"
#include "game/app/mission_content.h"
#include "game/bundles/bundles.h"

namespace karvex::menus {

KARVEX_ASSET(MenuMusicResourcesData);
KARVEX_COMPONENT(MenuMusic);

void MenuMusicResourcesData::Describe(Fields& fields) {
    fields("_oldButtonPressClip", _oldButtonPressClip);
    fields("_newMenuMusic", _newMenuMusic);
    fields("_christmasLiveEventMenuMusic", _christmasLiveEventMenuMusic);
    fields("_changeRegionClip", _changeRegionClip);
    fields("_changeLevelClip", _changeLevelClip);
    fields("_backButtonClip", _backButtonClip);
    fields("_changeWeaponClip", _changeWeaponClip);
    fields("_pressArsenalClip", _pressArsenalClip);
    fields("_buttonInnerWindowClip", _buttonInnerWindowClip);
}

void MenuMusicResourcesData::BundledMusic::Describe(Fields& fields) {
    fields("_bundleName", bundleName);
    fields("_clipName", clipName);
    fields("_volume", volume);
}

void MenuMusic::Describe(Fields& fields) {
    fields.Required("_data", _data);
}

void MenuMusic::OnCreate() {
    App::MenusLoaded().Subscribe(this, &MenuMusic::StartMenuMusic);
    Button::AnyClicked().Subscribe(this, &MenuMusic::OnAnyButtonClicked);
}

void MenuMusic::OnDestroy() {
    // The application object goes last of all, when there may be no application left to unsubscribe from.
    if (App::IsValid()) App::MenusLoaded().UnsubscribeAll(this);
    Button::AnyClicked().UnsubscribeAll(this);
}

void MenuMusic::OnStart() {
    StartMenuMusic();
}

void MenuMusic::StartMenuMusic() {
    StartRoutine(PlayOnceContentIsKnown());
}

// The wait ends once the manifest's loading has ended, installed or not: a shipped manifest that cannot be installed
// leaves no content to wait for, and waiting for it to be ready would keep the menus silent for the whole run.
Routine MenuMusic::PlayOnceContentIsKnown() {
    co_await app::WaitForManifest();
    Play();
}

void MenuMusic::Play() {
    if (App::State() == app::AppState::Menus) Play(_data->MenuMusic());
}

// The music is told apart by its clip rather than by its description: the event's music is described afresh at each
// call, and one clip is one piece of music whatever describes it.
void MenuMusic::Play(const core::AudioClipInfo& music) {
    const Ref<AudioClip> clip = music.Clip();
    if (_isPlaying && clip == _currentAudio && core::Music::IsPlayingMusic(clip)) {
        core::Music::Unpause();
        core::Music::FadeVolume(music.Volume(), FadeDuration);
        return;
    }
    core::Music::Stop(0);
    _currentAudio = clip;
    core::Music::Play(music);
    _isPlaying = true;
}

void MenuMusic::PlayChristmasLiveEventMusic() {
    // The event's screen may present while the application is being torn down, when there is no state to ask.
    if (!App::IsValid() || App::State() != AppState::Menus) return;
    const MenuMusicResourcesData::BundledMusic& music = _data->ChristmasLiveEventMenuMusic();
    bundles::Bundles& bundles = App::Bundles();
    bundles::IBundle* bundle = bundles.GetBundle(music.bundleName);
    if (bundle && bundles.IsReady(bundles::BundleSet{bundle})) {
        if (const Ref<AudioClip> clip = bundles.LoadAsset<AudioClip>(music.clipName, bundle)) {
            Play(core::AudioClipInfo(clip, music.volume));
            return;
        }
        // A ready bundle that lacks the clip is content out of step with the game: the menus' music plays instead.
    }
    // The event's music waits for its bundle, loaded in the background with no one to tell: the next call finds it
    // there. Meanwhile the menus' own music plays.
    core::WeakReferenceController::LoadBundleAsync(music.bundleName);
    Play();
}

void MenuMusic::Stop() {
    core::Music::FadeVolume(0, FadeDuration);
}

// Not static, unlike a plain player of sounds: it keeps the clips of this frame. One click often reaches two handlers
// (the button's own and its screen's) that ask for the same clip, which would otherwise sound twice over itself. The
// sound switch is asked here because our detached sources do not follow it the way the toolkit's sound player would;
// an entry with no clip authored plays nothing.
void MenuMusic::PlayUiSound(const core::AudioClipInfo& clipInfo) {
    const Ref<AudioClip> clip = clipInfo.Clip();
    if (!clip || !core::SoundSwitch::IsOn() || std::ranges::count(_soundsOfThisFrame, clip) > 0) return;
    _soundsOfThisFrame.push_back(clip);
    AudioSource::PlayDetached(clip, clipInfo.Volume());
}

// Our widget toolkit's buttons carry no sound of their own: a button that played none of the sounds above in the
// frame of its click gets the press sound, once a frame however many sounds were asked for.
void MenuMusic::OnAnyButtonClicked(Button& button) {
    if (!button.IsSilent()) _wasButtonClicked = true;
}

void MenuMusic::OnLateUpdate() {
    if (std::exchange(_wasButtonClicked, false) && _soundsOfThisFrame.empty()) PlayButtonPressClip();
    _soundsOfThisFrame.clear();
}

}  // namespace karvex::menus
