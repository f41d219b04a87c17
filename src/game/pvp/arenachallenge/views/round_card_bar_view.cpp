/*
 * Lays out one card per round of a challenge in a horizontal strip and slides the strip so that a
 * chosen card stands in the middle. Setup of the bar chooses each round's kind, instantiates and
 * fills the matching template, forces a layout and stores the scroll position that centres each
 * card; the two sliding calls only look those positions up, so they do nothing until a set-up has
 * run. The card views compute no texts: they write the strings they are handed into their labels,
 * sharing helpers for the head, the prizes and the completed message. The jackpot card also owns
 * an entrance sequence, built on its first play and then replayed.
 */
#include "game/pvp/arenachallenge/views/round_card_bar_view.h"

#include <algorithm>

#include "engine/scene/transform.h"
#include "engine/tween/ease.h"
#include "engine/widgets/canvas.h"
#include "engine/widgets/controls/scroll_view.h"
#include "engine/widgets/label.h"
#include "engine/widgets/rect_transform.h"
#include "engine/widgets/widget_system.h"

namespace karvex::pvp {

KARVEX_COMPONENT(CardPrizeViewComponent);
KARVEX_COMPONENT(NormalRoundCardView);
KARVEX_COMPONENT(SpecialRoundCardView);
KARVEX_COMPONENT(CompletedNormalRoundCardView);
KARVEX_COMPONENT(CompletedSpecialRoundCardView);
KARVEX_COMPONENT(JackpotRoundCardView);
KARVEX_COMPONENT(CompletedJackpotRoundCardView);
KARVEX_COMPONENT(RoundCardBarView);

namespace {

// Dereferences without a check. The fields passed here are those that Describe lists as Required;
// the corner label, which can be optional, is tested in SetupHead instead.
void Show(const Ref<SceneObject>& object, bool shown) {
    object->SetActive(shown);
}

// Switches the label's whole object and leaves its text alone, so a hidden quantity still holds
// the string it was last given.
void Show(const Ref<Label>& label, bool shown) {
    label->GetSceneObject().SetActive(shown);
}

void Text(const Ref<Label>& label, const std::string& text) {
    label->SetText(text);
}

/// An element's pose on its way in, at a progress from 0 to 1: from `fromScale` times its scale, turned `turn` degrees
/// about z and transparent, to how it stands now.
std::function<void(float)> Entrance(SceneObject& object, float fromScale, float turn) {
    Transform& transform = object.GetTransform();
    // The resting pose is read here, once, and every later step is computed from it. Call this
    // while the element stands at rest: taken halfway through an animation, the shrunken or faded
    // pose would become the one it ends in.
    const Vector3 scale = transform.LocalScale();
    const Vector3 angles = transform.LocalEulerAngles();
    Ref<CanvasGroup> group = object.GetComponent<CanvasGroup>();
    // The fade needs a group on the object, so one is added where the template has none.
    if (!group) group = &object.AddComponent<CanvasGroup>();
    const float alpha = group->Alpha();
    const Ref<Transform> target(&transform);
    // A card rebuilt while its tween runs is gone by the next step.
    return [target, group, scale, angles, alpha, fromScale, turn](float progress) {
        if (!target) return;
        // With `fromScale` 3.5, progress 0 gives 3.5 times the resting scale, 0.5 gives 2.25 times
        // and 1 the resting scale itself. A `turn` of 30 goes 30, 15, 0 degrees over the same
        // points.
        target->SetLocalScale(scale * (fromScale + (1 - fromScale) * progress));
        target->SetLocalEulerAngles(angles + Vector3(0, 0, turn * (1 - progress)));
        // Multiplies the resting alpha instead of running to 1, so an element designed half
        // transparent ends half transparent.
        if (group) group->SetAlpha(alpha * progress);
    };
}

}  // namespace

void CardPrizeViewComponent::Describe(Fields& fields) {
    Component::Describe(fields);
    fields.Required("_priorPlacement", _priorPlacement);
    fields.Required("_lastPlacement", _lastPlacement);
    fields.Required("_weapon", _weapon);
    fields.Required("_coinIcon", _coinIcon);
    fields.Required("_coinQuantity", _coinQuantity);
    fields.Required("_tokenIcon", _tokenIcon);
    fields.Required("_tokenQuantity", _tokenQuantity);
    fields.Required("_energyIcon", _energyIcon);
    fields.Required("_energyQuantity", _energyQuantity);
    fields.Required("_firstPlus", _firstPlus);
    fields.Required("_secondPlus", _secondPlus);
    fields.Required("_thirdPlus", _thirdPlus);
}

// The texts are set even for prizes that are hidden, so showing or hiding depends on the Has flags
// alone and not on the amounts.
void CardPrizeViewComponent::SetupPrize(const RoundPrizeViewInfo& info) {
    Text(_priorPlacement, info.PriorPlacement);
    Text(_lastPlacement, info.LastPlacement);
    Show(_weapon, info.HasWeaponPrize);
    // A plus is shown when the prize it follows is there and at least one later prize is too,
    // which gives one plus fewer than there are prizes. Coins and energy alone light only the
    // second plus; a weapon and energy light only the first. A new prize kind has to be added to
    // the conditions of all the pluses before it.
    Show(_firstPlus, info.HasWeaponPrize && (info.HasCoinPrize || info.HasTokenPrize || info.HasEnergyPrize));
    Show(_coinIcon, info.HasCoinPrize);
    Show(_coinQuantity, info.HasCoinPrize);
    Text(_coinQuantity, info.CoinPrizeAmount);
    Show(_secondPlus, info.HasCoinPrize && (info.HasTokenPrize || info.HasEnergyPrize));
    Show(_tokenIcon, info.HasTokenPrize);
    Show(_tokenQuantity, info.HasTokenPrize);
    Text(_tokenQuantity, info.TokenPrizeAmount);
    Show(_thirdPlus, info.HasTokenPrize && info.HasEnergyPrize);
    Show(_energyIcon, info.HasEnergyPrize);
    Show(_energyQuantity, info.HasEnergyPrize);
    Text(_energyQuantity, info.EnergyPrizeAmount);
}

// The normal cards, open or completed, pass false, as their templates may go without a corner; the
// special and jackpot cards pass true.
void RoundCardHeadView::DescribeHead(Fields& fields, bool cornerRequired) {
    Component::Describe(fields);
    if (cornerRequired)
        fields.Required("_corner", _corner);
    else
        fields("_corner", _corner);
    fields.Required("_roundNumber", _roundNumber);
    fields.Required("_advance", _advance);
}

void RoundCardHeadView::SetupHead(const std::string& corner, const std::string& roundNumber,
                                  const std::string& advance) {
    // Null on a card without a corner. The normal cards pass an empty text, which clears a corner
    // their template does have.
    if (_corner) _corner->SetText(corner);
    Text(_roundNumber, roundNumber);
    Text(_advance, advance);
}

void NormalRoundCardView::Describe(Fields& fields) {
    DescribeHead(fields, false);
    DescribeBody(fields);
}

void NormalRoundCardView::DescribeBody(Fields& fields) {
    fields.Required("_fader", _fader);
    fields.Required("_first", _first);
    fields.Required("_second", _second);
    fields.Required("_third", _third);
}

// Shared with the special card, which differs from the normal one only in its head. The three
// prizes go to the rows in the order given; nothing is sorted here.
void NormalRoundCardView::SetupBody(bool shouldFadeCard, const CardPrizeViewComponent::RoundPrizeViewInfo& first,
                                    const CardPrizeViewComponent::RoundPrizeViewInfo& second,
                                    const CardPrizeViewComponent::RoundPrizeViewInfo& third) {
    Show(_fader, shouldFadeCard);
    _first->SetupPrize(first);
    _second->SetupPrize(second);
    _third->SetupPrize(third);
}

void NormalRoundCardView::Setup(const ViewInfo& info) {
    SetupHead({}, info.RoundNumber, info.AdvanceRoundMessage);
    SetupBody(info.ShouldFadeCard, info.FirstPrizeViewInfo, info.SecondPrizeViewInfo, info.ThirdPrizeViewInfo);
}

void SpecialRoundCardView::Describe(Fields& fields) {
    DescribeHead(fields, true);
    DescribeBody(fields);
}

void SpecialRoundCardView::Setup(const ViewInfo& info) {
    SetupHead(info.SpecialRound, info.RoundNumber, info.AdvanceRoundMessage);
    SetupBody(info.ShouldFadeCard, info.FirstPrizeViewInfo, info.SecondPrizeViewInfo, info.ThirdPrizeViewInfo);
}

void CompletedNormalRoundCardView::Describe(Fields& fields) {
    DescribeHead(fields, false);
    DescribeCompleted(fields);
}

// A completed card has neither fader nor prize rows: this message stands in place of the body that
// an open card describes.
void CompletedNormalRoundCardView::DescribeCompleted(Fields& fields) {
    fields.Required("_completed", _completed);
}

void CompletedNormalRoundCardView::SetupCompleted(const std::string& completedMessage) {
    Text(_completed, completedMessage);
}

void CompletedNormalRoundCardView::Setup(const ViewInfo& info) {
    SetupHead({}, info.RoundNumber, info.AdvanceRoundMessage);
    SetupCompleted(info.CompletedMessage);
}

void CompletedSpecialRoundCardView::Describe(Fields& fields) {
    DescribeHead(fields, true);
    DescribeCompleted(fields);
}

void CompletedSpecialRoundCardView::Setup(const ViewInfo& info) {
    SetupHead(info.SpecialRound, info.RoundNumber, info.AdvanceRoundMessage);
    SetupCompleted(info.CompletedMessage);
}

void JackpotRoundCardView::Describe(Fields& fields) {
    DescribeHead(fields, true);
    fields.Required("_weaponName", _weaponName);
    fields.Required("_weaponTier", _weaponTier);
    fields.Required("_diamondsBack", _diamondsBack);
    fields.Required("_diamondsBackQuantity", _diamondsBackQuantity);
    fields.Required("_accumulatedPrizes", _accumulatedPrizes);
    fields.Required("_weaponImage", _weaponImage);
    fields.Required("_rays", _rays);
}

void JackpotRoundCardView::Setup(const ViewInfo& info) {
    SetupHead(info.JackpotCornerMessage, info.RoundNumber, info.AdvanceRound);
    Text(_weaponName, info.MsrDezive);
    Text(_weaponTier, info.MsrDeziveTier);
    Text(_diamondsBack, info.DiamondsBack);
    Text(_diamondsBackQuantity, info.DiamondsBackQuantity);
    Text(_accumulatedPrizes, info.AccumulatedPrizes);
}

// Run this once per card, with the elements at rest: it adds to `_entrances` and reads each
// resting pose. The name and tier land together from 0.55 to 0.85 s, the diamonds back from 1.4 to
// 1.7, the accumulated prizes from 2.25 to 2.55, the weapon from 3.1 to 3.6, and the rays follow
// without a pause until 4.6.
Sequence JackpotRoundCardView::BuildSequence() {
    constexpr float Pause = 0.55f;
    constexpr float TextSeconds = 0.3f;
    // Keeps the pose function as well as the tween made from it, so that PlayOnboardingAnimation
    // can put every element in its start pose before the tweens begin.
    const auto impact = [this](SceneObject& object, float fromScale, float seconds, float turn = 0) {
        _entrances.push_back(Entrance(object, fromScale, turn));
        return tween::Progress(this, seconds, _entrances.back()).SetEase(Ease::OutCirc);
    };
    Sequence sequence(this);
    // Keeps the sequence alive after it completes; Restart and Rewind below need it again.
    sequence.SetAutoKill(false);
    sequence.AppendInterval(Pause);
    sequence.Append(impact(_weaponName->GetSceneObject(), 3.5f, TextSeconds));
    sequence.Join(impact(_weaponTier->GetSceneObject(), 3.5f, TextSeconds));
    sequence.AppendInterval(Pause);
    sequence.Append(impact(_diamondsBack->GetSceneObject(), 3.5f, TextSeconds));
    sequence.AppendInterval(Pause);
    sequence.Append(impact(_accumulatedPrizes->GetSceneObject(), 3.5f, TextSeconds));
    sequence.AppendInterval(Pause);
    sequence.Append(impact(*_weaponImage, 1.5f, 0.5f, 30));
    sequence.Append(impact(*_rays, 0.5f, 1));
    // Looks `_onComplete` up at the end of the run and not when the sequence is built, so each
    // play can bring its own callback to the one sequence.
    sequence.OnComplete([this] {
        if (_onComplete) _onComplete();
    });
    return sequence;
}

void JackpotRoundCardView::PlayOnboardingAnimation(std::function<void()> onComplete) {
    // Later plays reuse the first sequence. Building again would add every entrance to the list a
    // second time.
    if (!_built) {
        _sequence = BuildSequence();
        _built = true;
    }
    // Without a new callback the previous one stays and is called at the end of this play too.
    if (onComplete) _onComplete = std::move(onComplete);
    // Every element waits unseen for its turn and then comes in, as it does after a rewind; a tween takes its start
    // pose only when it begins, which would leave the later ones standing in full until then.
    for (const auto& entrance : _entrances) entrance(0);
    _sequence.Restart();
}

// A card switched off midway goes back to the start, so that OnEnable plays the entrance from the
// top instead of resuming with some elements already in. A card that has never played its entrance
// has no sequence and is left alone.
void JackpotRoundCardView::OnDisable() {
    if (_built) _sequence.Rewind();
}

void JackpotRoundCardView::OnEnable() {
    if (_built) _sequence.Play();
}

void CompletedJackpotRoundCardView::Describe(Fields& fields) {
    DescribeHead(fields, true);
    fields.Required("_tokensQuantity", _tokensQuantity);
    fields.Required("_tokensLabel", _tokensLabel);
}

void CompletedJackpotRoundCardView::Setup(const ViewInfo& info) {
    SetupHead(info.JackpotCornerMessage, info.RoundNumber, info.AdvanceRound);
    Text(_tokensQuantity, info.TokensQuantity);
    Text(_tokensLabel, info.TokensLabel);
}

void RoundCardBarView::Describe(Fields& fields) {
    ComponentView::Describe(fields);
    fields.Required("_normalTemplate", _normalTemplate);
    fields.Required("_bonusTemplate", _bonusTemplate);
    fields.Required("_jackpotTemplate", _jackpotTemplate);
    fields.Required("_completedNormalTemplate", _completedNormalTemplate);
    fields.Required("_completedBonusTemplate", _completedBonusTemplate);
    fields.Required("_completedJackpotTemplate", _completedJackpotTemplate);
    fields.Required("_scroll", _scroll);
    fields.Required("_container", _container);
}

void RoundCardBarView::Setup(const ViewInfo& info) {
    // A slide still running aims at a place measured on the cards before this set-up, which may no longer hold.
    StopSliding();
    if (_isBuilt) {
        // Destruction takes effect at the end of the frame: the old cards leave the layout now, so that the new ones
        // are measured where they will stand.
        for (const Ref<SceneObject>& card : _cards) {
            if (!card) continue;
            card->SetActive(false);
            Destroy(*card);
        }
    }
    _isBuilt = true;
    // Cleared first because this set-up may make no open jackpot card;
    // AnimateJackpotCardForOnboarding then finds none instead of the card just destroyed.
    _jackpotCard = {};
    // A negative count is taken as zero and leaves both lists empty, the state in which the
    // sliding calls return early.
    const int count = std::max(0, info.NumberOfRounds);
    _cards.assign(count, {});
    _cardPositions.assign(count, 0);
    const auto& special = info.SpecialRoundIndexes;
    for (int i = 0; i < count; ++i) {
        const bool bonus = std::find(special.begin(), special.end(), i) != special.end();
        const bool won = i < info.CurrentRoundIndex;
        const bool current = i == info.CurrentRoundIndex;
        // A prize list shorter than the ladder leaves the rest of its cards without prizes rather than reading past it.
        const RoundPrizesViewInfo prizes =
            i < static_cast<int>(info.RoundPrizeViewInfos.size()) ? info.RoundPrizeViewInfos[i] : RoundPrizesViewInfo{};
        const std::string number = std::to_string(i + 1);
        // With five rounds, the current index 2, bonus rounds 1 and 3 and the jackpot at 4, the
        // cards are completed normal, completed bonus, normal, bonus and jackpot, as long as the
        // challenge has not been beaten.
        CardKind kind = bonus ? (won ? CardKind::CompletedBonus : CardKind::Bonus)
                              : (won ? CardKind::CompletedNormal : CardKind::Normal);
        // A round listed as special stays a bonus card even at the jackpot's index. Whether the
        // jackpot shows as completed depends on the challenge having been beaten before, not on
        // the current round.
        if (!bonus && i == info.JackpotRoundIndex)
            kind = info.HasAlreadyBeatenTheChallenge ? CardKind::CompletedJackpot : CardKind::Jackpot;
        const Ref<SceneObject> card = Instantiate(TemplateOf(kind), _container->GetTransform());
        card->SetName("Round" + number);
        switch (kind) {
            case CardKind::CompletedJackpot:
                // Both jackpot cards take their round number from their own record; the loop's
                // number only names the object.
                card->GetComponent<CompletedJackpotRoundCardView>()->Setup(info.CompleteJackpotRoundCardViewInfo);
                break;
            case CardKind::Jackpot:
                // Remembered for the onboarding animation. A completed jackpot is not, as it has
                // no entrance.
                _jackpotCard = card->GetComponent<JackpotRoundCardView>();
                _jackpotCard->Setup(info.JackpotCardViewInfo);
                break;
            case CardKind::CompletedBonus:
                card->GetComponent<CompletedSpecialRoundCardView>()->Setup(
                    {info.SpecialRoundCornerMessage, number, info.SpecialRoundAdvanceMessage, info.CompletedMessage});
                break;
            case CardKind::CompletedNormal:
                card->GetComponent<CompletedNormalRoundCardView>()->Setup(
                    {number, info.NormalRoundAdvanceMessage, info.CompletedMessage});
                break;
            case CardKind::Bonus:
                // The values fill the record by position, and most are strings, so swapping two of
                // them or reordering the struct's fields still compiles but puts texts in the
                // wrong labels. The leading flag fades every open card except the current round's.
                card->GetComponent<SpecialRoundCardView>()->Setup(
                    {!current, info.SpecialRoundCornerMessage, number, info.SpecialRoundAdvanceMessage,
                     prizes.FirstPrizeViewInfo, prizes.SecondPrizeViewInfo, prizes.ThirdPrizeViewInfo});
                break;
            case CardKind::Normal:
                card->GetComponent<NormalRoundCardView>()->Setup({!current, number, info.NormalRoundAdvanceMessage,
                                                                  prizes.FirstPrizeViewInfo, prizes.SecondPrizeViewInfo,
                                                                  prizes.ThirdPrizeViewInfo});
                break;
        }
        // Switched on after its texts are in, so that the layout pass below measures the card as
        // filled.
        card->SetActive(true);
        _cards[i] = card;
    }
    // The cards report their widths once laid out; each card's place is where the strip centres it. It is measured on
    // the laid-out cards rather than summed from their widths and the layout's spacing, which would leave out the
    // container's padding and so put every card off the middle by it.
    WidgetSystem::UpdateNow();
    const Vector2 position = _scroll->Position();
    const float middle = _scroll->GetRect().LocalRect().Center().x;
    for (int i = 0; i < count; ++i) {
        const Ref<RectTransform> rect = _cards[i]->GetComponent<RectTransform>();
        // The present position plus the distance from the card's centre to the view's middle. At
        // position 200, with the middle at 400 and the card's centre at 700, the card must move
        // 300 to the left, so its place is -100. Since the present position is part of the sum,
        // the result is the same wherever the strip was scrolled to.
        _cardPositions[i] = position.x + middle - rect->RectIn(_scroll->GetTransform()).Center().x;
    }
}

const Ref<SceneObject>& RoundCardBarView::TemplateOf(CardKind kind) const {
    switch (kind) {
        case CardKind::Normal: return _normalTemplate;
        case CardKind::Bonus: return _bonusTemplate;
        case CardKind::Jackpot: return _jackpotTemplate;
        case CardKind::CompletedNormal: return _completedNormalTemplate;
        case CardKind::CompletedBonus: return _completedBonusTemplate;
        case CardKind::CompletedJackpot: return _completedJackpotTemplate;
    }
    // Reached only by a value outside the enumerators, as the switch returns for each of them.
    return _normalTemplate;
}

float RoundCardBarView::CardPosition(int roundIndex) const {
    if (_cardPositions.empty()) return 0;
    // With five cards, index 7 gives the last card's place and -1 the first's. The empty case has
    // to return earlier: the upper bound would be -1, below the lower one, which std::clamp does
    // not allow.
    return _cardPositions[std::clamp(roundIndex, 0, static_cast<int>(_cardPositions.size()) - 1)];
}

// Ends both the scroll view's own movement and the running slide, as either would go on moving the
// strip against the next position set. Setup calls this before any slide has been made.
void RoundCardBarView::StopSliding() {
    _scroll->StopMovement();
    _slide.Kill();
}

void RoundCardBarView::SetCardOFocus(int roundIndex) {
    // Before the first set-up there is no card to slide to; an index past either end goes to the nearest card.
    if (_cardPositions.empty()) return;
    StopSliding();
    // The slide runs on after this call and holds the scroll view weakly, as the page may go before it ends.
    const Ref<ScrollView> scroll = _scroll;
    // Taken once, so the slide changes only the horizontal position.
    const float y = scroll->Position().y;
    // Starts from wherever the strip stands, read through the getter, whereas ShowCardsFromTo
    // gives a fixed start.
    _slide = tween::To(
                 this, [scroll] { return scroll ? scroll->Position().x : 0.0f; },
                 [scroll, y](float x) {
                     if (scroll) scroll->SetPosition({x, y});
                 },
                 CardPosition(roundIndex), FocusSeconds)
                 .SetEase(Ease::OutQuad);
}

void RoundCardBarView::ShowCardsFromTo(int initialRoundIndex, int finalRoundIndex) {
    // As for a focus: nothing to show before the first set-up, and the nearest card for an index past the strip.
    if (_cardPositions.empty()) return;
    StopSliding();
    // Held weakly by the slide, as above.
    const Ref<ScrollView> scroll = _scroll;
    const float y = scroll->Position().y;
    // The slide waits out ShowFromToDelay before it moves anything, so the strip is put on the
    // first card at once; otherwise it would show its old place during the wait and then jump.
    scroll->SetPosition({CardPosition(initialRoundIndex), y});
    _slide = tween::FromTo(this, CardPosition(initialRoundIndex), CardPosition(finalRoundIndex), ShowFromToSeconds,
                           [scroll, y](float x) {
                               if (scroll) scroll->SetPosition({x, y});
                           })
                 .SetEase(Ease::InOutQuart)
                 .SetDelay(ShowFromToDelay);
}

// With no open jackpot card, as before the first set-up or once the challenge has been beaten,
// nothing plays and `onComplete` is not called.
void RoundCardBarView::AnimateJackpotCardForOnboarding(std::function<void()> onComplete) {
    if (_jackpotCard) _jackpotCard->PlayOnboardingAnimation(std::move(onComplete));
}

}  // namespace karvex::pvp
