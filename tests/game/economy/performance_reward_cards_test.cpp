#include "base/culture.h"
#include "base/strings.h"
#include "engine/audio/audio_source.h"
#include "engine/content/resources.h"
#include "engine/scene/scene_object.h"
#include "engine/tween/transform_tweeners.h"
#include "engine/widgets/canvas.h"
#include "engine/widgets/controls/button.h"
#include "engine/widgets/image.h"
#include "engine/widgets/label.h"
#include "engine/widgets/widget_tweeners.h"
#include "framework/localization/localization.h"
#include "framework/ui/windows/window_view.h"
#include "game/economy/performancerewards/performance_reward_card_setup_data.h"
#include "game/economy/performancerewards/performance_reward_offer.h"
#include "game/economy/performancerewards/ui/ceremonial/performance_reward_ceremonial_animator.h"
#include "game/economy/performancerewards/ui/ceremonial/performance_reward_ceremonial_title_animator.h"
#include "game/economy/performancerewards/ui/ceremonial/performance_reward_metric_card.h"
#include "game/economy/performancerewards/ui/ceremonial/performance_reward_offer_fake_popup.h"
#include "game/economy/performancerewards/ui/ceremonial/performance_reward_progress_bar_animator.h"
#include "game/economy/performancerewards/ui/performance_reward_arsenal_speech_bubble.h"
#include "support/engine/widget_fixture.h"

namespace karvex::economy {
namespace {

using State = PerformanceRewardCardAnimator::State;

/// The bubble over the buy area, as the player sees it or not.
bool Showing(const PerformanceRewardArsenalSpeechBubble& bubble) {
    return bubble.GetTransform().Find("Bubble")->GetSceneObject().ActiveInHierarchy();
}

class PerformanceRewardCards : public WidgetTest {
protected:
    /// A metric card of the game's template, focused over a second: selected to 0.2, counting to 0.6, unlocked to 0.8.
    PerformanceRewardMetricCardAnimator& MetricCard(int value, std::optional<int> max) {
        SceneObject& canvas = ShowWidgets(R"("Holder": { "Rect": {} })");
        SceneObject& card = Instantiate(Resources::Load<SceneObject>("PerformanceRewards/PerformanceRewardMetricCard"),
                                        canvas.GetTransform())
                                ->GetSceneObject();
        card.SetActive(true);
        auto& animator = *card.GetComponent<PerformanceRewardMetricCardAnimator>();
        const auto setup = Resources::Load<PerformanceRewardMetricCardSetupData>("PerformanceRewards/HeadshotsCard");
        PerformanceRewardCardInitializer::SetupCard(*card.GetComponent<PerformanceRewardMetricCard>(), *setup, max);
        PerformanceRewardCardInitializer::SetupAnimator(animator, *setup, value);
        animator.Duration = 1;
        animator.FocusStartRatio = 0.2F;
        animator.UnlockCardRatio = 0.6F;
        animator.FocusEndRatio = 0.8F;
        animator.IncrementValueAnim = Curve::Linear(0, 0, 1, 1);
        animator.Init();
        return animator;
    }

