/*
 * Shows the end of a match on two pages: a reward page whose cards are revealed one after another,
 * and a scoreboard whose rows fade in. The reward view writes the texts of the card modes, and the
 * effects class later switches between those modes from a timed sequence, so SetData and ShowView
 * need the same choice about the detailed score. While the reveal runs, a flag blocks card flips
 * and lets a tap skip to the end. The scoreboard shows a loading widget until its data arrives,
 * builds the rows once, and hands a press on a report button to the caller's handler.
 */
#include "game/pvp/hub/endmatch/end_match_views.h"
#include "game/pvp/leagues/audio/pvp_audio.h"

#include <algorithm>

#include "base/guard.h"
#include "base/log.h"
#include "base/strings.h"
#include "engine/device/screen.h"
#include "engine/input/input.h"
#include "engine/scene/scene_object.h"
#include "engine/scene/transform.h"
#include "engine/tween/transform_tweens.h"
#include "engine/tween/tweener.h"
#include "engine/widgets/canvas.h"
#include "engine/widgets/controls/button.h"
#include "engine/widgets/image.h"
#include "engine/widgets/label.h"
#include "engine/widgets/rect_transform.h"
#include "engine/widgets/widget_tweens.h"
#include "framework/localization/localization_support.h"
#include "framework/localization/numbers.h"
#include "game/app/app.h"
#include "game/bundles/bundle_downloader_factory.h"
#include "game/bundles/views/download_util.h"
#include "game/bundles/views/loading_widget.h"
#include "game/clans/flag_picture.h"
#include "game/gear/store/boost_widgets.h"
#include "game/weapons/model/weapon_data.h"

