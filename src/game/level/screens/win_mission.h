#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "base/signal.h"
#include "engine/math/color.h"
#include "engine/scene/component.h"
#include "framework/core/audio/audio_clip_info.h"
#include "framework/localization/sound_localization.h"
#include "game/economy/reward_info.h"

namespace karvex {
class Button;
class Image;
class Label;
}  // namespace karvex

namespace karvex::ui {
class AnimatedNumericalText;
}

namespace karvex::level {

/// The panel of a won mission, which counts its rewards up one line after another. The back key acts as Next.
class WinMission : public Component {
public:
    void Describe(Fields& fields) override;

    void SetInfo(const std::string& winMessage, const economy::RewardInfo& rewards);
    /// Retry is never locked. Unlocking enables the video and subscribe buttons whatever they were.
    void LockButtons(bool locked);
    void DisableVideoButton();
    void EnableVideoButton();
    /// The amount that the video offers, written beside its button.
    void VideoReward(std::int64_t amount);

    /// The buttons' handlers. Next is held by the lock, and so is the back key that stands for it; Retry is not.
    void OnNext();
    void OnRetry() { Retry(); }
    /// The level-end video service takes the press, and disables the video button itself.
    void OnWatchVideoButtonPressed();

    /// Counts the reward lines up one after the other.
    Routine WinSequence();

private:
    struct RewardItem {
        void Describe(Fields& fields);
        void LabelAnimation(std::int64_t setValue, std::int64_t extraValue, float labelAnimationTime) const;
        void Disable() const;
        void Hide() const;
        bool CanDisable() const { return _canDisable; }

        Ref<SceneObject> group;
        Ref<ui::AnimatedNumericalText> label;
        // Greyed when the line shows what the player could have had; a line may leave any of them out.
        Ref<Label> caption;
        Ref<Label> number;
        Ref<Image> icon;
        bool _canDisable = false;
        Color _disabledTintColor;
    };

    void OnCreate() override;
    void OnDestroy() override;
    void OnEnable() override;
    void OnUpdate() override;
    /// A subscriber has nothing to subscribe to.
    void OnSubscriptionChanged();
    std::int64_t Total() const;

    Ref<Label> _message;
    core::AudioClipInfo _winSound;
    localization::AssetLocalization::SoundLocalization _winLocalizedSounds;

public:
    Signal<> Next;
    Signal<> Retry;

private:
    RewardItem _missionReward;
    RewardItem _headshotReward;
    RewardItem _subscriptionReward;
    RewardItem _totalReward;
    float _labelAnimationTime = 0.5F;
    float _waitBetweenAnimations = 0.2F;
    Ref<Button> _nextButton;
    /// Only the panels that offer the video or the subscription have these, so each use checks.
    Ref<Label> _videoReward;
    Ref<Button> _watchVideoButton;
    Ref<Button> _subscribeButton;

    std::optional<economy::RewardInfo> _missionRewards;
};

/// The subscribe button of a won panel: it offers the subscription over the won screen.
class MissionSubscribeButton : public Component {
public:
    void Describe(Fields& fields) override;

    void OnSubscribe();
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