    static std::string ValueText(PerformanceRewardMetricCardAnimator& card) {
        return card.MetricCard().ValueField()->Text();
    }
};

TEST_F(PerformanceRewardCards, AFocusedFigureFadesInCountsUpUnlocksAndSettlesAtItsMoments) {
    PerformanceRewardMetricCardAnimator& card = MetricCard(12, 30);
    EXPECT_EQ(card.CurrentState(), State::Waiting);
    EXPECT_EQ(ValueText(card), "0 / 30");
    const int depth = card.GetComponent<Panel>()->Depth();
    card.Play();
    EXPECT_EQ(card.CurrentState(), State::Selected);
    EXPECT_EQ(card.GetComponent<Panel>()->Depth(), depth + 10);

    const std::pair<float, State> moments[] = {{0.15F, State::Selected},
                                               {0.3F, State::Locked},
                                               {0.7F, State::Unlocked},
                                               {0.9F, State::Deselected},
                                               {1.1F, State::Finished}};
    float elapsed = 0;
    for (const auto& [at, state] : moments) {
        StepSeconds(at - elapsed);
        elapsed = at;
        EXPECT_EQ(card.CurrentState(), state) << "at " << at << " s";
        if (state == State::Locked) {
            EXPECT_GT(card.ProgressValueRatio, 0);
            EXPECT_LT(card.ProgressValueRatio, 1);
        }
    }
    EXPECT_EQ(ValueText(card), "12 / 30");
    EXPECT_FLOAT_EQ(card.ProgressValueRatio, 1);
    EXPECT_EQ(card.MetricCard().Background()->GetSprite(), Sprite(PerformanceRewardCard::UnlockedBackground));
    EXPECT_EQ(card.MetricCard().Icon()->GetSprite(), Sprite("PerfRewardHeadshotsUnlocked"));
    EXPECT_EQ(card.GetComponent<Panel>()->Depth(), depth);

    // A new ceremony starts the card over, locked and at 0.
    card.Init();
    EXPECT_EQ(ValueText(card), "0 / 30");
    EXPECT_EQ(card.MetricCard().Icon()->GetSprite(), Sprite("PerfRewardHeadshotsLocked"));
    EXPECT_FLOAT_EQ(card.ProgressValueRatio, 0);

    card.Dismiss();
    StepSeconds(1.1F);
    EXPECT_FALSE(card.GetSceneObject().ActiveSelf());
}

TEST_F(PerformanceRewardCards, ACardDismissedDuringItsFocusFadesWhileItsPhasesKeepTheirMoments) {
    PerformanceRewardMetricCardAnimator& card = MetricCard(12, 30);
    card.Play();
    StepSeconds(0.3F);
    ASSERT_EQ(card.CurrentState(), State::Locked);
    card.Dismiss();
    // The background is the card's own object, so its fade takes the whole card with it.
    const auto fade = [&] { return card.MetricCard().Background()->GetSceneObject().GetComponent<TweenAlpha>(); };
    ASSERT_TRUE(fade());

    StepSeconds(0.4F);  // 0.7 s into the focus, 0.4 s into the fade
    EXPECT_EQ(card.CurrentState(), State::Unlocked);
    EXPECT_GT(fade()->Value(), 0);
    EXPECT_LT(fade()->Value(), 1);
    EXPECT_TRUE(card.GetSceneObject().ActiveSelf());

    StepSeconds(0.2F);
    EXPECT_EQ(card.CurrentState(), State::Deselected);
    StepSeconds(0.2F);  // the focus ends before the fade does
    EXPECT_EQ(card.CurrentState(), State::Finished);
    EXPECT_TRUE(card.GetSceneObject().ActiveSelf());
    StepSeconds(0.3F);  // past the end of the fade, 1.3 s after the focus began
    EXPECT_FALSE(card.GetSceneObject().ActiveSelf());
    EXPECT_FLOAT_EQ(fade()->Value(), 0);
}

TEST_F(PerformanceRewardCards, ACountShowsNoMoreThanTheFigureAndNothingBelowZero) {
    PerformanceRewardMetricCardAnimator& overshooting = MetricCard(10, std::nullopt);
    overshooting.IncrementValueAnim = Curve::Linear(0, 0, 0.5F, 1.5F);
    overshooting.Play();
    StepSeconds(0.5F);
    EXPECT_EQ(ValueText(overshooting), "10");
    EXPECT_GT(overshooting.ProgressValueRatio, 1);

    PerformanceRewardMetricCardAnimator& negative = MetricCard(-4, 3);
    negative.Play();
    StepSeconds(1.2F);
    EXPECT_EQ(ValueText(negative), "0 / 3");
}

TEST_F(PerformanceRewardCards, TheCardSwellsAlongItsCurveUnclamped) {
    PerformanceRewardMetricCardAnimator& card = MetricCard(1, std::nullopt);
    card.Scale = Curve::Linear(0, 1.5F, 1, 1.5F);
    card.Play();
    Step();
    EXPECT_NEAR(card.GetTransform().LocalScale().x, 1.3F, 1e-4);
}

/// Notes the scale of its object as the frame's late updates see it, which is the scale that is then drawn.
class DrawnScale : public Component {
public:
    std::vector<float> seen;

private:
    void OnLateUpdate() override { seen.push_back(GetTransform().LocalScale().x); }
};

// The offer card may still be settling, and swelling on each update, when it starts to grow into the offer popup: the
// scale going back to normal comes after that swell in every frame, so it is what the player sees.
TEST_F(PerformanceRewardCards, TheOfferCardsScaleGoesBackToNormalOverItsOwnSwellInTheFramesThatAreDrawn) {
    SceneObject& canvas = ShowWidgets(R"("Holder": { "Rect": {} })");
    SceneObject& object = Instantiate(Resources::Load<SceneObject>("PerformanceRewards/PerformanceRewardOfferCard"),
                                      canvas.GetTransform())
                              ->GetSceneObject();
    object.SetActive(true);
    auto& card = *object.GetComponent<PerformanceRewardSpecialCardAnimator>();
    card.Init();
    card.Duration = 10;
    card.Scale = Curve::Linear(0, 1.5F, 1, 1.5F);  // 1.3 times its size on every update
    card.TransformDuration = 0.2F;
    card.ScaleAnim = Curve::Linear(0, 0, 1, 1);
    card.Play();
    Step();
    card.StartState(State::Deselected);
    ASSERT_NEAR(object.GetTransform().LocalScale().x, 1.3F, 1e-4);

    DrawnScale& watch = object.AddComponent<DrawnScale>();
    card.StartRoutine(card.TransformInPopup());
    StepFrames(9);
    ASSERT_EQ(watch.seen.size(), 9U);
    // 0.02 s frames over 0.2 s: the first step at once, then one a frame.
    for (std::size_t frame = 0; frame < watch.seen.size(); ++frame) {
        const float expected = 1.3F - 0.3F * static_cast<float>(frame + 2) * FrameSeconds / 0.2F;
        EXPECT_NEAR(watch.seen[frame], expected, 1e-3) << "frame " << frame;
    }
    EXPECT_EQ(card.CurrentState(), State::Deselected);
}

// The arsenal shown again brings the bubble back with a fade of the whole bubble over 0.2 s, its first step on the
// frame of the showing.
TEST_F(PerformanceRewardCards, TheArsenalsSpeechBubbleFadesInAsAWholeWhenTheArsenalIsShown) {
    SceneObject& canvas = ShowWidgets(R"("Holder": { "Rect": {} })");
    SceneObject& object =
        Instantiate(Resources::Load<SceneObject>("PerformanceRewards/PerformanceRewardArsenalSpeechBubble"),
                    canvas.GetTransform())
            ->GetSceneObject();
    object.SetActive(true);
    auto& bubble = *object.GetComponent<PerformanceRewardArsenalSpeechBubble>();
    auto& group = *object.GetComponent<CanvasGroup>();
    bubble.Initialize(std::make_shared<PerformanceRewardOffer>(), nullptr, false);
    ui::WindowView& arsenal = Add<ui::WindowView>("Arsenal");

    bubble.OnArsenalShown(arsenal);
    EXPECT_NEAR(group.Alpha(), 0.1F, 1e-4) << "0.02 s of 0.2 s";
    for (int frame = 2; frame <= 9; ++frame) {
        Step();
        EXPECT_NEAR(group.Alpha(), 0.1F * static_cast<float>(frame), 1e-4) << "frame " << frame;
    }
    StepFrames(2);
    EXPECT_FLOAT_EQ(group.Alpha(), 1);
}

// The bubble lends the arsenal's two buttons its own handlers while it shows and gives theirs back when it hides, also
// after showing twice in a row; a press on the soft one is the bubble's once, and the next is the arsenal's again. Of
// the buy area it shows again only what it hid itself.
TEST_F(PerformanceRewardCards, TheSpeechBubbleGivesTheArsenalBackOnlyWhatItTook) {
    SceneObject& canvas = ShowWidgets(R"("Holder": { "Rect": {} })");
    SceneObject& object =
        Instantiate(Resources::Load<SceneObject>("PerformanceRewards/PerformanceRewardArsenalSpeechBubble"),
                    canvas.GetTransform())
            ->GetSceneObject();
    object.SetActive(true);
    auto& bubble = *object.GetComponent<PerformanceRewardArsenalSpeechBubble>();
    Button& soft = Add<Button>("Soft");
    Button& hard = Add<Button>("Hard");
    soft.SetOnClickHandlers({{"Arsenal.BuySoft"}});
    hard.SetOnClickHandlers({{"Arsenal.BuyHard"}});
    SceneObject& title = SceneObject::Create("BuyTitle");
    SceneObject& hint = SceneObject::Create("BuyHint");
    hint.SetActive(false);
    bubble.SoftCurrency = &soft;
    bubble.HardCurrency = &hard;
    bubble.HideWhenActive = {&title, &hint};
    bubble.Initialize(std::make_shared<PerformanceRewardOffer>(), nullptr, false);
    int softPresses = 0;
    bubble.SoftCurrencyClicked.Subscribe(&bubble, [&softPresses] { ++softPresses; });

    bubble.Show();
    bubble.Show();
    bubble.UpdateArsenalUiElements(false);
    EXPECT_TRUE(Showing(bubble));
    EXPECT_NE(soft.OnClickHandlers().calls, std::vector<std::string>{"Arsenal.BuySoft"});
    EXPECT_NE(hard.OnClickHandlers().calls, std::vector<std::string>{"Arsenal.BuyHard"});
    EXPECT_FALSE(title.ActiveSelf());

    bubble.OnSoftCurrencyClick();
    EXPECT_EQ(softPresses, 1);
    EXPECT_EQ(soft.OnClickHandlers().calls, std::vector<std::string>{"Arsenal.BuySoft"})
        << "the next press buys as usual";

    bubble.Hide();
    EXPECT_FALSE(Showing(bubble));
    EXPECT_EQ(hard.OnClickHandlers().calls, std::vector<std::string>{"Arsenal.BuyHard"});
    EXPECT_TRUE(title.ActiveSelf());
    EXPECT_FALSE(hint.ActiveSelf()) << "hidden before the bubble showed";
}

class PerformanceRewardBar : public WidgetTest {
protected:
    PerformanceRewardProgressBarAnimator& Bar() {
        SceneObject& canvas = ShowWidgets(R"("Holder": { "Rect": {} })");
        SceneObject& ceremony =
            Instantiate(Resources::Load<SceneObject>("PerformanceRewards/PerformanceRewardCeremonial"),
                        canvas.GetTransform())
                ->GetSceneObject();
        const Ref<Transform> bar = ceremony.GetTransform().Find("Content/Bar");
        bar->GetSceneObject().SetActive(true);
        return *bar->GetSceneObject().GetComponent<PerformanceRewardProgressBarAnimator>();
    }
};

TEST_F(PerformanceRewardBar, FillsEachSegmentInEqualSharesAndFlashesOnlyWhenFull) {
    PerformanceRewardProgressBarAnimator& bar = Bar();
    // The flash plays the highlight tweens: the fill's swell.
    const Ref<TweenScale> highlight = bar.GetTransform().Find("Fill")->GetSceneObject().GetComponent<TweenScale>();
    ASSERT_TRUE(highlight);
    bar.SetBoundaries(0, 1.0F / 3);
    bar.Set(1);
    EXPECT_NEAR(bar.TextureOffset(), 0.93F - 0.93F / 3, 1e-4);
    EXPECT_FALSE(highlight->Enabled());
    bar.SetBoundaries(2.0F / 3, 1);
    bar.Set(0);
    EXPECT_NEAR(bar.TextureOffset(), 0.93F / 3, 1e-4);
    bar.Set(1);
    EXPECT_NEAR(bar.TextureOffset(), 0, 1e-4);
    EXPECT_TRUE(highlight->Enabled());

    // The fade-out empties the tint to nothing, and then the bar goes.
    bar.Dismiss();
    StepSeconds(1.1F);
    EXPECT_FALSE(bar.GetSceneObject().ActiveSelf());
}

// Fades and the flash take their first step on the frame that starts them, and the fade-out reaches nothing on the
// frame its timer reaches its length.
TEST_F(PerformanceRewardBar, FadesAndTheFlashStartOnTheFrameThatStartsThem) {
    PerformanceRewardProgressBarAnimator& bar = Bar();
    StepSeconds(1.1F);
    ASSERT_FLOAT_EQ(bar.TintAlpha(), 1);

    bar.Dismiss();
    const float first = bar.TintAlpha();
    EXPECT_LT(first, 1);
    Step();
    EXPECT_LT(bar.TintAlpha(), first);
    StepSeconds(1.0F - 4 * FrameSeconds);
    EXPECT_GT(bar.TintAlpha(), 0);
    EXPECT_TRUE(bar.GetSceneObject().ActiveSelf());
    StepFrames(3);
    EXPECT_FLOAT_EQ(bar.TintAlpha(), 0);
}

// The ceremony's music fades out over a second from the frame that turns it off, and stops when the fade is over.
TEST_F(PerformanceRewardBar, TheCeremonyMusicFadesFromTheFrameItIsTurnedOff) {
    PerformanceRewardProgressBarAnimator& bar = Bar();
    const Ref<PerformanceRewardCeremonialAnimator> ceremony =
        bar.GetTransform().Parent()->Parent()->GetSceneObject().GetComponent<PerformanceRewardCeremonialAnimator>();
    ASSERT_TRUE(ceremony);
    // The music's source is the one that loops.
    Ref<AudioSource> music;
    for (const Ref<AudioSource>& source : FindObjectsOfType<AudioSource>()) {
        if (source->Loop() && &source->GetSceneObject() == &ceremony->GetSceneObject()) music = source;
    }
    ASSERT_TRUE(music);
    ceremony->ToggleBackgroundMusic(true);
    EXPECT_TRUE(music->IsPlaying());
    const float volume = music->Volume();
    ASSERT_GT(volume, 0);

    ceremony->DismissMusic();
    const float first = music->Volume();
    EXPECT_LT(first, volume);
    Step();
    EXPECT_LT(music->Volume(), first);
    StepSeconds(1.0F - 4 * FrameSeconds);
    EXPECT_TRUE(music->IsPlaying());
    StepFrames(3);
    EXPECT_FALSE(music->IsPlaying());
}

// The title names the city in capitals under its headline; dismissed, each line fades from the alpha it has to nothing
// in a second and then carries no fade of its own, so that it can be faded again from a fresh one.
TEST_F(PerformanceRewardBar, TheTitleShowsTheCityInCapitalsAndEachLineFadesOutFromItsOwnAlpha) {
    SceneObject& canvas = ShowWidgets(R"("Holder": { "Rect": {} })");
    SceneObject& ceremony = Instantiate(Resources::Load<SceneObject>("PerformanceRewards/PerformanceRewardCeremonial"),
                                        canvas.GetTransform())
                                ->GetSceneObject();
    const Ref<Transform> object = ceremony.GetTransform().Find("Content/Title");
    ASSERT_TRUE(object);
    auto& title = *object->GetSceneObject().GetComponent<PerformanceRewardCeremonialTitleAnimator>();
    Label& headline = *object->Find("Headline")->GetSceneObject().GetComponent<Label>();
    Label& city = *object->Find("City")->GetSceneObject().GetComponent<Label>();

    title.Show("");
    EXPECT_EQ(city.Text(), "");
    title.Show("New Harbor");
    EXPECT_TRUE(object->GetSceneObject().ActiveSelf());
    EXPECT_EQ(headline.Text(),
              ToUpper(localization::Localization::Get("PerformanceRewardCeremonialTitle"), Culture::Current()));
    EXPECT_EQ(city.Text(), "NEW HARBOR");

    for (int round = 0; round < 2; ++round) {
        headline.SetAlpha(1);
        city.SetAlpha(0.5F);
        title.Dismiss();
        StepSeconds(0.5F);
        EXPECT_NEAR(headline.Alpha(), 0.5F, 0.03F) << "round " << round;
        EXPECT_NEAR(city.Alpha(), 0.25F, 0.03F) << "round " << round;
        StepSeconds(0.6F);
        for (Label* line : {&headline, &city}) {
            EXPECT_FLOAT_EQ(line->Alpha(), 0) << "round " << round;
            EXPECT_FALSE(line->GetSceneObject().GetComponent<TweenAlpha>()) << "round " << round;
        }
    }
}

}  // namespace
}  // namespace karvex::economy
