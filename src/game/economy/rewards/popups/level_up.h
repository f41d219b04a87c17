#pragma once

#include <cstdint>

#include "framework/core/audio/audio_clip_info.h"
#include "framework/ui/popups/popup_view.h"

namespace karvex {
class Label;
}

namespace karvex::economy {

/// Celebrates a new experience level, and then shows its reward, which has already been paid: its diamonds, or the
/// refilled energy alone when the level brings none.
class LevelUp : public ui::PopupView {
public:
    void Describe(Fields& fields) override;

    void SetInfo(int newLevel, int hardCurrencyReward);
    void OnLevelUpTweenEnded();
    void OnShowReward();
    void InstantDismiss() { Dismiss(true); }

private:
    void OnStart() override;
    void ShowLevelStage();
    Routine Celebrate();
    void Play(const core::AudioClipInfo& sound);

    Ref<Label> _levelCounter;
    Ref<Label> _hardCurrencyReward;
    Ref<SceneObject> _levelUpFX;
    Ref<SceneObject> _levelGroup;
    Ref<SceneObject> _reward;
    Ref<SceneObject> _rewardEnergyOnly;
    Ref<SceneObject> _rewardFX;
    Ref<SceneObject> _buttonCollect;
    core::AudioClipInfo _levelUpClip;
    /// Seconds to the second sound.
    float _levelUp2Delay = 0.5F;
    core::AudioClipInfo _levelUpClip2;
    core::AudioClipInfo _rewardsClip;
    /// The popup's own source, which plays its sounds.
    Ref<AudioSource> _audioSource;
    /// Seconds from the second sound to the reward stage, where the routine stands in for the popup's timeline.
    float _rewardDelay = 1.5F;
    bool _rewardHasHardCurrency = false;
};

}  // namespace karvex::economy
