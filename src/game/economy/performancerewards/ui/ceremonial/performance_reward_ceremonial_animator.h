#pragma once

#include <functional>
#include <vector>

#include "engine/math/curve.h"
#include "engine/scene/component.h"
#include "framework/core/audio/audio_clip_info.h"
#include "game/economy/performancerewards/performance_reward_metrics.h"

namespace karvex {
class AudioSource;
}

namespace karvex::economy {

class PerformanceRewardMetricCardAnimator;
class PerformanceRewardOfferFakePopup;
class PerformanceRewardProgressBarAnimator;
class PerformanceRewardSpecialCardAnimator;

/// Stages the ceremony: one card per figure the player reached is brought forward in turn while the bar fills, then
/// the cards slide into the offer card, which grows into the offer popup. It plays the music and the cues, and tells
/// the popup of three moments.
class PerformanceRewardCeremonialAnimator : public Component {
public:
    using Action = std::function<void()>;

    void Describe(Fields& fields) override;

    /// One metric card for each figure above 0, then the offer card when a setup is given.
    void CreatePerformanceCards(const PlayerPerformances& playerPerformances,
                                const Ref<PerformanceRewardOfferFakePopup>& fakePopup,
                                const Ref<PerformanceRewardSpecialCardSetupData>& rewardCardSetup);
    /// Music on, then the timeline. The ceremony popup takes these two steps itself, so nothing in the game calls
    /// this; it is the animator's own way to start for a popup that needs nothing between them.
    void StartCeremonial(Action cardSelected, Action rewardUnlocked, Action ceremonialEnded,
                         Ref<PerformanceRewardProgressBarAnimator> bar);
    Routine PlayCardsCeremonialAnimationOrchestrator(Action focusEnded, Action rewardUnlocked, Action ceremonialEnded,
                                                     Ref<PerformanceRewardProgressBarAnimator> bar);
    void ToggleBackgroundMusic(bool play);
    void DismissMusic() { ToggleBackgroundMusic(false); }
    /// Once; a second call does nothing.
    void DismissPerformanceCards();

    /// The metric cards while they exist, for the ceremony's tests.
    const std::vector<Ref<PerformanceRewardMetricCardAnimator>>* MetricCards() const {
        return _hasMetricCards ? &_performanceRewardMetricCards : nullptr;
    }

private:
    void OnCreate() override;

    Routine PlayIntroductionCards(Ref<PerformanceRewardProgressBarAnimator> bar, Action focusEnded);
    Routine PlayFinalCard(Ref<PerformanceRewardProgressBarAnimator> bar, Action focusEnded, Action rewardUnlocked);
    Routine PlayMoveCardsToPositionAnimation(int step, float waitForRatio, std::vector<Ref<SceneObject>> cards);
    Routine PlayBarAnimation(int cardIndex, Ref<PerformanceRewardProgressBarAnimator> bar);
    Routine PlayCounterSfx(Ref<PerformanceRewardMetricCardAnimator> card);
    Routine PlayCardFocusAnimation(Ref<Component> card);
    Routine FadeOutMusic(Ref<AudioSource> source, float duration);
    const std::vector<Ref<Transform>>* GetPositions(int step) const;
    void MoveCardTo(SceneObject& card, const Transform& target, float duration);
    void PlayDeckAnimation(std::vector<Ref<SceneObject>> cards, Ref<SceneObject> target);
    void PlayCue(const core::AudioClipInfo& clip);

    Ref<SceneObject> _performanceCardTemplate;
    Ref<SceneObject> _performanceRewardOfferTemplate;
    Curve _scrollAnim = Curve::Linear(0, 0, 1, 1);
    float _scrollDuration = 1;
    Ref<Transform> _spawnPoint;
    std::vector<Ref<Transform>> _step0;
    std::vector<Ref<Transform>> _step1;
    std::vector<Ref<Transform>> _step2;
    Curve _deckSlideAnim;
    float _deckAnimDuration = 4.8F;
    float _deckAnimDelay = 0.35F;
    core::AudioClipInfo _backgroundSfx;
    core::AudioClipInfo _cardsSlideSfx;
    core::AudioClipInfo _cardCounterSfx;
    core::AudioClipInfo _cardImpactSfx;
    core::AudioClipInfo _rewardCardSfx;
    core::AudioClipInfo _popupEntranceSfx;
    float _cardImpactSfxAnticipation = 0;
    float _popupEntranceSfxDelay = 0;
    Ref<AudioSource> _audioSource;
    Ref<AudioSource> _impactAudioSource;
    Ref<AudioSource> _backgroundAudioSource;

    std::vector<Ref<PerformanceRewardMetricCardAnimator>> _performanceRewardMetricCards;
    bool _hasMetricCards = false;
    /// None when the ceremony has no offer card (no offer, or no offer popup to take the shape of); each use checks.
    Ref<PerformanceRewardSpecialCardAnimator> _rewardCard;
};

}  // namespace karvex::economy
