/*
 * Runs the reward ceremony as one timeline of routines. CreatePerformanceCards must come first,
 * because the timeline takes its number of steps from the list of metric cards made there. Each
 * step slides the cards to new places, then plays one card while a second routine reads that
 * card's progress frame by frame to move the bar and sound the count. The final stage slides the
 * metric cards onto the offer card, when there is one, and turns that card into the popup.
 */
#include "game/economy/performancerewards/ui/ceremonial/performance_reward_ceremonial_animator.h"

#include <cmath>

#include "engine/audio/audio_source.h"
#include "engine/scene/scene_object.h"
#include "engine/scene/time.h"
#include "engine/tween/transform_tweeners.h"
#include "framework/core/utils/wait_utils.h"
#include "game/app/app.h"
#include "game/economy/performancerewards/ui/ceremonial/performance_reward_card.h"
#include "game/economy/performancerewards/ui/ceremonial/performance_reward_metric_card.h"
#include "game/economy/performancerewards/ui/ceremonial/performance_reward_offer_fake_popup.h"
#include "game/economy/performancerewards/ui/ceremonial/performance_reward_progress_bar_animator.h"
#include "game/menus/menu_music.h"

namespace karvex::economy {

KARVEX_COMPONENT(PerformanceRewardCeremonialAnimator);

void PerformanceRewardCeremonialAnimator::Describe(Fields& fields) {
    Component::Describe(fields);
    fields.Required("performanceCardTemplate", _performanceCardTemplate);
    fields.Required("performanceRewardOfferTemplate", _performanceRewardOfferTemplate);
    fields("scrollAnim", _scrollAnim);
    fields("scrollDuration", _scrollDuration);
    fields.Required("spawnPoint", _spawnPoint);
    // Place i in each list belongs to card i, counting the metric cards in the order they were
    // made and the offer card last.
    fields("step0", _step0);
    fields("step1", _step1);
    fields("step2", _step2);
    fields("deckSlideAnim", _deckSlideAnim);
    fields("deckAnimDuration", _deckAnimDuration);
    fields("deckAnimDelay", _deckAnimDelay);
    fields("backgroundSfx", _backgroundSfx);
    fields("cardsSlideSfx", _cardsSlideSfx);
    fields("cardCounterSfx", _cardCounterSfx);
    fields("cardImpactSfx", _cardImpactSfx);
    fields("rewardCardSfx", _rewardCardSfx);
    fields("popupEntranceSfx", _popupEntranceSfx);
    fields("cardImpactSfxAnticipation", _cardImpactSfxAnticipation);
    fields("popupEntranceSfxDelay", _popupEntranceSfxDelay);
    // A source set in the layout is kept, and OnCreate then skips its setup, so a preset
    // background source must bring its own clip, volume and loop.
    fields("audioSource", _audioSource);
    fields("impactAudioSource", _impactAudioSource);
    fields("backgroundAudioSource", _backgroundAudioSource);
}

// With the game's sound (or its music) switched off the sources are not made, and each cue (or the music) is skipped
// where it would play.
void PerformanceRewardCeremonialAnimator::OnCreate() {
    if (App::AudioEnabled()) {
        if (!_audioSource) _audioSource = &GetSceneObject().AddComponent<AudioSource>();
        if (!_impactAudioSource) _impactAudioSource = &GetSceneObject().AddComponent<AudioSource>();
    }
    if (App::MusicEnabled() && !_backgroundAudioSource) {
        AudioSource& music = GetSceneObject().AddComponent<AudioSource>();
        music.SetLoop(true);
        music.SetClip(_backgroundSfx.Clip());
        music.SetVolume(_backgroundSfx.Volume());
        music.Stop();
        _backgroundAudioSource = &music;
    }
}

void PerformanceRewardCeremonialAnimator::CreatePerformanceCards(
    const PlayerPerformances& playerPerformances, const Ref<PerformanceRewardOfferFakePopup>& fakePopup,
    const Ref<PerformanceRewardSpecialCardSetupData>& rewardCardSetup) {
    _performanceRewardMetricCards.clear();
    _hasMetricCards = true;
    for (const PerformanceRewardPlayerPerformance& performance : playerPerformances) {
        const int value = performance.Value();
        // A figure of 0 or less takes no step and no share of the bar: values 12, 0 and 5 make two
        // cards, and each fills half.
        if (value <= 0) continue;
        SceneObject& object = Instantiate(_performanceCardTemplate, _spawnPoint)->GetSceneObject();
        // The copy keeps the template's active flag; a template saved hidden must still give a card that shows.
        object.SetActive(true);
        PerformanceRewardMetricCard& card = object.GetOrAddComponent<PerformanceRewardMetricCard>();
        auto& animator = object.GetOrAddComponent<PerformanceRewardMetricCardAnimator>();
        const auto& setup = *performance.PerformanceRewardMetricCardSetupData();
        PerformanceRewardCardInitializer::SetupCard(card, setup, performance.Max());
        PerformanceRewardCardInitializer::SetupAnimator(animator, setup, value);
        _performanceRewardMetricCards.emplace_back(&animator);
    }
    // The offer card takes the offer popup's place and size, so without that popup it has no shape to grow into.
    if (rewardCardSetup && fakePopup) {
        SceneObject& object = Instantiate(_performanceRewardOfferTemplate, _spawnPoint)->GetSceneObject();
        object.SetActive(true);
        PerformanceRewardCard& card = object.GetOrAddComponent<PerformanceRewardCard>();
        auto& animator = object.GetOrAddComponent<PerformanceRewardSpecialCardAnimator>();
        PerformanceRewardCardInitializer::BaseSetupCard(card, *rewardCardSetup);
        PerformanceRewardCardInitializer::SetupAnimator(animator, *rewardCardSetup, *fakePopup);
        _rewardCard = &animator;
    }
}

void PerformanceRewardCeremonialAnimator::StartCeremonial(Action cardSelected, Action rewardUnlocked,
                                                          Action ceremonialEnded,
                                                          Ref<PerformanceRewardProgressBarAnimator> bar) {
    ToggleBackgroundMusic(true);
    StartRoutine(PlayCardsCeremonialAnimationOrchestrator(std::move(cardSelected), std::move(rewardUnlocked),
                                                          std::move(ceremonialEnded), std::move(bar)));
}

// The stages run one after another. The actions and the bar are taken by value because the routine
// goes on over many frames, when the caller's arguments may be gone. focusEnded is called once
// after each metric card and once more at the end of the final stage, so three metric cards give
// four calls.
Routine PerformanceRewardCeremonialAnimator::PlayCardsCeremonialAnimationOrchestrator(
    Action focusEnded, Action rewardUnlocked, Action ceremonialEnded, Ref<PerformanceRewardProgressBarAnimator> bar) {
    co_await Seconds(1);
    co_await PlayIntroductionCards(bar, focusEnded);
    co_await PlayFinalCard(bar, focusEnded, rewardUnlocked);
    // The popup always gives one; the check only keeps an empty action from throwing at the timeline's end.
    if (ceremonialEnded) ceremonialEnded();
}

Routine PerformanceRewardCeremonialAnimator::PlayIntroductionCards(Ref<PerformanceRewardProgressBarAnimator> bar,
                                                                   Action focusEnded) {
    // References to the cards are weak: a card destroyed with its object (the popup torn down mid-ceremony) reads as
    // none here and in the routines below, which step over it.
    std::vector<Ref<SceneObject>> cards;
    for (const auto& card : _performanceRewardMetricCards) {
        if (card) cards.emplace_back(&card->GetSceneObject());
    }
    if (_rewardCard) cards.emplace_back(&_rewardCard->GetSceneObject());
    // The cards are put in their waiting state before the first slide. For a metric card this also
    // takes the progress ratio back to 0, which PlayBarAnimation relies on to wait for the count.
    for (const auto& card : _performanceRewardMetricCards) {
        if (card) card->Init();
    }
    if (_rewardCard) _rewardCard->Init();
    const int steps = static_cast<int>(_performanceRewardMetricCards.size());
    for (int step = 0; step < steps; ++step) {
        // The wait covers 0.6 of the slide: at a scroll duration of 1 the card starts to play
        // after 0.6 seconds, while the cards are still moving.
        co_await PlayMoveCardsToPositionAnimation(step, 0.6F, cards);
        // Started, not awaited, so that it follows the card while the card plays. Awaiting it here
        // would hang, as the progress it waits for begins only once the card is played below.
        StartRoutine(PlayBarAnimation(step, bar));
        co_await PlayCardFocusAnimation(_performanceRewardMetricCards[step]);
        if (focusEnded) focusEnded();
    }
}

Routine PerformanceRewardCeremonialAnimator::PlayFinalCard(Ref<PerformanceRewardProgressBarAnimator> bar,
                                                           Action focusEnded, Action rewardUnlocked) {
    if (_rewardCard) {
        std::vector<Ref<SceneObject>> metricCards;
        for (const auto& card : _performanceRewardMetricCards) {
            if (card) metricCards.emplace_back(&card->GetSceneObject());
        }
        const Ref<SceneObject> target(&_rewardCard->GetSceneObject());
        // Runs beside the offer card's focus animation, about 0.2 seconds into it. The action
        // holds this component weakly, since it may be destroyed before the delay is over.
        StartRoutine(core::KarvexUtils::WaitAndExecuteAction(
            0.2F, [self = Ref<PerformanceRewardCeremonialAnimator>(this), metricCards, target] {
                if (self) self->PlayDeckAnimation(metricCards, target);
            }));
        if (_audioSource) {
            PlayCue(_rewardCardSfx);
            StartRoutine(core::KarvexUtils::WaitAndExecuteAction(
                _popupEntranceSfxDelay, [self = Ref<PerformanceRewardCeremonialAnimator>(this)] {
                    if (self) self->PlayCue(self->_popupEntranceSfx);
                }));
        }
        co_await PlayCardFocusAnimation(_rewardCard);
    }
    if (rewardUnlocked) rewardUnlocked();
    if (bar && bar->IsActiveAndEnabled()) bar->StartRoutine(bar->DismissAnim(1));
    if (_rewardCard) {
        co_await _rewardCard->TransformInPopup();
    } else {
        co_await Seconds(1);
    }
    if (focusEnded) focusEnded();
}

// Gives none past the third step. With four metric cards the fourth would still play and fill its
// share of the bar, but no card would slide for it.
const std::vector<Ref<Transform>>* PerformanceRewardCeremonialAnimator::GetPositions(int step) const {
    switch (step) {
        case 0: return &_step0;
        case 1: return &_step1;
        case 2: return &_step2;
        default: return nullptr;
    }
}

Routine PerformanceRewardCeremonialAnimator::PlayMoveCardsToPositionAnimation(int step, float waitForRatio,
                                                                              std::vector<Ref<SceneObject>> cards) {
    if (const std::vector<Ref<Transform>>* places = GetPositions(step)) {
        for (std::size_t index = 0; index < places->size() && index < cards.size(); ++index) {
            if (cards[index] && (*places)[index]) MoveCardTo(*cards[index], *(*places)[index], _scrollDuration);
        }
    }
    if (_audioSource) PlayCue(_cardsSlideSfx);
    co_await Seconds(_scrollDuration * waitForRatio);
}

// Each card has one position tweener, which the steps reuse. Starting from the card's present
// position lets a slide that is cut short by the next step go on without a jump, and the reset is
// needed because a reused tweener may stand at its end.
void PerformanceRewardCeremonialAnimator::MoveCardTo(SceneObject& card, const Transform& target, float duration) {
    TweenPosition& move = card.GetOrAddComponent<TweenPosition>();
    move.SetWorldSpace(true);
    move.SetFrom(card.GetTransform().Position());
    move.SetTo(target.Position());
    move.SetDuration(duration);
    move.SetDelay(0);
    move.SetCurve(_scrollAnim);
    move.ResetToBeginning();
    move.PlayForward();
}

// Returns at the card's FocusEndRatio, which may be before its animation is over: a Duration of 4
// with a ratio of 0.75 waits 3 seconds. A missing card ends the routine at once, with no wait.
Routine PerformanceRewardCeremonialAnimator::PlayCardFocusAnimation(Ref<Component> card) {
    auto* animator = dynamic_cast<PerformanceRewardCardAnimator*>(card.Get());
    if (!animator) co_return;
    animator->Play();
    co_await Seconds(animator->Duration * animator->FocusEndRatio);
}

Routine PerformanceRewardCeremonialAnimator::PlayBarAnimation(int cardIndex,
                                                              Ref<PerformanceRewardProgressBarAnimator> bar) {
    const Ref<PerformanceRewardMetricCardAnimator> card = _performanceRewardMetricCards.at(cardIndex);
    const float count = static_cast<float>(_performanceRewardMetricCards.size());
    if (!bar || !card) co_return;
    // Each card owns an equal share of the bar: with three cards, the one at index 1 fills it from
    // 1/3 to 2/3. The share must be in place before the first Set(), whose values of 0 to 1 count
    // within it.
    bar->SetBoundaries(static_cast<float>(cardIndex) / count, static_cast<float>(cardIndex + 1) / count);
    while (card && card->ProgressValueRatio <= 0) co_await NextFrame();
    if (!card || !bar) co_return;
    bar->Set(0);
    StartRoutine(PlayCounterSfx(card));
    while (card && bar) {
        const float ratio = card->ProgressValueRatio;
        if (ratio >= 1) {
            bar->Set(1);
            co_return;
        }
        bar->Set(ratio);
        co_await NextFrame();
    }
}

Routine PerformanceRewardCeremonialAnimator::PlayCounterSfx(Ref<PerformanceRewardMetricCardAnimator> card) {
    if (!_audioSource || !card) co_return;
    // The anticipation brings the impact forward: a Duration of 5, an unlock ratio of 0.6 and an
    // anticipation of 0.2 give a wait of 2.8 seconds.
    const float impactAt = card->Duration * card->UnlockCardRatio - _cardImpactSfxAnticipation;
    StartRoutine(
        core::KarvexUtils::WaitAndExecuteAction(impactAt, [self = Ref<PerformanceRewardCeremonialAnimator>(this)] {
            if (self && self->_impactAudioSource)
                core::AudioSourceExtensions::PlayOneShot(*self->_impactAudioSource, self->_cardImpactSfx);
        }));
    int lastCount = 0;
    while (card && card->ProgressValueRatio < 1) {
        const int count =
            static_cast<int>(std::trunc(card->ProgressValueRatio * static_cast<float>(card->TargetValue)));
        // One tick per change of the whole number, however far it jumps within a frame. For a
        // target of 40, ratios of 0.26 and 0.27 both give 10 and tick once, and 0.28 gives 11 and
        // ticks again. The fraction is cut off as in the card's own text, so that the sound
        // matches the number shown.
        if (count != lastCount) {
            PlayCue(_cardCounterSfx);
            lastCount = count;
        }
        co_await NextFrame();
    }
}

void PerformanceRewardCeremonialAnimator::PlayDeckAnimation(std::vector<Ref<SceneObject>> cards,
                                                            Ref<SceneObject> target) {
    // Run a moment after it is asked for: the ceremony may have closed meanwhile, taking its cards.
    if (!target) return;
    const int count = static_cast<int>(cards.size());
    for (int index = 0; index < count; ++index) {
        const Ref<SceneObject>& card = cards[index];
        if (!card) continue;
        card->SetActive(true);
        TweenPosition& move = card->GetOrAddComponent<TweenPosition>();
        move.SetWorldSpace(true);
        move.SetFrom(card->GetTransform().Position());
        move.SetTo(target->GetTransform().Position());
        // The last card leaves first. With three cards and a delay of 0.35 the waits are 1.05, 0.7
        // and 0.35 seconds.
        move.SetDelay(_deckAnimDelay * static_cast<float>(count - index));
        move.SetDuration(_deckAnimDuration);
        move.SetCurve(_deckSlideAnim);
        // On arrival the card becomes a child of the offer card, so it follows that card from then
        // on. Both are checked, as either may be gone by the time the slide ends.
        move.SetOnFinished(card.Get(), [card, target] {
            if (card && target) card->GetTransform().SetParent(target->GetTransform());
        });
        move.ResetToBeginning();
        move.PlayForward();
    }
}

void PerformanceRewardCeremonialAnimator::PlayCue(const core::AudioClipInfo& clip) {
    if (_audioSource) core::AudioSourceExtensions::PlayOneShot(*_audioSource, clip);
}

// Without a background source both directions do nothing, so menu music that was not stopped here
// is not started again. On the way out the menu music starts at once and overlaps the one-second
// fade.
void PerformanceRewardCeremonialAnimator::ToggleBackgroundMusic(bool play) {
    if (!_backgroundAudioSource) return;
    // Without a running app (the ceremony's popup opened on its own) there is no menu music to stop or start.
    if (play) {
        if (App::IsValid()) App::MenuMusic().Stop();
        _backgroundAudioSource->Play();
    } else {
        if (App::IsValid()) App::MenuMusic().Play();
        StartRoutine(FadeOutMusic(_backgroundAudioSource, 1));
    }
}

// A volume of 0.8 and a duration of 1 give 0.6 after a quarter of a second. A duration of 0 skips
// the loop, and so the division, and stops the source at once.
Routine PerformanceRewardCeremonialAnimator::FadeOutMusic(Ref<AudioSource> source, float duration) {
    if (!source) co_return;
    const float volume = source->Volume();
    float timer = 0;
    // Each frame steps and then waits, so the fade takes its first step on the frame that starts it.
    while (source && timer < duration) {
        timer += Time::DeltaTime();
        source->SetVolume(volume * (1 - std::min(1.0F, timer / duration)));
        if (timer < duration) co_await NextFrame();
    }
    if (source) source->Stop();
}

void PerformanceRewardCeremonialAnimator::DismissPerformanceCards() {
    // The flag, not the length of the list, marks the cards as already dismissed. The list is also
    // empty when no figure was above 0, and the offer card must still be dismissed then.
    if (!_hasMetricCards) return;
    for (const auto& card : _performanceRewardMetricCards) {
        if (card) card->Dismiss();
    }
    if (_rewardCard) _rewardCard->Dismiss();
    _performanceRewardMetricCards.clear();
    _hasMetricCards = false;
}

}  // namespace karvex::economy
