/*
 * Draws a row of round markers, the tooltip that hangs from the jackpot marker, and the bar of
 * accumulated prizes with its buttons. The marker bar is built once from templates; later updates
 * go through the shared marker interface, so the bar need not know which kind of marker stands at
 * an index. A tap travels from a button to its marker's Click signal, and from there to the bar's
 * own Click with the round's index. The tooltip listens to the jackpot marker's same signal to
 * fade itself out early. The prizes bar stands apart from the markers and turns button presses
 * into signals for its listeners.
 */
#include "game/pvp/arenachallenge/views/round_progress_bar_view.h"

#include <algorithm>

#include "base/log.h"
#include "engine/scene/time.h"
#include "engine/tween/ease.h"
#include "engine/widgets/canvas.h"
#include "engine/widgets/controls/button.h"
#include "engine/widgets/label.h"
#include "engine/widgets/rect_transform.h"
#include "engine/widgets/widget_tweens.h"
#include "framework/core/time/trusted_clock.h"
#include "framework/core/utils/big_numbers.h"
#include "framework/localization/localization.h"
#include "game/app/app.h"
#include "game/pvp/hub/presets/view_preset_switchers.h"
#include "game/pvp/hub/texts/pvp_revamp_localization.h"

namespace karvex::pvp {

KARVEX_COMPONENT(ProgressBarSimpleRoundViewComponent);
KARVEX_COMPONENT(ProgressBarSpecialRoundViewComponent);
KARVEX_COMPONENT(ProgressBarJackpotRoundViewComponent);
KARVEX_COMPONENT(DiamondsBackTooltipView);
KARVEX_COMPONENT(RoundMiniProgressBarView);
KARVEX_COMPONENT(AccumulatedPrizesBarView);

namespace {

void Show(const Ref<SceneObject>& object, bool shown) {
    object->SetActive(shown);
}

}  // namespace

void ProgressBarSimpleRoundViewComponent::Describe(Fields& fields) {
    Component::Describe(fields);
    fields.Required("_coloured", _coloured);
    fields.Required("_faded", _faded);
    fields.Required("_border", _border);
    fields.Required("_arrow", _arrow);
    fields.Required("_button", _button);
    fields("_number", _number);
}

// Passes the button's press on as the interface's Click, which is what the bar subscribes to. The
// bonus marker inherits this along with the state handling.
void ProgressBarSimpleRoundViewComponent::OnCreate() {
    _button->Clicked.Subscribe(this, [this] { Click(); });
}

// The current round shows neither the coloured nor the faded picture, just the border and arrow.
// One state switches all four objects, so a marker can move between states in either direction
// without leftovers from the last one.
void ProgressBarSimpleRoundViewComponent::UpdateState(RoundViewComponentState state) {
    Show(_coloured, state == RoundViewComponentState::Achieved);
    Show(_faded, state == RoundViewComponentState::NotReached);
    Show(_border, state == RoundViewComponentState::CurrentRound);
    Show(_arrow, state == RoundViewComponentState::CurrentRound);
}

// The number's field is not marked as required, so it can be empty here; the call then does
// nothing.
void ProgressBarSimpleRoundViewComponent::SetNumber(const std::string& text) {
    if (_number) _number->SetText(text);
}

void ProgressBarJackpotRoundViewComponent::Describe(Fields& fields) {
    Component::Describe(fields);
    fields.Required("_number", _number);
    fields.Required("_arrow", _arrow);
    fields.Required("_arrowMessage", _arrowMessage);
    fields.Required("_arrowMessageText", _arrowMessageText);
    fields.Required("_splash", _splash);
    fields.Required("_button", _button);
}

void ProgressBarJackpotRoundViewComponent::OnCreate() {
    _button->Clicked.Subscribe(this, [this] { Click(); });
}

void ProgressBarJackpotRoundViewComponent::Setup(const std::string& number, const std::string& arrowMessage) {
    _number->SetText(number);
    _arrowMessageText->SetText(arrowMessage);
}

// Unlike a plain marker, this one treats reached and passed alike for the splash and the message:
// both stay on from the current round onwards, and the arrow alone tells the two states apart.
void ProgressBarJackpotRoundViewComponent::UpdateState(RoundViewComponentState state) {
    Show(_splash, state != RoundViewComponentState::NotReached);
    Show(_arrowMessage, state != RoundViewComponentState::NotReached);
    Show(_arrow, state == RoundViewComponentState::CurrentRound);
}

void DiamondsBackTooltipView::Describe(Fields& fields) {
    ComponentView::Describe(fields);
    fields.Required("_label", _label);
    fields.Required("_amount", _amount);
    fields.Required("_button", _button);
}

void DiamondsBackTooltipView::OnCreate() {
    ComponentView::OnCreate();
    _rect = GetComponent<RectTransform>();
    // A template without a transparency group gets one, so that the fades have something to work on.
    _group = GetComponent<CanvasGroup>();
    if (!_group) _group = &GetSceneObject().AddComponent<CanvasGroup>();
}

// Needs the rectangle that OnCreate takes, and must come before the first bob, which reads the
// position set here as its resting place. Zeroing the anchored position places the tooltip
// relative to the marker it was instantiated under.
void DiamondsBackTooltipView::Setup(ProgressBarJackpotRoundViewComponent& jackpotRound,
                                    const std::string& localizedDiamondsBackText) {
    _jackpotRound = &jackpotRound;
    _rect->SetAnchoredPosition({0, 0});
    _label->SetText(localizedDiamondsBackText);
    // A tap on the tooltip counts as a tap on the jackpot round.
    _button->Clicked.Subscribe(this, [this] {
        if (_jackpotRound) _jackpotRound->GetButton().Click();
    });
    // This is the marker's signal, not the button's, so a tap on the marker and a tap passed on
    // from the tooltip both end in the same fade-out.
    _jackpotRound->Click.Subscribe(this, &DiamondsBackTooltipView::DisappearAfterClick);
}

// Activating the object also runs OnEnable, which resumes tweens rewound at the last hiding. The
// bar therefore calls this before BobForever and AppearDisappear, whose IsPlaying checks then find
// those tweens running and do not make second ones.
void DiamondsBackTooltipView::UpdateView(const std::string& formattedDiamondsBackAmount) {
    _amount->SetText(formattedDiamondsBackAmount);
    GetSceneObject().SetActive(true);
}

void DiamondsBackTooltipView::BobForever() {
    // Starting again in mid-bob would read a raised position as home, and the tooltip would creep
    // upwards with repeated updates.
    if (_bob.IsPlaying()) return;
    // The tooltip's tweens outlive this call; each step checks that what it moves is still there.
    const Ref<RectTransform> rect = _rect;
    const Vector2 home = rect->AnchoredPosition();
    // The offset runs from 5 down to 0 and back, so with a home height of 0 the tooltip moves
    // between 5 and 0 and does not dip below its resting place.
    _bob = tween::FromTo(this, 5.0f, 0.0f, 1,
                         [rect, home](float up) {
                             if (rect) rect->SetAnchoredPosition({home.x, home.y + up});
                         })
               .SetEase(Ease::InOutCubic)
               .SetLoops(Tween::Forever, LoopType::Yoyo)
               .SetDelay(0.5f)
               .SetAutoKill(false);
}

void DiamondsBackTooltipView::AppearDisappear() {
    // The fades are made anew at each showing rather than built once and kept: our tweens can neither be rewound to
    // the end of their delay nor tell how far they have run, which a tap's quick fade-out needs (see
    // DisappearAfterClick), so that one is replaced, and both are made again here the same way.
    const Ref<CanvasGroup> group = _group;
    // Must be read before the alpha is set to 0 below, and just once: at a later showing the group
    // may still be at 0 from the last fade-out, and a fade-in up to that value would show nothing.
    if (!_opacity) _opacity = group->Alpha();
    if (!_fadeIn.IsPlaying()) {
        group->SetAlpha(0);
        _fadeIn = tween::FromTo(this, 0.0f, *_opacity, 1,
                                [group](float alpha) {
                                    if (group) group->SetAlpha(alpha);
                                })
                      .SetEase(Ease::InCubic)
                      .SetDelay(1);
    }
    // Both delays count from the same showing: the tooltip starts to appear after 1 second, is
    // fully there at 2, starts to go at 7 and is switched off at 8.
    if (!_fadeOut.IsPlaying()) {
        _fadeOutRunning = false;
        _fadeOut = tween::FadeTo(this, group, 0.0f, 1)
                       .SetEase(Ease::InCubic)
                       .SetDelay(7)
                       .OnStart([this] {
                           _fadeOutRunning = true;
                           _fadeOutStartedAt = Time::NowAsDouble();
                       })
                       .OnComplete([this] { GetSceneObject().SetActive(false); });
    }
}

void DiamondsBackTooltipView::DisappearAfterClick() {
    // A fade-out still waiting for its delay, or only just begun, starts again at once; one well under way goes on.
    if (_fadeOut.IsActive() && (!_fadeOutRunning || Time::NowAsDouble() - _fadeOutStartedAt < 0.1)) {
        // The replacement has no delay and no OnStart handler, so its start is recorded here.
        // Without this, further taps would keep restarting the fade and put off its end.
        _fadeOutRunning = true;
        _fadeOutStartedAt = Time::NowAsDouble();
        // A fade-in still to come would bring the tooltip back while it fades out.
        _fadeIn.Kill();
        _fadeOut.Kill();
        _fadeOut = tween::FadeTo(this, _group, 0.0f, 1).SetEase(Ease::InCubic).OnComplete([this] {
            GetSceneObject().SetActive(false);
        });
    }
}

void DiamondsBackTooltipView::OnEnable() {
    ComponentView::OnEnable();
    // Pairs with the unsubscribing in OnDisable, so that repeated hiding and showing does not pile
    // up subscriptions. The check covers an enabling that comes before Setup has given the marker.
    if (_jackpotRound) _jackpotRound->Click.Subscribe(this, &DiamondsBackTooltipView::DisappearAfterClick);
    // The tweens that were under way when the tooltip went away play again from their start.
    for (Tween* tween : {&_bob, &_fadeIn, &_fadeOut}) {
        if (tween->IsActive()) tween->Play();
    }
}

void DiamondsBackTooltipView::OnDisable() {
    ComponentView::OnDisable();
    if (_jackpotRound) _jackpotRound->Click.UnsubscribeAll(this);
    // Rewinding rather than killing keeps the tweens active, which is what OnEnable looks for when
    // it decides which ones to play again.
    for (Tween* tween : {&_bob, &_fadeIn, &_fadeOut}) {
        if (tween->IsActive()) tween->Rewind();
    }
    // A rewound fade-out waits for its delay again.
    _fadeOutRunning = false;
}

void RoundMiniProgressBarView::Describe(Fields& fields) {
    Component::Describe(fields);
    fields.Required("_simpleTemplate", _simpleTemplate);
    fields.Required("_bonusTemplate", _bonusTemplate);
    fields.Required("_jackpotTemplate", _jackpotTemplate);
    fields.Required("_tooltipTemplate", _tooltipTemplate);
    fields.Required("_container", _container);
}

// Takes effect on the first call alone; later calls return at once, even with different rounds. A
// negative round count is treated as 0 and leaves the bar without markers.
void RoundMiniProgressBarView::Build(const BuildInfo& info) {
    if (_isBuilt) return;
    _isBuilt = true;
    _numberOfRounds = std::max(0, info.NumberOfRounds);
    _markers.clear();
    _markerComponents.clear();
    const auto& special = info.SpecialRoundIndexes;
    for (int i = 0; i < _numberOfRounds; ++i) {
        const bool bonus = std::find(special.begin(), special.end(), i) != special.end();
        IRoundViewComponent* marker = nullptr;
        Ref<Component> component;
        // The bonus test comes first, so a jackpot round that is also listed as a bonus round gets
        // the bonus marker.
        if (bonus) {
            const Ref<SceneObject> object = Instantiate(_bonusTemplate, _container->GetTransform());
            const auto view = object->GetComponent<ProgressBarSpecialRoundViewComponent>();
            view->SetNumber(std::to_string(i + 1));
            marker = view.Get();
            component = view;
        } else if (i == info.JackpotRoundIndex) {
            const Ref<SceneObject> object = Instantiate(_jackpotTemplate, _container->GetTransform());
            const auto view = object->GetComponent<ProgressBarJackpotRoundViewComponent>();
            // Indexes count from 0 and the shown numbers from 1: the default jackpot index of 49
            // reads as 50.
            view->Setup(std::to_string(info.JackpotRoundIndex + 1), info.JackpotArrowMessage);
            marker = view.Get();
            component = view;
        } else {
            const Ref<SceneObject> object = Instantiate(_simpleTemplate, _container->GetTransform());
            const auto view = object->GetComponent<ProgressBarSimpleRoundViewComponent>();
            marker = view.Get();
            component = view;
        }
        component->GetSceneObject().SetName("Marker" + std::to_string(i + 1));
        component->GetSceneObject().SetActive(true);
        // The index is captured by value, so each marker reports its own round, counted from 0.
        marker->Click.Subscribe(this, [this, i] { Click(RoundMiniProgressBarClickInfo{i}); });
        // The two lists grow together, so position i in both means round i. The first serves state
        // updates through the interface; the second keeps the component, from which the jackpot
        // marker is found below.
        _markers.push_back(marker);
        _markerComponents.push_back(component);
    }
    // A ladder shorter than the jackpot round has no marker there to take: as for a jackpot round that is a bonus
    // round, the error is logged and the bar goes without its tooltip.
    const int jackpot = info.JackpotRoundIndex;
    const auto jackpotMarker =
        jackpot >= 0 && jackpot < _numberOfRounds
            ? Ref<ProgressBarJackpotRoundViewComponent>(
                  dynamic_cast<ProgressBarJackpotRoundViewComponent*>(_markerComponents[jackpot].Get()))
            : Ref<ProgressBarJackpotRoundViewComponent>();
    if (!jackpotMarker) {
        Log::Error("Progress Bar Jackpot Round View Component not found");
        return;
    }
    const Ref<SceneObject> tooltip = Instantiate(_tooltipTemplate, jackpotMarker->GetTransform());
    tooltip->SetName("DiamondsBackTooltip");
    _tooltip = tooltip->GetComponent<DiamondsBackTooltipView>();
    _tooltip->Setup(*jackpotMarker, PvpRevampLocalization::DiamondsBack());
    // Hidden until an update gives it an amount to show.
    tooltip->SetActive(false);
}

// With an active challenge at index 3 of 5 rounds, markers 0 to 2 are achieved, 3 is current and 4
// is not reached. With no active challenge all of them are not reached, whatever the index says.
void RoundMiniProgressBarView::UpdateView(const ViewInfo& info) {
    for (int i = 0; i < static_cast<int>(_markers.size()); ++i) {
        RoundViewComponentState state = RoundViewComponentState::NotReached;
        if (info.IsChallengeActive && i < info.CurrentRoundIndex) state = RoundViewComponentState::Achieved;
        if (info.IsChallengeActive && i == info.CurrentRoundIndex) state = RoundViewComponentState::CurrentRound;
        _markers[i]->UpdateState(state);
    }
    // None when the build went without it (see above).
    if (!_tooltip) return;
    // Hiding the tooltip here goes through its OnDisable, which rewinds its tweens, so a later
    // update with an amount starts the showing over.
    if (info.DiamondsBackAmount <= 0 || info.IsJackpotRound) {
        _tooltip->GetSceneObject().SetActive(false);
        return;
    }
    _tooltip->UpdateView(core::FormattedString(info.DiamondsBackAmount));
    _tooltip->BobForever();
    _tooltip->AppearDisappear();
}

void AccumulatedPrizesBarView::Describe(Fields& fields) {
    ComponentView::Describe(fields);
    fields.Required("_title", _title);
    fields.Required("_weapons", _weapons);
    fields.Required("_coins", _coins);
    fields.Required("_tokens", _tokens);
    fields.Required("_giveUp", _giveUp);
    fields.Required("_giveUpText", _giveUpText);
    fields.Required("_nextBonusRoundText", _nextBonusRoundText);
    fields.Required("_nextBonusRoundNumberContainer", _nextBonusRoundNumberContainer);
    fields.Required("_nextBonusRoundNumber", _nextBonusRoundNumber);
    fields.Required("_nextBonusRoundButton", _nextBonusRoundButton);
    fields.Required("_infoButton", _infoButton);
    fields.Required("_infoButtonCompact", _infoButtonCompact);
}

void AccumulatedPrizesBarView::OnCreate() {
    ComponentView::OnCreate();
    _giveUp->Clicked.Subscribe(this, &AccumulatedPrizesBarView::OnGiveUp);
    _nextBonusRoundButton->Clicked.Subscribe(this, [this] { NextBonusRoundButtonClicked(); });
    // Both layouts' information buttons raise the same signal, so listeners need not know which
    // preset is applied.
    _infoButton->Clicked.Subscribe(this, [this] { InfoClicked(); });
    _infoButtonCompact->Clicked.Subscribe(this, [this] { InfoClicked(); });
}

void AccumulatedPrizesBarView::Setup(const ViewInfo& info) {
    _title->SetText(info.AccumulatedPrizes);
    _weapons->SetText(info.WeaponQuantity);
    _coins->SetText(info.CoinQuantity);
    _tokens->SetText(info.TokenQuantity);
    _giveUpText->SetText(info.GiveUpAndCollectPrizes);
    _giveUp->SetInteractable(info.EnableCollectButton);
    _endOfMatch = info.EndOfMatchDateTime;
    // Both of the line's layouts are labels.
    const Ref<Label> nextBonusRoundText = _nextBonusRoundText->Select<Label>();
    nextBonusRoundText->GetSceneObject().SetActive(info.HasNextBonusRound);
    _nextBonusRoundNumberContainer->SetActive(info.HasNextBonusRound);
    // Without a next bonus round the old texts stay in the labels, but the lines above have hidden
    // them.
    if (info.HasNextBonusRound) {
        nextBonusRoundText->SetText(info.NextBonusRound);
        _nextBonusRoundNumber->SetText(info.NextBonusRoundNumber);
    }
}

// The time is compared at the moment of the tap, not at set-up, so a bar left open past the end of
// the match begins to collect without a new Setup. A tap exactly at the end time already counts as
// ended. Either way this just raises a signal; the listener does the collecting or the explaining.
void AccumulatedPrizesBarView::OnGiveUp() {
    if (App::DateTime().UtcNow() < _endOfMatch) {
        OnMatchStillInProgress();
    } else {
        GiveUpAndCollectPrizesClicked();
    }
}

}  // namespace karvex::pvp
