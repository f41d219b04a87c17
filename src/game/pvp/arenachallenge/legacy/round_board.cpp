#include "game/pvp/arenachallenge/legacy/round_board.h"

#include <algorithm>
#include <cmath>

#include "base/format.h"
#include "base/guard.h"
#include "base/strings.h"
#include "engine/routines/waits.h"
#include "engine/scene/scene_object.h"
#include "engine/widgets/controls/button.h"
#include "engine/widgets/controls/scroll_view.h"
#include "engine/widgets/controls/slider.h"
#include "engine/widgets/image.h"
#include "engine/widgets/label.h"
#include "engine/widgets/layout/layout_groups.h"
#include "engine/widgets/rect_transform.h"
#include "engine/widgets/widget_tweeners.h"
#include "framework/core/utils/big_numbers.h"
#include "framework/core/utils/number_utils.h"
#include "framework/localization/localization.h"
#include "framework/localization/numbers.h"
#include "framework/ui/text/widget_utils.h"
#include "game/pvp/arenachallenge/views/arena_challenge_popups.h"

namespace karvex::pvp {

using localization::Localization;

KARVEX_COMPONENT(ArenaChallengeRoundView);
KARVEX_COMPONENT(ArenaChallengeBonusRoundView);
KARVEX_COMPONENT(ArenaChallengeFinalRoundView);
KARVEX_COMPONENT(ArenaChallengeHeaderView);
KARVEX_COMPONENT(ArenaChallengeRoundsScrollView);
KARVEX_COMPONENT(ArenaChallengeRoundsMiniScrollRoundView);
KARVEX_COMPONENT(ArenaChallengeRoundsMiniScrollView);
KARVEX_COMPONENT(ArenaChallengeBonusRoundCounter);
KARVEX_COMPONENT(ArenaChallengeFinalRoundCounter);

namespace {

// The lists are authored; an entry that names no object is passed over rather than stop the rest.
void ShowAll(const std::vector<Ref<SceneObject>>& objects, bool shown) {
    for (const Ref<SceneObject>& object : objects) {
        if (object) object->SetActive(shown);
    }
}

const metagame::ArenaChallengePrizeData& Tier(const metagame::ArenaChallengeRoundData& round, int index) {
    return index == 0 ? round.firstTierPrize : (index == 1 ? round.secondTierPrize : round.thirdTierPrize);
}

float WidthOf(const SceneObject& object) {
    const Ref<RectTransform> rect = object.GetComponent<RectTransform>();
    return rect ? rect->Width() : 0;
}

}  // namespace

void ArenaChallengeRoundView::Describe(Fields& fields) {
    Component::Describe(fields);
    fields("isBonusRound", _isBonusRound);
    fields.Required("roundLabel", _roundLabel);
    fields.Required("energyLabel", _energyLabel);
    fields.Required("playerPositionLabel", _playerPositionLabel);
    fields.Required("allPlayersAdvance", _allPlayersAdvance);
    fields.Required("topPlayersAdvance", _topPlayersAdvance);
    fields.Required("roundWinner", _roundWinner);
    fields.Required("roundNotWinner", _roundNotWinner);
    fields.Required("PositionRanges", _positionRanges);
    fields.Required("Icons", _icons);
    fields.Required("Rewards", _rewards);
    fields("highlightedObjects", _highlightedObjects);
    fields("noHighlightedObjects", _noHighlightedObjects);
    fields("beforeChallengeCompletionObjects", _beforeChallengeCompletionObjects);
    fields("afterChallengeCompletionObjects", _afterChallengeCompletionObjects);
    fields.Method("OnClick", &ArenaChallengeRoundView::OnClick);
}

std::string ArenaChallengeRoundView::Ordinal(int number) {
    // The shared ordinal: "Ordinal1" to "Ordinal3" by the last digit and "OrdinalNumber" for the teens and the rest,
    // except that 1 itself has "OrdinalFirst", since some languages write "1er" but "21e".
    return ui::ToOrdinal(number);
}

int ArenaChallengeRoundView::RewardIndex(int position) {
    if (position < 3) return 0;
    if (position < 5) return 1;
    return 2;
}

void ArenaChallengeRoundView::OnEnable() {
    _topPlayersAdvance->SetText(ToUpper(Localization::Format("ac_top_players_advance", 6)));
}

void ArenaChallengeRoundView::UpdateRoundMetadata(const metagame::ArenaChallengeRoundData& round) {
    _offersWeapon = round.HasWeaponReward();
    SetCompletedRound(!round.HasWeaponReward());
    for (int i = 0; i < 3 && i < static_cast<int>(_icons.size()) && i < static_cast<int>(_rewards.size()); ++i) {
        if (i == 0 && round.HasWeaponReward()) {
            SetWeaponReward(0);
            continue;
        }
        const metagame::ArenaChallengePrizeData& tier = Tier(round, i);
        SetIcon(i, tier.tokens > 0 ? "pvpCurrency" : "CoinIcon");
        SetReward(i, tier.tokens > 0 ? tier.tokens : tier.gold);
    }
    SetAllPlayersAdvance(round.isBonusRound);
    SetEnergy(round.energyRecharges);
    SetHighlighted(false);
    SetRoundWinner(false, 1);
}

void ArenaChallengeRoundView::SetAllPlayersAdvance(bool all) {
    _allPlayersAdvance->SetActive(all);
    _topPlayersAdvance->GetSceneObject().SetActive(!all);
    const int ranges[3][2] = {{1, 2}, {3, 4}, {5, all ? 8 : 6}};
    for (std::size_t i = 0; i < _positionRanges.size() && i < 3; ++i)
        _positionRanges[i]->SetText(Ordinal(ranges[i][0]) + " - " + Ordinal(ranges[i][1]));
}

void ArenaChallengeRoundView::SetRoundWinner(bool isWinner, int position) {
    _playerPositionLabel->SetText(ToUpper(Localization::Format("ac_place", Ordinal(position))));
    _roundWinner->SetActive(isWinner);
    _roundNotWinner->SetActive(!isWinner);
    // Within the layout's tiers, as every use of them is (see the lists).
    const int index = std::min(RewardIndex(position), static_cast<int>(_rewards.size()) - 1);
    if (index >= 0 && index < static_cast<int>(_icons.size())) {
        _winnedRewardValue = core::KarvexUtils::ToLong(_rewards[static_cast<std::size_t>(index)]->Text());
        _winnedRewardIconWidget = _icons[static_cast<std::size_t>(index)];
        _winnedIconSpriteName = _winnedRewardIconWidget->GetSprite().Name();
        // A bonus round that offers no weapon shows its coins or tokens in the first tier, and a first or second
        // place there wins them: counting it as a weapon would fly a weapon that was never won and leave the won
        // coins or tokens uncounted.
        if (position < 3 && _isBonusRound && _offersWeapon) {
            _winnedRewardType = RewardType::Weapon;
        } else {
            _winnedRewardType = _winnedIconSpriteName != "CoinIcon" ? RewardType::PvpToken : RewardType::Coin;
        }
    }
    for (std::size_t i = 0; i < _icons.size() && i < _rewards.size(); ++i) {
        const float alpha = isWinner && static_cast<int>(i) != index ? 0.3f : 1.0f;
        _icons[i]->SetAlpha(alpha);
        _rewards[i]->SetAlpha(alpha);
    }
}

void ArenaChallengeRoundView::SetCompletedChallenge(bool completed) {
    ShowAll(_beforeChallengeCompletionObjects, !completed);
    ShowAll(_afterChallengeCompletionObjects, completed);
}

void ArenaChallengeRoundView::SetHighlighted(bool highlighted) {
    ShowAll(_highlightedObjects, highlighted);
    ShowAll(_noHighlightedObjects, !highlighted);
}

void ArenaChallengeRoundView::ResetLayout() {
    SetHighlighted(false);
    SetRoundWinner(false, 1);
}

void ArenaChallengeRoundView::SetRound(int round) {
    _round = round;
    // Grouped, as the game writes every quantity on screen.
    _roundLabel->SetText(localization::Number(round));
}

void ArenaChallengeRoundView::SetIcon(int index, const std::string& sprite) {
    if (index >= 0 && index < static_cast<int>(_icons.size()))
        _icons[static_cast<std::size_t>(index)]->SetSprite(sprite);
}

void ArenaChallengeRoundView::SetReward(int index, std::int64_t amount) {
    if (index >= 0 && index < static_cast<int>(_rewards.size()))
        _rewards[static_cast<std::size_t>(index)]->SetText(core::FormattedString(amount));
}

void ArenaChallengeRoundView::SetEnergy(int energy) {
    // Grouped, as the game writes every quantity on screen.
    _energyLabel->SetText("x" + localization::Number(energy));
}

void ArenaChallengeRoundView::SetWeaponReward(int index) {
    if (index == 0) _offersWeapon = true;
    SetIcon(index, "weapon@3x");
    if (index >= 0 && index < static_cast<int>(_rewards.size())) {
        const auto [top, last] = WeaponTierRange();
        _rewards[static_cast<std::size_t>(index)]->SetText(Localization::Format("ac_tier_to_weapon", top, last));
    }
}

void ArenaChallengeBonusRoundView::Describe(Fields& fields) {
    Component::Describe(fields);
    fields.Required("roundView", _roundView);
    fields.Required("beforeObjects", _beforeObjects);
    fields.Required("beforePositionRange", _beforePositionRange);
    fields.Required("beforeReward", _beforeReward);
    fields.Required("beforeIcon", _beforeIcon);
    fields.Required("afterObjects", _afterObjects);
    fields.Required("afterPositionRange", _afterPositionRange);
    fields.Required("afterReward", _afterReward);
    fields.Required("afterIcon", _afterIcon);
}

void ArenaChallengeBonusRoundView::Initialize() {
    _roundView->OnSetCompletedRound.Subscribe(this, &ArenaChallengeBonusRoundView::OnCompletedRound);
}

void ArenaChallengeBonusRoundView::OnDestroy() {
    _roundView->OnSetCompletedRound.UnsubscribeAll(this);
}

void ArenaChallengeBonusRoundView::OnCompletedRound(bool noWeapon) {
    // The round view's first column becomes the look that fits: the weapon's, or the tokens' and coins'.
    // A round laid out without tiers has no first one to swap.
    std::vector<Ref<Image>>& icons = _roundView->Icons();
    std::vector<Ref<Label>>& rewards = _roundView->Rewards();
    std::vector<Ref<Label>>& ranges = _roundView->PositionRanges();
    if (!icons.empty() && !rewards.empty() && !ranges.empty()) {
        icons[0] = noWeapon ? _afterIcon : _beforeIcon;
        rewards[0] = noWeapon ? _afterReward : _beforeReward;
        ranges[0] = noWeapon ? _afterPositionRange : _beforePositionRange;
    }
    // The look going away is hidden before the one that comes is shown, and each look's icon goes with it: the two
    // looks may share their icon and labels (this game's bonus round does), which must then stay shown.
    const auto show = [](bool shown, const Ref<SceneObject>& objects, const Ref<Label>& range, const Ref<Label>& reward,
                         const Ref<Image>& icon) {
        objects->SetActive(shown);
        range->GetSceneObject().SetActive(shown);
        reward->GetSceneObject().SetActive(shown);
        icon->GetSceneObject().SetActive(shown);
    };
    if (noWeapon) {
        show(false, _beforeObjects, _beforePositionRange, _beforeReward, _beforeIcon);
        show(true, _afterObjects, _afterPositionRange, _afterReward, _afterIcon);
    } else {
        show(false, _afterObjects, _afterPositionRange, _afterReward, _afterIcon);
        show(true, _beforeObjects, _beforePositionRange, _beforeReward, _beforeIcon);
    }
}

void ArenaChallengeFinalRoundView::Describe(Fields& fields) {
    Component::Describe(fields);
    fields.Required("diamondsLabel", _diamondsLabel);
    fields.Required("weaponTierLabel", _weaponTierLabel);
    fields.Required("weaponNameLabel", _weaponNameLabel);
    fields.Required("topPlayersReceivePrizesLabel", _topPlayersReceivePrizesLabel);
    fields.Required("jackpotRewardDescriptionLabel", _jackpotRewardDescriptionLabel);
}

void ArenaChallengeFinalRoundView::OnEnable() {
    SetWeaponTier(ArenaChallengeDataHolder::MaxWeaponTier);
    _weaponNameLabel->SetText(ToUpper(Localization::Get("WeaponSpecialMSRDezive")));
    _topPlayersReceivePrizesLabel->SetText(Localization::Format("ac_players_that_receive_prizes", 6));
}

void ArenaChallengeFinalRoundView::SetWeaponTier(int tier) {
    _weaponTierLabel->SetText(ToUpper(Localization::Format("WeaponTier", tier)));
    _jackpotRewardDescriptionLabel->SetText(Localization::Format("ac_jackpot_reward", tier));
}

void ArenaChallengeFinalRoundView::SetDiamondsBack(std::int64_t value) {
    _diamondsLabel->SetText(DisplayedDiamonds(value));
}

void ArenaChallengeHeaderView::Describe(Fields& fields) {
    Component::Describe(fields);
    fields.Required("uiWidget", _uiWidget);
}

// Its anchors are kept rather than let go: here moving the transform moves the rectangle against its anchors, and the
// board has no layout of its own to place it again, so the position set each frame holds.
void ArenaChallengeHeaderView::OnStart() {
    _originalPosition = GetTransform().Position();
    _originalPositionX = _uiWidget->ScreenRect().Right();
}

void ArenaChallengeHeaderView::OnLateUpdate() {
    if (!FollowTransform) return;
    const Ref<RectTransform>& own = _uiWidget;
    const Ref<RectTransform> followed = FollowTransform->GetComponent<RectTransform>();
    const float followedRight = followed->ScreenRect().Right();
    if (followedRight > _originalPositionX) {
        if (std::abs(own->ScreenRect().Right() - _originalPositionX) > 0.01f)
            GetTransform().SetPosition(_originalPosition);
        return;
    }
    // Round 49 has scrolled under the header: it travels on with its right edge.
    const float shift = followedRight - own->ScreenRect().Right();
    Vector3 position = GetTransform().Position();
    position.x += shift;
    GetTransform().SetPosition(position);
}

void ArenaChallengeRoundsScrollView::Describe(Fields& fields) {
    Component::Describe(fields);
    fields.Required("roundViewPrefab", _roundViewPrefab);
    fields.Required("bonusRoundViewPrefab", _bonusRoundViewPrefab);
    fields.Required("finalRoundViewPrefab", _finalRoundViewPrefab);
    fields.Required("scroll", _scroll);
    fields("headerView", _headerView);
    fields.Required("table", _table);
}

const std::vector<Ref<ArenaChallengeRoundView>>& ArenaChallengeRoundsScrollView::RoundViews() {
    if (!_roundViews.empty()) return _roundViews;
    // The copies go into the list's row, whose layout places them and gives each the list's height; the engine's
    // scroll view takes a drag that starts on any of its children, so the copies need no drag component of their own.
    // The final round keeps its own top edge, as the header floats over it instead of standing above it.
    Transform& table = _table->GetTransform();
    for (int round = 1; round <= RoundCount; ++round) {
        const Ref<SceneObject>& prefab =
            round == RoundCount ? _finalRoundViewPrefab : (round % 5 == 0 ? _bonusRoundViewPrefab : _roundViewPrefab);
        const Ref<SceneObject> copy = Instantiate(prefab, Ref(&table));
        copy->SetActive(true);
        copy->SetName("Round" + std::to_string(round));
        if (const Ref<ArenaChallengeBonusRoundView> bonus = copy->GetComponent<ArenaChallengeBonusRoundView>())
            bonus->Initialize();
    }
    _roundViews = _table->GetComponentsInChildren<ArenaChallengeRoundView>(true);
    for (std::size_t i = 0; i < _roundViews.size(); ++i) {
        const Ref<ArenaChallengeRoundView>& view = _roundViews[i];
        view->SetRound(static_cast<int>(i) + 1);
        view->SetHighlighted(false);
        view->OnClicked.Subscribe(this, &ArenaChallengeRoundsScrollView::OnRoundViewClicked);
    }
    // The final round is wider than the others: on a list narrower than it, it takes a little less than the list.
    const Ref<RectTransform> list = _scroll->GetComponent<RectTransform>();
    const Ref<RectTransform> final =
        _roundViews.empty() ? Ref<RectTransform>() : _roundViews.back()->GetComponent<RectTransform>();
    if (list && final && list->Width() < final->Width()) final->SetWidth(std::trunc(list->Width() * 0.94938916f));
    // The header is optional in the layout, and the views are those found under the table after the copies went in:
    // a round template without its view would leave fewer than 49, and no round 49 to follow.
    if (_headerView && _roundViews.size() >= 49) _headerView->FollowTransform = &_roundViews[48]->GetTransform();
    if (const Ref<LayoutGroup> table = _table->GetComponent<LayoutGroup>()) table->Reposition();
    _scroll->Centered.Subscribe(this, [this](RectTransform& centred) {
        // Told again of the view already centred, nothing changes.
        const Ref<ArenaChallengeRoundView> view = centred.GetComponent<ArenaChallengeRoundView>();
        if (!view || view == _currentRoundView) return;
        _currentRoundView = view;
        OnChangeRound(view->Round());
    });
    return _roundViews;
}

ArenaChallengeFinalRoundView* ArenaChallengeRoundsScrollView::FinalView() {
    const std::vector<Ref<ArenaChallengeRoundView>>& views = RoundViews();
    return views.empty() ? nullptr : views.back()->GetComponent<ArenaChallengeFinalRoundView>().Get();
}

void ArenaChallengeRoundsScrollView::OnDestroy() {
    _scroll->Centered.UnsubscribeAll(this);
}

void ArenaChallengeRoundsScrollView::UpdateMetadata(const ArenaChallengeDataHolder& holder) {
    const std::vector<Ref<ArenaChallengeRoundView>>& views = RoundViews();
    const metagame::ArenaChallengeProgressData& progress = holder.Progress;
    // A ladder shorter than the board, or fewer positions than won rounds, leaves the rest as they were rather than
    // reading past the server's lists.
    for (std::size_t i = 0; i < views.size() && i < holder.Rounds.size(); ++i) {
        views[i]->UpdateRoundMetadata(holder.Rounds[i]);
        views[i]->SetCompletedChallenge(progress.completedChallengeCount > 0);
        if (static_cast<int>(i) < progress.currentRoundIndex && i < progress.positions.size())
            views[i]->SetRoundWinner(true, progress.positions[i]);
    }
    _selectedRoundNumber = progress.CurrentRoundNumber();
    RestartCurrentRound();
    if (ArenaChallengeFinalRoundView* final = FinalView()) {
        final->SetDiamondsBack(holder.DiamondsBack());
        final->SetWeaponTier(ArenaChallengeDataHolder::MaxWeaponTier);
    }
}

void ArenaChallengeRoundsScrollView::OnEnable() {
    RestartCurrentRound();
}

void ArenaChallengeRoundsScrollView::RestartCurrentRound() {
    if (!GetSceneObject().ActiveInHierarchy()) return;
    _currentRoundRoutine.Stop();
    _currentRoundRoutine = StartRoutine(CurrentRoundRoutine());
}

Routine ArenaChallengeRoundsScrollView::CurrentRoundRoutine() {
    co_await NextFrame();
    const std::vector<Ref<ArenaChallengeRoundView>>& views = RoundViews();
    for (std::size_t i = 0; i < views.size(); ++i) {
        const bool selected = static_cast<int>(i) + 1 == _selectedRoundNumber;
        const float scale = selected || i + 1 == views.size() ? 1.0f : 0.9f;
        Vector3 local = views[i]->GetTransform().LocalScale();
        views[i]->GetTransform().SetLocalScale(Vector3(scale, scale, local.z));
        views[i]->SetHighlighted(selected);
    }
    CenterOn(std::clamp(_selectedRoundNumber - 1, 0, RoundCount - 1));
}

void ArenaChallengeRoundsScrollView::CenterOn(int index) {
    _scroll->CenterOn(*RoundViews()[static_cast<std::size_t>(index)]->GetComponent<RectTransform>());
}

void ArenaChallengeRoundsScrollView::OnRoundViewClicked(int index) {
    CenterOn(index);
}

void ArenaChallengeRoundsScrollView::SetRoundView(int roundNumber) {
    CenterOn(std::clamp(roundNumber - 1, 0, RoundCount - 1));
}

void ArenaChallengeRoundsScrollView::SetCurrentRound(int roundNumber) {
    _selectedRoundNumber = roundNumber;
    RestartCurrentRound();
}

void ArenaChallengeRoundsScrollView::SetDiamondsBack(std::int64_t value) {
    if (ArenaChallengeFinalRoundView* final = FinalView()) final->SetDiamondsBack(value);
}

void ArenaChallengeRoundsScrollView::SetWeaponTier(int tier) {
    if (ArenaChallengeFinalRoundView* final = FinalView()) final->SetWeaponTier(tier);
}

void ArenaChallengeRoundsMiniScrollRoundView::Describe(Fields& fields) {
    Component::Describe(fields);
    fields.Required("beforePlayed", _beforePlayed);
    fields.Required("currentPlay", _currentPlay);
    fields.Required("afterPlayed", _afterPlayed);
    fields("uiRoundLabels", _uiRoundLabels);
    fields("IsBonusRound", _isBonusRound);
}

void ArenaChallengeRoundsMiniScrollRoundView::SetState(State state) {
    _state = state;
    _beforePlayed->SetActive(state == State::BeforePlayed);
    _currentPlay->SetActive(state == State::CurrentPlay);
    _afterPlayed->SetActive(state == State::AfterPlayed);
}

void ArenaChallengeRoundsMiniScrollRoundView::SetRoundNumber(int number) {
    if (!_isBonusRound) return;
    for (const Ref<Label>& label : _uiRoundLabels) label->SetText(Format("{0:00}", number));
}

void ArenaChallengeRoundsMiniScrollView::Describe(Fields& fields) {
    Component::Describe(fields);
    fields.Required("uiSlider", _uiSlider);
    fields.Required("scrollAreaWidget", _scrollAreaWidget);
    fields.Required("scrollRoundViewsParent", _scrollRoundViewsParent);
    fields.Required("completedRoundsLabel", _completedRoundsLabel);
    fields.Required("roundsScrollView", _roundsScrollView);
    fields.Required("scrollRoundViewPrefab", _scrollRoundViewPrefab);
    fields.Required("scrollBonusRoundViewPrefab", _scrollBonusRoundViewPrefab);
    fields.Required("scrollFinalRoundViewPrefab", _scrollFinalRoundViewPrefab);
}

const std::vector<Ref<ArenaChallengeRoundsMiniScrollRoundView>>&
ArenaChallengeRoundsMiniScrollView::ScrollRoundViews() {
    if (!_scrollRoundViews.empty()) return _scrollRoundViews;
    Transform& parent = _scrollRoundViewsParent->GetTransform();
    for (int round = 1; round < ArenaChallengeRoundsScrollView::RoundCount; ++round) {
        const Ref<SceneObject> copy =
            Instantiate(round % 5 == 0 ? _scrollBonusRoundViewPrefab : _scrollRoundViewPrefab, Ref(&parent));
        copy->SetActive(true);
        if (const Ref<ArenaChallengeRoundsMiniScrollRoundView> view =
                copy->GetComponent<ArenaChallengeRoundsMiniScrollRoundView>())
            view->SetRoundNumber(round);
    }
    Instantiate(_scrollFinalRoundViewPrefab, Ref(&parent))->SetActive(true);
    _scrollRoundViews = _scrollRoundViewsParent->GetComponentsInChildren<ArenaChallengeRoundsMiniScrollRoundView>(true);
    Position();
    return _scrollRoundViews;
}

void ArenaChallengeRoundsMiniScrollView::OnStart() {
    _uiSlider->ValueChanged.Subscribe(this, &ArenaChallengeRoundsMiniScrollView::OnSliderMoved);
    _roundsScrollView->OnChangeRound.Subscribe(this, &ArenaChallengeRoundsMiniScrollView::MoveSliderValueToRound);
}

void ArenaChallengeRoundsMiniScrollView::OnDestroy() {
    _uiSlider->ValueChanged.UnsubscribeAll(this);
    _roundsScrollView->OnChangeRound.UnsubscribeAll(this);
}

// Laid out again when the strip's own rectangle changes size rather than its parent's: the engine announces a parent's
// new size before it lays out the children, so the strip would still measure its area at the old width. The strip
// stretches across its parent, so a change of the parent's width reaches it here, once the area has its new width.
void ArenaChallengeRoundsMiniScrollView::OnRectChanged() {
    if (!_scrollRoundViews.empty()) Position();
}

void ArenaChallengeRoundsMiniScrollView::Position() {
    const std::vector<Ref<ArenaChallengeRoundsMiniScrollRoundView>>& views = _scrollRoundViews;
    // As for the big list, the views are those found under the parent once the copies are in; the widths of views
    // 0, 4 and 49 are read below, so a strip short of views is left unplaced.
    if (views.size() < 50) return;
    const float normal = WidthOf(views[0]->GetSceneObject());
    const float bonus = WidthOf(views[4]->GetSceneObject());
    const float final = WidthOf(views[49]->GetSceneObject());
    const float area = _scrollAreaWidget->Width();
    const float a = area / (9 * bonus + 40 * normal + final + 200);
    _padding = 2 * a;
    _scrollRoundViewWidth = a * normal;
    _scrollBonusRoundViewWidth = a * bonus;
    float previousX = 0;
    float previousHalf = 0;
    for (std::size_t i = 0; i < views.size(); ++i) {
        const Ref<RectTransform> rect = views[i]->GetComponent<RectTransform>();
        const Vector2 size = rect->SizeDelta();
        rect->SetSizeDelta(Vector2(std::trunc(size.x * a), std::trunc(size.y * a)));
        const float half = rect->Width() / 2;
        const float x = i == 0 ? _padding + half : previousX + previousHalf + 2 * _padding + half;
        const Vector3 local = views[i]->GetTransform().LocalPosition();
        views[i]->GetTransform().SetLocalPosition(Vector3(x, 0, local.z));
        previousX = x;
        previousHalf = half;
    }
}

void ArenaChallengeRoundsMiniScrollView::SetCurrentRound(int current) {
    const std::vector<Ref<ArenaChallengeRoundsMiniScrollRoundView>>& views = ScrollRoundViews();
    for (std::size_t i = 0; i < views.size(); ++i) {
        const int index = static_cast<int>(i);
        using State = ArenaChallengeRoundsMiniScrollRoundView::State;
        views[i]->SetState(index >= current ? State::BeforePlayed
                                            : (index + 1 == current ? State::CurrentPlay : State::AfterPlayed));
    }
    _completedRoundsLabel->SetText(
        Localization::Format("ac_rounds_completed", Format("{0}/{1}", std::max(current - 1, 0), 50)));
    MoveSliderValueToRound(current);
}

void ArenaChallengeRoundsMiniScrollView::MoveSliderValueToRound(int round) {
    const std::vector<Ref<ArenaChallengeRoundsMiniScrollRoundView>>& views = ScrollRoundViews();
    // A strip not laid out yet has no width to divide by; it is placed again once its rectangle has a size.
    if (views.empty() || _scrollAreaWidget->Width() <= 0) return;
    round = std::min(round, 50);
    const std::size_t index = round < 2 ? 0 : static_cast<std::size_t>(round - 1);
    if (index >= views.size()) return;
    // Setting the value raises the slider's change, which would take it for the player's drag and move it again.
    _moving = true;
    _uiSlider->SetValue(views[index]->GetTransform().LocalPosition().x / _scrollAreaWidget->Width());
    _moving = false;
}

int ArenaChallengeRoundsMiniScrollView::RoundAtSliderValue(float value) const {
    const float x = value * _scrollAreaWidget->Width();
    const float bonusStep = _scrollBonusRoundViewWidth + 2 * _padding;
    const float normalStep = _scrollRoundViewWidth + 2 * _padding;
    // Before the strip is placed its steps are 0: every value then reads as the end of the strip.
    if (normalStep <= 0 || x >= 9 * bonusStep + 40 * normalStep) return 50;
    const int g = static_cast<int>(std::trunc(x / (bonusStep + 4 * normalStep)));
    const int d = static_cast<int>(std::trunc((x - static_cast<float>(g) * bonusStep) / normalStep));
    return g + (g < (d - 1) / 4 ? d - 1 : d) + 1;
}

void ArenaChallengeRoundsMiniScrollView::OnSliderMoved(float value) {
    if (_moving) return;
    const int round = RoundAtSliderValue(value);
    _roundsScrollView->SetRoundView(round);
    MoveSliderValueToRound(round);
}

void ArenaChallengeRoundsMiniScrollView::UpdateMetadata(const ArenaChallengeDataHolder& holder) {
    SetCurrentRound(holder.Progress.CurrentRoundNumber());
}

void ArenaChallengeBonusRoundCounter::Describe(Fields& fields) {
    Component::Describe(fields);
    fields.Required("counterLabel", _counterLabel);
}

void ArenaChallengeBonusRoundCounter::OnCreate() {
    // The counter is a button of its layout.
    _button = GetComponent<Button>();
    _button->Clicked.Subscribe(this, &ArenaChallengeBonusRoundCounter::Clicked);
}

void ArenaChallengeBonusRoundCounter::OnDestroy() {
    _button->Clicked.UnsubscribeAll(this);
}

void ArenaChallengeBonusRoundCounter::SetCurrentRound(int roundNumber) {
    _currentRoundNumber = roundNumber;
    if (_currentRoundNumber > 0 && _currentRoundNumber % 5 == 0) {
        _counterLabel->SetText(ToUpper(Localization::Get("ac_now")));
    } else {
        _counterLabel->SetText(ToUpper(Localization::Format("ac_round_numbers", RoundsToBonus())));
    }
    GetSceneObject().SetActive(CanShowUi());
}

void ArenaChallengeBonusRoundCounter::UpdateMetadata(const ArenaChallengeDataHolder& holder) {
    SetCurrentRound(holder.Progress.CurrentRoundNumber());
}

void ArenaChallengeFinalRoundCounter::Describe(Fields& fields) {
    Component::Describe(fields);
    fields.Required("counterLabel", _counterLabel);
    fields.Required("diamondsBackLabel", _diamondsBackLabel);
    fields.Required("diamondsBackContainer", _diamondsBackContainer);
    fields.Required("diamondsBackTweenAlpha", _diamondsBackTweenAlpha);
    fields("beforeChallengeCompletionObjects", _beforeChallengeCompletionObjects);
    fields("afterChallengeCompletionObjects", _afterChallengeCompletionObjects);
}

void ArenaChallengeFinalRoundCounter::OnCreate() {
    _button = GetComponent<Button>();
    _diamondsBackTweenAlpha->ResetToBeginning();
    _button->Clicked.Subscribe(this, &ArenaChallengeFinalRoundCounter::Clicked);
}

void ArenaChallengeFinalRoundCounter::OnDestroy() {
    _button->Clicked.UnsubscribeAll(this);
}

void ArenaChallengeFinalRoundCounter::SetCurrentRound(int roundNumber) {
    const int left = ArenaChallengeRoundsScrollView::RoundCount - roundNumber;
    _counterLabel->SetText(
        ToUpper(left > 0 ? Localization::Format("ac_round_numbers", left) : Localization::Get("ac_now")));
    GetSceneObject().SetActive(true);
}

void ArenaChallengeFinalRoundCounter::UpdateMedata(const ArenaChallengeDataHolder& holder) {
    SetPlayerAlreadyLost(holder.Progress.usedFreeContinue);
    SetCompletedChallenge(holder.Progress.completedChallengeCount >= 1);
    SetDiamondsBack(holder.DiamondsBack());
    SetCurrentRound(holder.Progress.CurrentRoundNumber());
}

void ArenaChallengeFinalRoundCounter::SetDiamondsBack(std::int64_t value) {
    _diamondsBackLabel->SetText(DisplayedDiamonds(value));
}

void ArenaChallengeFinalRoundCounter::SetCompletedChallenge(bool completed) {
    ShowAll(_beforeChallengeCompletionObjects, !completed);
    ShowAll(_afterChallengeCompletionObjects, completed);
}

void ArenaChallengeFinalRoundCounter::SetPlayerAlreadyLost(bool lost) {
    _diamondsBackContainer->SetActive(lost);
}

void ArenaChallengeFinalRoundCounter::PlayShowDiamondsBackAnimation() {
    _diamondsBackContainer->SetActive(true);
    _diamondsBackTweenAlpha->ResetToBeginning();
    _diamondsBackTweenAlpha->PlayForward();
}

}  // namespace karvex::pvp
