#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "base/signal.h"
#include "engine/math/color.h"
#include "engine/scene/component.h"
#include "framework/core/audio/audio_clip_info.h"
#include "framework/localization/sound_localization.h"
#include "game/economy/reward_info.h"

namespace karvex {
class Button;
class Label;
class Widget;
}  // namespace karvex

namespace karvex::ui {
class AnimatedNumericalText;
}

namespace karvex::level {

/// The panel of a won mission, which counts its rewards up one line after another. The back key acts as Next.
class WinMission : public Component {
public:
    Signal<> Next;
    Signal<> Retry;
    /// Raised by the video button. The window answers it: the video button to disable is the window's, and the
    /// level-end video service is handed the press from there.
    Signal<> WatchVideo;

    void Describe(Fields& fields) override;

    void SetInfo(const std::string& winMessage, const economy::RewardInfo& rewards);
    /// Retry is never locked. Unlocking enables the video and subscribe buttons whatever they were.
    void LockButtons(bool locked);
    void DisableVideoButton();
    void EnableVideoButton();

private:
    struct RewardItem {
        void Describe(Fields& fields);
        void LabelAnimation(std::int64_t setValue, std::int64_t extraValue, float labelAnimationTime) const;
        void Disable() const;
        void Hide() const;
        bool CanDisable() const { return _canDisable; }

        Ref<SceneObject> group;
        Ref<ui::AnimatedNumericalText> label;
        /// Greyed when the line shows what the player could have had: the line's caption, number and icon, whichever
        /// of them the line has, kept as one list since all three get the same tint.
        std::vector<Ref<Widget>> tinted;
        bool _canDisable = false;
        Color _disabledTintColor;
    };

    void OnCreate() override;
    void OnDestroy() override;
    void OnEnable() override;
    void OnUpdate() override;
    void OnNext();
    void OnRetry() { Retry(); }
    void OnWatchVideoButtonPressed() { WatchVideo(); }
    /// The subscribe button's action: the offer of the subscription, over the won screen.
    void OnSubscribe();
    /// A subscriber has nothing to subscribe to.
    void OnSubscriptionChanged();
    void VideoReward(std::int64_t amount);
    std::int64_t Total() const;
    Routine WinSequence();

    Ref<Label> _message;
    core::AudioClipInfo _winSound;
    localization::AssetLocalization::SoundLocalization _winLocalizedSounds;
    RewardItem _missionReward;
    RewardItem _headshotReward;
    RewardItem _subscriptionReward;
    RewardItem _totalReward;
    float _labelAnimationTime = 0.5F;
    float _waitBetweenAnimations = 0.2F;
    Ref<Button> _nextButton;
    Ref<Label> _videoReward;
    Ref<Button> _watchVideoButton;
    Ref<Button> _subscribeButton;

    std::optional<economy::RewardInfo> _missionRewards;
};

/// A title and an amount. No screen of ours places one: the won panel counts its lines with records of its own.
class RewardItem : public Component {
public:
    struct Item {
        std::string title;
        std::int32_t value = 0;
    };

    void Describe(Fields& fields) override;
    void SetInfo(const Item& item);

private:
    Ref<Label> _rewardTitle;
    Ref<Label> _rewardValue;
};

}  // namespace karvex::level