namespace karvex::pvp {

KARVEX_COMPONENT(PvpEndMatchRewardView);
KARVEX_COMPONENT(PvpEndMatchRewardViewEffects);
KARVEX_COMPONENT(PvpEndMatchCardsContainerFitter);
KARVEX_COMPONENT(PvpEndMatchScoreBoardItemView);
KARVEX_COMPONENT(PvpEndMatchScoreBoardHeaderView);
KARVEX_COMPONENT(PvpEndMatchScoreboardView);

namespace {

/// Fades a group in or out after a delay.
Tween FadeGroup(const Tracked* owner, const Ref<CanvasGroup>& group, bool visible, float delay) {
    // The tween is returned without being started; the callers in the row and the header call Play
    // on it themselves.
    return tween::FadeTo(owner, group, visible ? 1.0F : 0.0F, 0.3F).SetDelay(delay);
}

}  // namespace

void PvpEndMatchRewardView::Describe(Fields& fields) {
    ComponentView::Describe(fields);
    fields.Required("rankingCard", _rankingCard);
    fields.Required("trophiesCard", _trophiesCard);
    fields.Required("matchScoreCard", _matchScoreCard);
    fields.Required("pvpCoinsCard", _pvpCoinsCard);
    fields.Required("pvpDoubleRewardCard", _pvpDoubleRewardCard);
    fields.Required("titleText", _titleText);
    fields.Required("playAgainButtonText", _playAgainButtonText);
    fields.Required("exitButtonText", _exitButtonText);
    fields.Required("playAgainButton", _playAgainButton);
    fields.Required("exitButton", _exitButton);
    fields("pvpCardDefaultIcon", _pvpCardDefaultIcon);
    fields("pvpCardPremiumPlusIcon", _pvpCardPremiumPlusIcon);
}

// Position and size travel with the sprite, so the default and the premium plus picture can each
// have their own layout on the same coins card.
void PvpEndMatchRewardView::PvpCardIcon::Describe(Fields& fields) {
    fields("IconSprite", IconSprite);
    fields("PositionX", PositionX);
    fields("PositionY", PositionY);
    fields("Width", Width);
    fields("Height", Height);
}

void PvpEndMatchRewardView::OnCreate() {
    ComponentView::OnCreate();
    _playAgainButton->Clicked.Subscribe(this, &PvpEndMatchRewardView::OnPlayAgain);
    _exitButton->Clicked.Subscribe(this, &PvpEndMatchRewardView::OnExit);
}

// The buttons are children of the view and may go before it when the popup is taken down.
void PvpEndMatchRewardView::OnDestroy() {
    if (_playAgainButton) _playAgainButton->Clicked.UnsubscribeAll(this);
    if (_exitButton) _exitButton->Clicked.UnsubscribeAll(this);
    ComponentView::OnDestroy();
}

// Edits a copy of the current data and passes it through the full SetData, so a caller may change
// one field and keep the rest. An empty action changes nothing and redraws nothing.
void PvpEndMatchRewardView::SetData(const ActionSetData& action) {
    if (!action) return;
    Data data = _data;
    action(data);
    SetData(data);
}

// Writes every text of the page again from `data`. It fills the modes of the cards but does not
// choose which mode is on screen; PvpEndMatchRewardViewEffects does that with SetMode. The lambdas
// capture by reference, so they are valid only during this call.
void PvpEndMatchRewardView::SetData(const Data& data) {
    _data = data;
    const LabelsData& label = data.Label;
    const ValuesData& value = data.Value;
    SetupTitleText(data);
    SetupPlayAgainButtonText(data);
    SetupExitButtonText(data);

    _rankingCard->SetStandardMode([&](PvpEndMatchCard::UIStandardMode::Data& card) {
        card.Title = label.RankingCardTitle;
        card.Value = PlainNumber(value.Ranking);
    });
    _trophiesCard->SetStandardMode([&](PvpEndMatchCard::UIStandardMode::Data& card) {
        card.Title = label.TrophiesCardTitle;
        card.Value = SignedNumber(value.Trophies);
    });
    // A detailed score needs two modes filled, because the reveal opens the card on its detailed
    // lines and then turns it to the subtitled total. Without details the card stays in the
    // standard mode, so that one is enough. This must agree with the `showDetailedScore` given to
    // ShowView, or the reveal switches to a mode that was not filled here.
    if (data.showDetailedScore) {
        _matchScoreCard->SetDetailedValuesMode([&](PvpEndMatchCard::UIDetailedValuesMode::Data& card) {
            card.Title = label.MatchScoreCardTitle;
            card.Line1Title = label.MatchScoreCardBaseRewardTitle;
            card.Line1Value = PlainNumber(value.MatchScoreBaseReward);
            card.Line2Title = label.MatchScoreCardLeagueRewardTitle;
            card.Line2Value = PlainNumber(value.MatchScoreLeagueReward);
            // The match score has two parts, base and league, so the third line is emptied and
            // cannot keep a text from elsewhere.
            card.Line3Title.clear();
            card.Line3Value.clear();
        });
        _matchScoreCard->SetStandardSubtitledMode([&](PvpEndMatchCard::UIStandardSubtitledMode::Data& card) {
            card.Title = label.MatchScoreCardTitle;
            card.Value = SignedNumber(value.MatchScoreTotalReward());
            card.Subtitle = label.MatchScoreCardSubtitle;
        });
    } else {
        _matchScoreCard->SetStandardMode([&](PvpEndMatchCard::UIStandardMode::Data& card) {
            card.Title = label.MatchScoreCardTitle;
            card.Value = SignedNumber(value.MatchScore);
        });
    }
    // The icon is bound by reference to one of the two members, and is set on each call, so a
    // change of subscription shows at the next SetData.
    const PvpCardIcon& icon = data.IsPremiumPlusSubscriber ? _pvpCardPremiumPlusIcon : _pvpCardDefaultIcon;
    _pvpCoinsCard->SetIcon(icon.IconSprite, icon.PositionX, icon.PositionY, icon.Width, icon.Height);
    // As with the detailed match score, both modes are filled: the separate lines first seen in
    // the reveal, and the total that replaces them. FlipCard later moves between these two.
    _pvpCoinsCard->SetDetailedValuesMode([&](PvpEndMatchCard::UIDetailedValuesMode::Data& card) {
        card.Title = label.PvpCoinsCardTitle;
        card.Line1Title = label.PvpCoinsCardBaseRewardTitle;
        card.Line1Value = PlainNumber(value.PvpCoinsBaseReward);
        card.Line2Title = label.PvpCoinsCardScoreRewardTitle;
        card.Line2Value = PlainNumber(value.PvpCoinsScoreReward);
        card.Line3Title = label.PvpCoinsCardLeagueRewardTitle;
        card.Line3Value = PlainNumber(value.PvpCoinsLeagueReward);
    });
    _pvpCoinsCard->SetStandardSubtitledMode([&](PvpEndMatchCard::UIStandardSubtitledMode::Data& card) {
        card.Title = label.PvpCoinsCardTitle;
        card.Value = SignedNumber(value.PvpCoinsTotalReward());
        card.Subtitle = label.PvpCoinsCardSubtitle;
    });
    _pvpDoubleRewardCard->SetDoubleValueMode([&](PvpEndMatchCard::UIDoubleValueMode::Data& card) {
        card.HeaderMessage = label.PvpDoubleRewardHeaderMessage;
        card.Multiplier = "x" + std::to_string(value.PvpDoubleRewardMultiplier);
        // The crossed-out amount is the same total that the coins card shows, and the main amount
        // is that reward after the multiplier, so both cards must be filled from the same `value`.
        card.SlashedValue = SignedNumber(value.PvpCoinsTotalReward());
        card.MainValue = SignedNumber(value.PvpDoubleRewardMultipliedValue());
        card.ConfirmationButtonText = label.PvpDoubleRewardConfirmationButtonText;
    });
}

void PvpEndMatchRewardView::SetupTitleText(const Data& data) {
    _titleText->SetText(data.Label.Title);
}

void PvpEndMatchRewardView::SetupPlayAgainButtonText(const Data& data) {
    _playAgainButtonText->SetText(data.Label.PlayAgainButton);
}

void PvpEndMatchRewardView::SetupExitButtonText(const Data& data) {
    _exitButtonText->SetText(data.Label.ExitButton);
}

// Hands out the card's own signal, so a listener subscribes directly to the card and this view has
// nothing to forward. The card must already be bound when this is called.
Signal<>& PvpEndMatchRewardView::DoubleRewardConfirmationButtonPressed() const {
    return _pvpDoubleRewardCard->DoubleValueConfirmationButtonPressed;
}

void PvpEndMatchRewardViewEffects::Describe(Fields& fields) {
    fields("FadeInDuration", _fadeInDuration);
    fields.Required("titleText", _titleText);
    fields.Required("playAgainButtonImage", _playAgainButtonImage);
    fields.Required("exitButtonImage", _exitButtonImage);
    fields.Required("playAgainButton", _playAgainButton);
    fields.Required("exitButton", _exitButton);
    fields.Required("rankingCard", _rankingCard);
    fields.Required("trophiesCard", _trophiesCard);
    fields.Required("matchScoreCard", _matchScoreCard);
    fields.Required("pvpCoinsCard", _pvpCoinsCard);
    fields.Required("pvpDoubleRewardCard", _pvpDoubleRewardCard);
    fields.Required("rankingCardEffects", _rankingCardEffects);
    fields.Required("trophiesCardEffects", _trophiesCardEffects);
    fields.Required("matchScoreCardEffects", _matchScoreCardEffects);
    fields.Required("pvpCoinsCardEffects", _pvpCoinsCardEffects);
    fields.Required("pvpDoubleRewardCardEffects", _pvpDoubleRewardCardEffects);
}

// The helper is made at its first use and kept, so the pieces of the reveal can ask for it in any
// order.
PvpEndMatchEffectsHelper& PvpEndMatchRewardViewEffects::Helper() {
    if (!_helper) _helper.emplace();
    return *_helper;
}

// Presses on the two cards that have a detailed and a subtitled side lead to FlipCard. The match
// score lambda reads `_showDetailedScore` at the moment of the press, so the latest ShowView
// decides whether that card can turn.
void PvpEndMatchRewardViewEffects::OnCreate() {
    _pvpCoinsCard->CardPressed.Subscribe(this, [this] { FlipCard(*_pvpCoinsCardEffects, *_pvpCoinsCard); });
    _matchScoreCard->CardPressed.Subscribe(this, [this] {
        if (_showDetailedScore) FlipCard(*_matchScoreCardEffects, *_matchScoreCard);
    });
}

// The cards may go before the page when the popup is taken down, so each is checked.
void PvpEndMatchRewardViewEffects::OnDestroy() {
    if (_pvpCoinsCard) _pvpCoinsCard->CardPressed.UnsubscribeAll(this);
    if (_matchScoreCard) _matchScoreCard->CardPressed.UnsubscribeAll(this);
    _matchRewardsAudio = nullptr;
    // A reveal still running would go on calling back into the page being taken down.
    _currentAnimationTween.Kill();
}

void PvpEndMatchRewardViewEffects::OnUpdate() {
    // Taps matter only during the reveal; after it, a press on a card goes to FlipCard through
    // CardPressed.
    if (!_isPlayingAnimation) return;
    for (const Touch& touch : Input::Touches()) {
        // A finger already down when the reveal began skips nothing when it lifts: only a tap made while the reveal
        // runs does.
        if (_touchesBeforeReveal.contains(touch.id)) {
            // The id is forgotten once its finger lifts, so a later touch that is given the same
            // id counts as a new tap.
            if (touch.IsLifted()) _touchesBeforeReveal.erase(touch.id);
            continue;
        }
        if (touch.phase == TouchPhase::Ended) {
            SkipAnimation();
            // One tap is enough: SkipAnimation has cleared the flag, and a second finger lifted in
            // the same frame must not finish the reveal twice.
            return;
        }
    }
}

namespace {

/// Runs `start` when the piece starts, before anything of it.
Sequence OnPieceStart(const Tracked* owner, std::function<void()> start, const Sequence& piece) {
    Sequence sequence(owner);
    // The callback is appended ahead of the piece because it switches on the object or mode that
    // the piece then animates.
    sequence.AppendCallback(std::move(start));
    sequence.Append(piece);
    return sequence;
}

/// The pieces run at the same time, all from the start.
Sequence AtTheSameTime(const Tracked* owner, std::initializer_list<Sequence> pieces) {
    Sequence sequence(owner);
    // Insert at time 0 lets the pieces overlap, where Append would put them one after another.
    for (const Sequence& piece : pieces) sequence.Insert(0, piece);
    return sequence;
}

}  // namespace

// Each piece of the reveal runs later, from its sequence; what it shows is held by reference and checked, since the
// popup may be taken down while the reveal still runs.
Sequence PvpEndMatchRewardViewEffects::ShowTitle() {
    // The lambda captures this local Ref and not `this`, so when it runs it can test whether the
    // label still exists.
    const Ref<Label> title = _titleText;
    return OnPieceStart(
        this,
        [title] {
            if (title) title->GetSceneObject().SetActive(true);
        },
        Helper().FadeIn(_fadeInDuration, {Ref<Widget>(_titleText.Get())}));
}

// Builds the entrance of a card in its standard mode. When the piece starts, the card is shown,
// then switched to the mode, then the sound is played, while the animation itself comes from
// `effects`. `audio` is handed on to that animation and `sound` is the extra entrance sound; an
// empty `sound` is skipped.
Sequence PvpEndMatchRewardViewEffects::ShowStandardCard(PvpEndMatchCardEffects& effects, PvpEndMatchCard& card,
                                                        const PvpAudioMatchRewardsController* audio,
                                                        std::function<void()> sound) {
    const Ref<PvpEndMatchCardEffects> shown(&effects);
    const Ref<PvpEndMatchCard> switched(&card);
    return OnPieceStart(
        this,
        [shown, switched, sound] {
            if (shown) shown->SetShown();
            if (switched) switched->SetMode(PvpEndMatchCard::Mode::Standard);
            if (sound) sound();
        },
        effects.ShowCard(PvpEndMatchCard::Mode::Standard, audio));
}

// The counterpart of ShowStandardCard for cards that open on their separate lines. It takes the
// audio from the member and always uses card sound 0, so its callers pass no sound.
Sequence PvpEndMatchRewardViewEffects::ShowDetailedCard(PvpEndMatchCardEffects& effects, PvpEndMatchCard& card) {
    const Ref<PvpEndMatchCardEffects> shown(&effects);
    const Ref<PvpEndMatchCard> switched(&card);
    const PvpAudioMatchRewardsController* audio = _matchRewardsAudio;
    return OnPieceStart(
        this,
        [shown, switched, audio] {
            if (shown) shown->SetShown();
            if (switched) switched->SetMode(PvpEndMatchCard::Mode::DetailedValues);
            if (audio) audio->PlayCardSound(0);
        },
        effects.ShowCard(PvpEndMatchCard::Mode::DetailedValues, audio));
}

Sequence PvpEndMatchRewardViewEffects::ShowRankingCard() {
    // The pointer is copied when the sequence is built, so the audio must be set before ShowView;
    // setting it later does not reach a reveal already built. The copy is a plain pointer, so the
    // audio controller has to outlive the reveal.
    const PvpAudioMatchRewardsController* audio = _matchRewardsAudio;
    return ShowStandardCard(*_rankingCardEffects, *_rankingCard, audio, [audio] {
        if (audio) audio->PlayFirstCardSound();
    });
}

Sequence PvpEndMatchRewardViewEffects::ShowTrophiesCard() {
    const PvpAudioMatchRewardsController* audio = _matchRewardsAudio;
    return ShowStandardCard(*_trophiesCardEffects, *_trophiesCard, audio, [audio] {
        if (audio) audio->PlayCardSound(0);
    });
}

// Picks the mode the card opens in. Without details it passes neither audio nor sound, so this
// call asks for no sound of its own.
Sequence PvpEndMatchRewardViewEffects::ShowMatchScoreCard(bool showDetailedScore) {
    if (showDetailedScore) return ShowDetailedCard(*_matchScoreCardEffects, *_matchScoreCard);
    return ShowStandardCard(*_matchScoreCardEffects, *_matchScoreCard);
}

Sequence PvpEndMatchRewardViewEffects::ShowPvpCoinsCard() {
    return ShowDetailedCard(*_pvpCoinsCardEffects, *_pvpCoinsCard);
}

// Turns a card from its detailed lines to its total in three steps: hide the old content, switch
// the mode, show the new content. The switch sits in the middle so that it happens while nothing
// is visible. It expects the card to be in the DetailedValues mode, as ShowDetailedCard leaves it.
// The audio is passed as null, so this turn gets no sound, unlike a turn made by the player.
Sequence PvpEndMatchRewardViewEffects::ShowConsolidatedAmountCard(PvpEndMatchCardEffects& effects,
                                                                  PvpEndMatchCard& card) {
    Sequence sequence(this);
    const Ref<PvpEndMatchCard> switched(&card);
    sequence.Append(effects.HideModeContent(PvpEndMatchCard::Mode::DetailedValues));
    sequence.Append(OnPieceStart(
        this,
        [switched] {
            if (switched) switched->SetMode(PvpEndMatchCard::Mode::StandardSubtitled);
        },
        effects.ShowModeContent(PvpEndMatchCard::Mode::StandardSubtitled, nullptr)));
    return sequence;
}

Sequence PvpEndMatchRewardViewEffects::ShowConsolidatedCards(bool showDetailedScore) {
    Sequence sequence(this);
    // The pause comes first, so the detailed lines stay on screen for two seconds before they give
    // way to the totals.
    sequence.AppendInterval(2.0F);
    Sequence coins = ShowConsolidatedAmountCard(*_pvpCoinsCardEffects, *_pvpCoinsCard);
    // Without details the match score card is already in its final standard mode, so only the
    // coins card has to turn. With details both turn together.
    if (!showDetailedScore) return sequence.Append(coins);
    return sequence.Append(
        AtTheSameTime(this, {coins, ShowConsolidatedAmountCard(*_matchScoreCardEffects, *_matchScoreCard)}));
}

Sequence PvpEndMatchRewardViewEffects::MoveCardsToLeft() {
    Sequence sequence(this);
    // The order must match the first four entries that ShowView puts into `_cardPlaces`, since the
    // two lists are paired by index. Swapping two cards in one list alone would send them to each
    // other's places.
    const PvpEndMatchCardEffects* cards[] = {_rankingCardEffects.Get(), _trophiesCardEffects.Get(),
                                             _matchScoreCardEffects.Get(), _pvpCoinsCardEffects.Get()};
    for (std::size_t index = 0; index < std::size(cards); ++index) {
        // The target is counted from the place recorded at the start of the reveal, not from
        // wherever the card is now. If nothing was recorded for this index, the current placement
        // is used.
        const Vector3 place =
            index < _cardPlaces.size() ? _cardPlaces[index] : PlacementOf(cards[index]->CardTransform());
        // With a DoubleRewardSlide of 100, for example, a card recorded at x = 40 ends at x = -60.
        // The four slides are inserted at 0, so the row of cards moves as one.
        sequence.Insert(
            0, Helper().SlideTo(cards[index]->CardTransform(), place - Vector3(DoubleRewardSlide, 0, 0), 0.5F));
    }
    return sequence;
}

Sequence PvpEndMatchRewardViewEffects::ShowPvpDoubleRewardCard() {
    const Ref<PvpEndMatchCardEffects> doubleCardEffects = _pvpDoubleRewardCardEffects;
    const Ref<PvpEndMatchCard> doubleCard = _pvpDoubleRewardCard;
    const PvpAudioMatchRewardsController* audio = _matchRewardsAudio;
    Transform& transform = _pvpDoubleRewardCardEffects->CardTransform();
    // Index 4 is the double reward card, the fifth place recorded by ShowView, hence the test for
    // more than four entries.
    const Vector3 place = _cardPlaces.size() > 4 ? _cardPlaces[4] : PlacementOf(transform);
    Sequence move(this);
    // This card goes right by the same distance and in the same 0.5 as the others go left in
    // MoveCardsToLeft. With a slide of 100, a card recorded at x = 40 ends at x = 140.
    move.Append(Helper().SlideTo(transform, place + Vector3(DoubleRewardSlide, 0, 0), 0.5F));
    return OnPieceStart(
        this,
        [doubleCardEffects, doubleCard, audio] {
            doubleCardEffects->SetShown();
            doubleCard->SetMode(PvpEndMatchCard::Mode::DoubleValueMode);
            if (audio) audio->PlayLastCardSound();
        },
        move);
}

// Lines up the whole card part of the reveal. The four cards enter one by one, then the detailed
// ones turn to their totals, and last the double reward card comes in while the others make room
// for it. The consolidation must follow both detailed cards, because it hides the lines that they
// have just shown.
Sequence PvpEndMatchRewardViewEffects::ShowCards(bool showPvpCoinDoubleReward, bool showDetailedScore) {
    Sequence sequence(this);
    sequence.Append(ShowRankingCard());
    sequence.Append(ShowTrophiesCard());
    sequence.Append(ShowMatchScoreCard(showDetailedScore));
    sequence.Append(ShowPvpCoinsCard());
    sequence.Append(ShowConsolidatedCards(showDetailedScore));
    if (showPvpCoinDoubleReward) sequence.Append(AtTheSameTime(this, {ShowPvpDoubleRewardCard(), MoveCardsToLeft()}));
    return sequence;
}

Sequence PvpEndMatchRewardViewEffects::ShowButtons() {
    // Only the exit comes back: there is no playing again from here.
    const Ref<Button> exit = _exitButton;
    // Both images are given to the fade, but the callback above switches on the exit button alone,
    // so the play again button stays inactive as ShowView left it.
    std::vector<Ref<Widget>> buttons{Ref<Widget>(_exitButtonImage.Get())};
    buttons.emplace_back(_playAgainButtonImage.Get());
    return OnPieceStart(
        this,
        [exit] {
            if (exit) exit->GetSceneObject().SetActive(true);
        },
        Helper().FadeIn(_fadeInDuration, buttons));
}

// Builds the whole reveal at once and returns it. The pieces are created now and their callbacks
// run later, so the order here is important: stop the old reveal, note the touches and places,
// hide everything, then build. The flag is already up on return, so from then on taps skip and
// card presses are ignored.
Sequence PvpEndMatchRewardViewEffects::ShowView(bool showPvpCoinDoubleReward, bool showDetailedScore) {
    // Kept for the press handler of the match score card, which needs it long after this call is
    // over.
    _showDetailedScore = showDetailedScore;
    // A reveal still running would go on moving the cards under the new one.
    _currentAnimationTween.Kill();
    _touchesBeforeReveal.clear();
    for (const Touch& touch : Input::Touches()) _touchesBeforeReveal.insert(touch.id);
    // The places are read before the cards are hidden and before any slide is built. Their order
    // is a contract: 0 to 3 are ranking, trophies, match score and coins, as in MoveCardsToLeft,
    // and 4 is the double reward card.
    _cardPlaces.clear();
    for (const auto& effects : {_rankingCardEffects, _trophiesCardEffects, _matchScoreCardEffects, _pvpCoinsCardEffects,
                                _pvpDoubleRewardCardEffects})
        _cardPlaces.push_back(PlacementOf(effects->CardTransform()));

    // Everything the reveal brings back is hidden first, and comes back when its own piece starts.
    _titleText->GetSceneObject().SetActive(false);
    _playAgainButton->GetSceneObject().SetActive(false);
    _exitButton->GetSceneObject().SetActive(false);
    for (const auto& effects :
         {_rankingCardEffects, _trophiesCardEffects, _matchScoreCardEffects, _pvpCoinsCardEffects})
        effects->SetHidden();
    // The double reward card is hidden only when this reveal will bring it back; otherwise no
    // piece would show it again, so its state is left alone.
    if (showPvpCoinDoubleReward) _pvpDoubleRewardCardEffects->SetHidden();

    Sequence sequence(this);
    sequence.Append(ShowTitle());
    sequence.AppendInterval(0.25F);
    sequence.Append(ShowCards(showPvpCoinDoubleReward, showDetailedScore));
    sequence.AppendInterval(0.35F);
    sequence.Append(ShowButtons());
    // Clearing the flag at the end is what allows the cards to be flipped. Guard ties the callback
    // to this object, because the sequence can be held by the caller as well.
    sequence.OnComplete(Guard(this, [this] {
        _isPlayingAnimation = false;
        _currentAnimationTween = {};
    }));
    // The handle is kept so that SkipAnimation can complete the reveal, and a new ShowView or
    // OnDestroy can kill it.
    _currentAnimationTween = sequence;
    _isPlayingAnimation = true;
    return sequence;
}

// Jumps to the end of the reveal instead of stopping it midway, so the cards, totals and exit
// button reach their final state. FinishedAnimation is called after the flag is cleared, and also
// when the tween was no longer active.
void PvpEndMatchRewardViewEffects::SkipAnimation() {
    if (_currentAnimationTween.IsActive()) _currentAnimationTween.Complete();
    _isPlayingAnimation = false;
    FinishedAnimation();
}

// Turns a card between its total and its detailed lines: a card on StandardSubtitled goes to
// DetailedValues, and the next press brings it back. A card in another mode has no second side and
// is left as it is.
void PvpEndMatchRewardViewEffects::FlipCard(PvpEndMatchCardEffects& effects, PvpEndMatchCard& card) {
    // One flag serves both cards, so while the coins card is turning, a press on the match score
    // card is ignored too. The reveal also blocks flips, because it changes the same modes.
    if (_isPlayingAnimation || _isPlayingCardAnimation) return;
    const PvpEndMatchCard::Mode from = card.CurrentMode();
    PvpEndMatchCard::Mode to;
    if (from == PvpEndMatchCard::Mode::StandardSubtitled) {
        to = PvpEndMatchCard::Mode::DetailedValues;
    } else if (from == PvpEndMatchCard::Mode::DetailedValues) {
        to = PvpEndMatchCard::Mode::StandardSubtitled;
    } else {
        return;
    }
    _isPlayingCardAnimation = true;
    const Ref<PvpEndMatchCard> switched(&card);
    Sequence flip(this);
    flip.Append(effects.HideModeContent(from));
    // The mode changes between hiding and showing, so the player does not see the content jump.
    // `to` is captured by value because the callback runs after this method has returned.
    flip.AppendCallback([switched, to] {
        if (switched) switched->SetMode(to);
    });
    flip.Append(effects.ShowModeContent(to, _matchRewardsAudio));
    flip.OnComplete(Guard(this, [this] { _isPlayingCardAnimation = false; }));
    flip.Play();
}

void PvpEndMatchCardsContainerFitter::OnCreate() {
    // A window not yet sized has no height to divide by.
    const float screenAspect = static_cast<float>(Screen::Width()) / static_cast<float>(std::max(1, Screen::Height()));
    const float scale = ScaleFor(screenAspect);
    Log::Info("Fit Size :: [aspectRatio: {0}] [screenAspectRatio: {1}] [scale: {2}]", TargetAspect, screenAspect,
              scale);
    // Cards are only ever made smaller. On a screen with room to spare the scale is 1 or more and
    // the layout keeps its own size. The same factor on the three axes keeps the proportions.
    if (scale < 1) GetTransform().SetLocalScale(Vector3(scale, scale, scale));
}

void PvpEndMatchScoreBoardItemView::Describe(Fields& fields) {
    ComponentView::Describe(fields);
    fields.Required("positionLabel", _positionLabel);
    fields.Required("playerNameLabel", _playerNameLabel);
    fields.Required("reportPlayerButton", _reportPlayerButton);
    fields.Required("gearRatingLabel", _gearRatingLabel);
    fields.Required("weaponDamageLabel", _weaponDamageLabel);
    fields.Required("killDeathRatioLabel", _killDeathRatioLabel);
    fields.Required("scoreLabel", _scoreLabel);
    fields.Required("patternDescriptionLabel", _patternDescriptionLabel);
    fields.Required("decalDescriptionLabel", _decalDescriptionLabel);
    fields.Required("patentIcon", _patentIcon);
    fields.Required("weaponThumbnail", _weaponThumbnail);
    fields.Required("countryIcon", _countryIcon);
    fields.Required("miniSeasonalPattern", _miniSeasonalPattern);
    fields.Required("miniSeasonalDecal", _miniSeasonalDecal);
    fields.Required("canvasGroup", _canvasGroup);
    fields.Required("headerBackground", _headerBackground);
    fields.Required("background", _background);
    fields.Required("bundleDownloadUtilView", _bundleDownloadUtilView);
}

void PvpEndMatchScoreBoardItemView::OnCreate() {
    ComponentView::OnCreate();
    _reportPlayerButton->Clicked.Subscribe(this, &PvpEndMatchScoreBoardItemView::OnReport);
    // The row starts transparent and not inactive, so it takes its place in the layout at once and
    // can be faded in later by ToggleVisibility.
    _canvasGroup->SetAlpha(0);
    _miniSeasonalPattern->GetSceneObject().SetActive(false);
    _miniSeasonalDecal->GetSceneObject().SetActive(false);
}

void PvpEndMatchScoreBoardItemView::OnDestroy() {
    _reportPlayerButton->Clicked.UnsubscribeAll(this);
    ComponentView::OnDestroy();
}

// Fills the row for one player. The rating and the damage arrive as numbers and are formatted
// here, while the position, the kill/death ratio and the score arrive as finished text. The weapon
// picture may come later, through SetWeaponImage.
void PvpEndMatchScoreBoardItemView::SetData(const ViewInfo& viewInfo, std::function<void()> onReportClickHandler) {
    // Both values are kept because ToggleReportButtons later asks the row whose it is.
    _playerId = viewInfo.PlayerID;
    _isLocalPlayer = viewInfo.IsLocalPlayer;
    _positionLabel->SetText(viewInfo.PositionLabel);
    // An Arabic name is put in display order, as every player name on screen is; the reported name stays as written.
    _playerNameLabel->SetText(localization::NameForDisplay(viewInfo.PlayerNameWithClan));
    // Grouped by the language's rule, as every amount on screen is ("{0:N0}"): a French player reads 1 250, not 1250,
    // and the game's text check refuses an amount of four digits shown ungrouped.
    _gearRatingLabel->SetText(localization::Number(viewInfo.GearRating));
    _weaponDamageLabel->SetText(localization::Number(viewInfo.WeaponDamage));
    _killDeathRatioLabel->SetText(viewInfo.KillDeathRatio);
    _scoreLabel->SetText(viewInfo.Score);
    _patternDescriptionLabel->SetText(viewInfo.PatternDescription);
    _decalDescriptionLabel->SetText(viewInfo.DecalDescription);
    const auto smallIcon = [](const Ref<gear::MiniSeasonalTemporaryBoost>& icon, const Ref<Texture>& texture,
                              bool seasonal) {
        // A pattern or decal without a picture hides its icon.
        icon->GetSceneObject().SetActive(static_cast<bool>(texture));
        // The icon is already hidden here, so neither a texture nor the shine is set on it.
        if (!texture) return;
        icon->SetTemporaryBoostTexture(texture);
        // A seasonal boost's icon has its shine slide across it.
        if (seasonal) {
            icon->StartEffect();
        } else {
            icon->StopEffect();
        }
    };
    smallIcon(_miniSeasonalPattern, viewInfo.PatternTexture, viewInfo.IsPatternSeasonal);
    smallIcon(_miniSeasonalDecal, viewInfo.DecalTexture, viewInfo.IsDecalSeasonal);
    _patentIcon->SetTexture(viewInfo.Patent);
    clans::ShowFlagPicture(_countryIcon, viewInfo.CountryFlag);
    _weaponData = viewInfo.WeaponData;
    // The picture stays off until SetWeaponImage turns it on, so the row does not show an empty
    // image or the previous weapon while the download runs.
    _weaponThumbnail->SetEnabled(false);
    // A row shown outside the running game (a layout preview) has no bundle downloads to ask.
    if (_weaponData && App::IsValid()) {
        // Assigning a new controller destroys the one from an earlier SetData. A row that now has
        // no weapon skips this and keeps the old controller, which is why SetWeaponImage checks
        // `_weaponData` again.
        _download = std::make_unique<bundles::BundleDownloadUtilViewController>();
        _download->Init(_bundleDownloadUtilView,
                        App::BundleDownloaderFactory().CreateWeaponStandardizedTextureDownloader(*_weaponData),
                        Guard(this, &PvpEndMatchScoreBoardItemView::SetWeaponImage), {}, "pvpendmatchweapontexture");
    }
    if (onReportClickHandler) ReportClicked.Subscribe(this, std::move(onReportClickHandler));
}

void PvpEndMatchScoreBoardItemView::SetWeaponImage() {
    // The download's answer can come after the row was given a player without a weapon.
    if (!_weaponData) return;
    // The standardized picture is preferred, and the weapon's ordinary thumbnail stands in when
    // there is none.
    Ref<Texture> picture = _weaponData->StandardizedThumbnail();
    if (!picture) picture = _weaponData->Thumbnail();
    if (picture) _weaponThumbnail->SetTexture(picture);
    _weaponThumbnail->SetEnabled(true);
}

void PvpEndMatchScoreBoardItemView::SetColors(const ScoreItemViewColors& colors) {
    _headerBackground->SetColor(colors.HeaderColor);
    _background->SetColor(colors.BackgroundColor);
}

void PvpEndMatchScoreBoardItemView::ToggleVisibility(bool isVisible, float delay) {
    FadeGroup(this, _canvasGroup, isVisible, delay).Play();
}

void PvpEndMatchScoreBoardItemView::ToggleReportButton(ReportButtonState state) {
    // The button is first put back to visible and usable, and the state then takes one of these
    // away. The result therefore does not depend on the state before: a button that was Invisible
    // becomes visible again when it is set to Disabled.
    _reportPlayerButton->SetInteractable(true);
    _reportPlayerButton->GetSceneObject().SetActive(true);
    if (state == ReportButtonState::Invisible) _reportPlayerButton->GetSceneObject().SetActive(false);
    if (state == ReportButtonState::Disabled) _reportPlayerButton->SetInteractable(false);
}

void PvpEndMatchScoreBoardHeaderView::Describe(Fields& fields) {
    ComponentView::Describe(fields);
    fields.Required("canvasGroup", _canvasGroup);
    fields.Required("rankLabel", _rankLabel);
    fields.Required("playerLabel", _playerLabel);
    fields.Required("reportLabel", _reportLabel);
    fields.Required("defensePointsLabel", _defensePointsLabel);
    fields.Required("weaponDamageLabel", _weaponDamageLabel);
    fields.Required("killDeathRatioLabel", _killDeathRatioLabel);
    fields.Required("scoreLabel", _scoreLabel);
    fields.Required("patternLabel", _patternLabel);
    fields.Required("decalLabel", _decalLabel);
}

void PvpEndMatchScoreBoardHeaderView::OnCreate() {
    ComponentView::OnCreate();
    // The header begins transparent like the rows, and AnimateScoreBoard fades it in ahead of
    // them.
    _canvasGroup->SetAlpha(0);
}

void PvpEndMatchScoreBoardHeaderView::Localize(const LocalizationInfo& info) {
    // The current culture is passed because upper case depends on the language: the Turkish "i",
    // for instance, becomes a dotted capital.
    const auto upper = [](const std::string& text) { return ToUpper(text, Culture::Current()); };
    _rankLabel->SetText(upper(info.RankLabel));
    _playerLabel->SetText(upper(info.PlayerLabel));
    _reportLabel->SetText(upper(info.ReportLabel));
    _defensePointsLabel->SetText(upper(info.DefensePointsLabel));
    _weaponDamageLabel->SetText(upper(info.WeaponDamageLabel));
    _killDeathRatioLabel->SetText(upper(info.KillDeathRatioLabel));
    _scoreLabel->SetText(upper(info.ScoreLabel));
    _patternLabel->SetText(upper(info.PatternLabel));
    _decalLabel->SetText(upper(info.DecalLabel));
}

void PvpEndMatchScoreBoardHeaderView::ToggleVisibility(bool isVisible, float delay) {
    FadeGroup(this, _canvasGroup, isVisible, delay).Play();
}

void PvpEndMatchScoreboardView::Describe(Fields& fields) {
    ComponentView::Describe(fields);
    fields.Required("titleText", _titleText);
    fields.Required("nextButtonText", _nextButtonText);
    fields.Required("nextButton", _nextButton);
    fields.Required("loadingImage", _loadingImage);
    fields.Required("header", _header);
    fields.Required("playerInfoTemplate", _playerInfoTemplate);
    fields.Required("playerInfoContainer", _playerInfoContainer);
    fields("startDelay", _startDelay);
    fields("fadeInDelayBetweenElements", _fadeInDelayBetweenElements);
    fields.Required("loadingWidgetTemplate", _loadingWidgetTemplate);
}

void PvpEndMatchScoreboardView::OnCreate() {
    ComponentView::OnCreate();
    _nextButton->Clicked.Subscribe(this, &PvpEndMatchScoreboardView::OnNext);
    // A loading indicator until the rows arrive.
    _nextButton->GetSceneObject().SetActive(false);
    const Ref<SceneObject> widget = Instantiate(_loadingWidgetTemplate, *_playerInfoContainer);
    // The Ref is kept so that SetScoreboardViewInfo can stop the indicator once the rows are
    // there.
    _loadingWidget = widget->GetComponent<bundles::LoadingWidget>();
    _loadingWidget->StartLoading(GetComponent<RectTransform>(), false);
}

// The button may go before the page when the popup is taken down.
void PvpEndMatchScoreboardView::OnDestroy() {
    if (_nextButton) _nextButton->Clicked.UnsubscribeAll(this);
    _views.clear();
    ComponentView::OnDestroy();
}

// Works like its counterpart in the reward view: the action edits a copy of the current data, and
// the copy goes through the full SetData.
void PvpEndMatchScoreboardView::SetData(const ActionSetData& action) {
    if (!action) return;
    Data data = _data;
    action(data);
    SetData(data);
}

void PvpEndMatchScoreboardView::SetData(const Data& data) {
    // The data is stored first, because the four setup methods take no argument and read `_data`.
    _data = data;
    SetupTitleText();
    SetupNextButton();
    SetupNextButtonText();
    SetupLoadingImage();
}

void PvpEndMatchScoreboardView::SetupTitleText() {
    _titleText->SetText(_data.Label.Title);
}

void PvpEndMatchScoreboardView::SetupNextButton() {
    // Loading only disables the button. Whether it is on screen at all is a separate matter,
    // settled by SetActive in OnCreate and SetScoreboardViewInfo.
    _nextButton->SetEnabled(!_data.NextButtonLoading);
}

void PvpEndMatchScoreboardView::SetupNextButtonText() {
    // The label is emptied while loading, when SetupLoadingImage shows the loading picture, and
    // the text returns with the next SetData that ends the loading.
    _nextButtonText->SetText(_data.NextButtonLoading ? std::string() : _data.Label.NextButton);
}

void PvpEndMatchScoreboardView::SetupLoadingImage() {
    _loadingImage->SetActive(_data.NextButtonLoading);
}

void PvpEndMatchScoreboardView::LocalizeHeader(const IEndOfMatchScoreBoardHeaderView::LocalizationInfo& info) {
    _header->Localize(info);
}

// Takes the finished scores, ends the loading state and builds one row per entry in the order
// given, without sorting. An empty list gives no rows, but the header still fades in and the next
// button still appears.
void PvpEndMatchScoreboardView::SetScoreboardViewInfo(const ViewInfo& viewInfo) {
    _nextButton->GetSceneObject().SetActive(true);
    // It is not sure that the rows never come before the page has first been active, when it has not made its loading
    // widget yet, so this checks.
    if (_loadingWidget) _loadingWidget->StopLoading();
    // The rows are built once. A second call shows the button and stops the indicator again, but
    // its scores are not used, and the rows are neither doubled nor animated a second time.
    if (_isMatchScoreboardInitialized) return;
    _isMatchScoreboardInitialized = true;
    _views.clear();
    for (const PvpEndMatchScoreBoardItemView::ViewInfo& entry : viewInfo.OrderedMatchPlayerScores) {
        const Ref<SceneObject> object = Instantiate(_playerInfoTemplate, *_playerInfoContainer);
        const Ref<PvpEndMatchScoreBoardItemView> row = object->GetComponent<PvpEndMatchScoreBoardItemView>();
        // The template stays hidden inside the page, so each copy of it is switched on.
        object->SetActive(true);
        // The handler and the player are copied into the lambda, because `viewInfo` and `entry`
        // are references that may be gone when the button is pressed. The handler may be empty, so
        // it is tested at the press.
        const auto report = viewInfo.OnReportClick;
        const ReportPlayerInfo player{entry.PlayerID, entry.PlayerNameWithClan};
        row->SetData(entry, [report, player] {
            if (report) report(player);
        });
        _views.push_back(row);
    }
    AnimateScoreBoard(viewInfo.MatchRewardsAudio);
}

// The rows come without audio when the popup was given none; they then enter silently.
void PvpEndMatchScoreboardView::AnimateScoreBoard(const PvpAudioMatchRewardsController* audio) {
    _header->ToggleVisibility(true, _startDelay);
    // The same delay goes to the sound and to the fade, so that the two start together.
    const auto sound = [audio](float delay) {
        if (audio) audio->PlayPlayerInfoScoreboardEnter(delay);
    };
    sound(_startDelay);
    for (std::size_t row = 0; row < _views.size(); ++row) {
        // The `+ 1` puts the first row one step after the header. With a start delay of 0.5 and a
        // step of 0.1, the header starts at 0.5 and the rows at 0.6, 0.7 and 0.8.
        const float delay = _startDelay + _fadeInDelayBetweenElements * static_cast<float>(row + 1);
        _views[row]->ToggleVisibility(true, delay);
        sound(delay);
    }
}

// Sets the report button of each row from the given set alone, so it can be called again whenever
// the set changes. It acts on rows that already exist: before SetScoreboardViewInfo there are none
// and the call does nothing.
void PvpEndMatchScoreboardView::ToggleReportButtons(const std::set<std::string>& reportedPlayers) {
    for (const Ref<PvpEndMatchScoreBoardItemView>& row : _views) {
        // The local player is tested first, so his own row has no report button whatever the set
        // contains.
        if (row->IsLocalPlayer()) {
            row->ToggleReportButton(PvpEndMatchScoreBoardItemView::ReportButtonState::Invisible);
        } else if (reportedPlayers.contains(row->PlayerID())) {
            row->ToggleReportButton(PvpEndMatchScoreBoardItemView::ReportButtonState::Disabled);
        } else {
            row->ToggleReportButton(PvpEndMatchScoreBoardItemView::ReportButtonState::Enabled);
        }
    }
}

}  // namespace karvex::pvp
