#pragma once

#include <vector>

#include "engine/content/asset.h"
#include "engine/scene/component.h"
#include "framework/core/audio/audio_clip_info.h"

namespace karvex {
class Button;
}

namespace karvex::menus {

/// The menus' music and interface sounds.
class MenuMusicResourcesData : public Asset {
public:
    void Describe(Fields& fields) override;

    /// The Christmas event's music, a clip of a content bundle. It is named by its bundle and its name there, which is
    /// how the bundles look a clip up; a clip description's weak reference names one of the game's own assets.
    struct BundledMusic {
        std::string bundleName;
        std::string clipName;
        float volume = 1;
        void Describe(Fields& fields);
    };

    const core::AudioClipInfo& OldButtonPressClip() const { return _oldButtonPressClip; }
    const core::AudioClipInfo& MenuMusic() const { return _newMenuMusic; }
    const BundledMusic& ChristmasLiveEventMenuMusic() const { return _christmasLiveEventMenuMusic; }
    const core::AudioClipInfo& ChangeRegionClip() const { return _changeRegionClip; }
    const core::AudioClipInfo& ChangeLevelClip() const { return _changeLevelClip; }
    const core::AudioClipInfo& BackButtonClip() const { return _backButtonClip; }
    const core::AudioClipInfo& ChangeWeaponClip() const { return _changeWeaponClip; }
    const core::AudioClipInfo& PressArsenalClip() const { return _pressArsenalClip; }
    const core::AudioClipInfo& ButtonIneerWindowClip() const { return _buttonInnerWindowClip; }

private:
    core::AudioClipInfo _oldButtonPressClip;
    core::AudioClipInfo _newMenuMusic;
    BundledMusic _christmasLiveEventMenuMusic;
    core::AudioClipInfo _changeRegionClip;
    core::AudioClipInfo _changeLevelClip;
    core::AudioClipInfo _backButtonClip;
    core::AudioClipInfo _changeWeaponClip;
    core::AudioClipInfo _pressArsenalClip;
    core::AudioClipInfo _buttonInnerWindowClip;
};

/// Plays the menus' music, and the interface's sounds. Every button that is not "silent" clicks by itself, unless its
/// handlers play one of these instead.
class MenuMusic : public Component {
public:
    /// Seconds of a fade of the music.
    static constexpr float FadeDuration = 2;

    void Describe(Fields& fields) override;

    /// Does nothing outside the menus.
    void Play();
    /// Music that was only faded out comes back from where it is.
    void Play(const core::AudioClipInfo& music);
    void Stop();
    /// The Christmas event's music once its bundle is there; until then the menus' own, and the bundle is asked for.
    void PlayChristmasLiveEventMusic();

    void PlayButtonPressClip() { PlayUiSound(_data->OldButtonPressClip()); }
    void PlayBackButtonClip() { PlayUiSound(_data->BackButtonClip()); }
    void PlayButtonInnerMenuClip() { PlayUiSound(_data->ButtonIneerWindowClip()); }
    void PlayInfoButtonClip() { PlayUiSound(_data->ChangeLevelClip()); }
    void PlayChangeLevelClip() { PlayUiSound(_data->ChangeLevelClip()); }
    void PlayChangeRegionClip() { PlayUiSound(_data->ChangeRegionClip()); }
    void PlayChangeWeaponClip() { PlayUiSound(_data->ChangeWeaponClip()); }
    void PlayPressArsenalClip() { PlayUiSound(_data->PressArsenalClip()); }
    /// A clip sounds once a frame, however often it is asked for.
    void PlayUiSound(const core::AudioClipInfo& clipInfo);

private:
    void OnCreate() override;
    void OnDestroy() override;
    void OnStart() override;
    void OnLateUpdate() override;
    void StartMenuMusic();
    Routine PlayOnceContentIsKnown();
    void OnAnyButtonClicked(Button& button);

    Ref<MenuMusicResourcesData> _data;
    Ref<AudioClip> _currentAudio;
    /// Set once menu music has been started; never cleared.
    bool _isPlaying = false;
    std::vector<Ref<AudioClip>> _soundsOfThisFrame;
    bool _wasButtonClicked = false;
};

}  // namespace karvex::menus
