#include "game/economy/rewards/popups/level_up.h"

#include <string>

#include "engine/audio/audio_source.h"
#include "engine/scene/scene_object.h"
#include "engine/widgets/label.h"
#include "framework/localization/numbers.h"
#include "game/app/app.h"
#include "game/store/multipliers.h"

namespace karvex::economy {

KARVEX_COMPONENT(LevelUp);

void LevelUp::Describe(Fields& fields) {
    PopupView::Describe(fields);
    fields.Required("_levelCounter", _levelCounter);
    fields.Required("_hardCurrencyReward", _hardCurrencyReward);
    fields.Required("_levelUpFX", _levelUpFX);
    fields.Required("_levelGroup", _levelGroup);
    fields.Required("_reward", _reward);
    fields.Required("_rewardEnergyOnly", _rewardEnergyOnly);
    fields.Required("_rewardFX", _rewardFX);
    fields.Required("_buttonCollect", _buttonCollect);
    fields("_levelUpClip", _levelUpClip);
    fields("_levelUp2Delay", _levelUp2Delay);
    fields("_levelUpClip2", _levelUpClip2);
    fields("_rewardsClip", _rewardsClip);
    fields.Required("_audioSource", _audioSource);
    fields("_rewardDelay", _rewardDelay);
    fields.Method("OnLevelUpTweenEnded", &LevelUp::OnLevelUpTweenEnded);
    fields.Method("InstantDismiss", &LevelUp::InstantDismiss);
}

void LevelUp::SetInfo(int newLevel, int hardCurrencyReward) {
    // Numbers on screen are written as the player's language writes them, digits grouped, as every screen of the game
    // writes its amounts.
    _levelCounter->SetText(localization::Number(newLevel));
    _hardCurrencyReward->SetText(
        localization::Number(App::UiHardCurrencyMultiplier().GetDisplayValue(std::int64_t{hardCurrencyReward})));
    _rewardHasHardCurrency = hardCurrencyReward != 0;
}

// The celebration runs once, the first time the popup is shown, from its level stage. Its routine stands in for the
// popup's timeline, which brings the reward stage in after the second sound.
void LevelUp::OnStart() {
    PopupView::OnStart();
    ShowLevelStage();
    StartRoutine(Celebrate());
}

void LevelUp::ShowLevelStage() {
    for (const auto& later : {_levelUpFX, _reward, _rewardEnergyOnly, _rewardFX, _buttonCollect}) {
        later->SetActive(false);
    }
    _levelGroup->SetActive(true);
}

Routine LevelUp::Celebrate() {
    co_await NextFrame();  // the sound source beside it wakes after this component
    Play(_levelUpClip);
    // Game time, as the win sequence that shows the popup counts its own waits.
    co_await Seconds(_levelUp2Delay);
    Play(_levelUpClip2);
    co_await Seconds(_rewardDelay);
    OnShowReward();
}

void LevelUp::OnLevelUpTweenEnded() {
    _levelUpFX->SetActive(true);
}

void LevelUp::OnShowReward() {
    _levelGroup->SetActive(false);
    (_rewardHasHardCurrency ? _reward : _rewardEnergyOnly)->SetActive(true);
    _rewardFX->SetActive(true);
    _buttonCollect->SetActive(true);
    Play(_rewardsClip);
}

void LevelUp::Play(const core::AudioClipInfo& sound) {
    core::AudioSourceExtensions::PlayOneShot(*_audioSource, sound);
}

}  // namespace karvex::economy
