#include "game/challenges/shootingrange/round_ladder.h"

#include <cmath>

#include "base/format.h"
#include "base/guard.h"
#include "engine/widgets/controls/spring_panel.h"
#include "engine/widgets/label.h"
#include "engine/widgets/layout/layout_groups.h"
#include "engine/widgets/rect_transform.h"
#include "framework/core/utils/wait_utils.h"
#include "framework/ui/layout/widget_helpers.h"
#include "game/app/app.h"

namespace karvex::shootingrange {

KARVEX_COMPONENT(ShootingRangeChallengeRound);
KARVEX_COMPONENT(ShootingRangeChallengeRoundScroll);
KARVEX_COMPONENT(ShootingRangeChallengeRoundScrollManager);
KARVEX_COMPONENT(ShootingRangeChallengeRoundScrollPositionSetter);

namespace {

void ShowIfDifferent(const Ref<SceneObject>& object, bool shown) {
    if (object && object->ActiveSelf() != shown) object->SetActive(shown);
}

/// A round's number as the game's language groups digits, without decimals.
std::string RoundNumberText(int number) {
    return Format(App::GetCurrentCulture(), "{0:N0}", number);
}

}  // namespace

void ShootingRangeChallengeRound::Describe(Fields& fields) {
    fields("_normalObject", _normalObject);
    fields("_bonusObject", _bonusObject);
    fields("_jackpotObject", _jackpotObject);
    fields("_roundNumberLabels", _roundNumberLabels);
    fields("_shotIconObjects", _shotIconObjects);
}

void ShootingRangeChallengeRound::SetInfo(const Data& data) {
    _data = data;
    ShowIfDifferent(_normalObject, data.CurrentState == State::Normal);
    ShowIfDifferent(_bonusObject, data.CurrentState == State::Bonus);
    ShowIfDifferent(_jackpotObject, data.CurrentState == State::Jackpot);
    for (const Ref<Label>& label : _roundNumberLabels) label->SetText(data.RoundNumber);
    for (const Ref<SceneObject>& mark : _shotIconObjects) mark->SetActive(data.ShowShotIcon);
}

void ShootingRangeChallengeRoundScroll::Describe(Fields& fields) {
    fields.Required("_roundTemplate", _roundTemplate);
    fields("_roundsParent", _roundsParent);
    fields.Required("_roundsTable", _roundsTable);
    fields.Required("_roundsSpringPanel", _roundsSpringPanel);
}

void ShootingRangeChallengeRoundScroll::SetInfo(const Data& data) {
    _data.ScrollPosition = data.ScrollPosition;
    if (data.NumberOfRounds != _data.NumberOfRounds) {
        _data.NumberOfRounds = data.NumberOfRounds;
        ResetRounds();
    } else {
        UpdateScrollPosition();
    }
}

float ShootingRangeChallengeRoundScroll::Padding() const {
    return _roundsTable ? _roundsTable->Gap().x / 2 : 0;
}

float ShootingRangeChallengeRoundScroll::ScrollWidth() const {
    const Ref<RectTransform> viewport = GetSceneObject().GetComponent<RectTransform>();
    return viewport ? viewport->Width() : 0;
}

float ShootingRangeChallengeRoundScroll::RoundWidth() const {
    if (_isRoundsPositioned && !_rounds.empty() && _rounds.front()) {
        if (const Ref<RectTransform> cell = _rounds.front()->GetSceneObject().GetComponent<RectTransform>())
            return cell->Width();
    }
    const Ref<RectTransform> panel =
        _roundsParent ? _roundsParent->GetSceneObject().GetComponent<RectTransform>() : Ref<RectTransform>();
    const Ref<RectTransform> cell =
        _roundTemplate ? _roundTemplate->GetComponent<RectTransform>() : Ref<RectTransform>();
    // Without a panel or a template of some height there is no proportion to take a width from.
    if (!panel || !cell || cell->Height() <= 0) return 0;
    return std::nearbyint(panel->Height() * cell->Width() / cell->Height());
}

float ShootingRangeChallengeRoundScroll::CurrentOffset() const {
    const Ref<RectTransform> panel = _roundsSpringPanel->GetComponent<RectTransform>();
    return panel ? panel->Shift().x : 0;
}

void ShootingRangeChallengeRoundScroll::ResetRounds() {
    _rounds.clear();
    if (_roundsParent) {
        for (Transform* child : _roundsParent->ChildPointers()) {
            // Destroyed at the frame's end: switched off now, the old cells leave the row's layout at once.
            child->GetSceneObject().SetActive(false);
            Destroy(child->GetSceneObject());
        }
    }
    _repositioning.Stop();
    // A slide under way stops with the strip's routines: left running, it would carry the rebuilt row back to the old
    // target once the row has been placed.
    _roundsSpringPanel->SetEnabled(false);
    if (_roundsParent) {
        for (int n = 1; n <= _data.NumberOfRounds; ++n) {
            // The row's table gives every cell its place and its height within the strip, so a cell is not
            // anchored to the strip's edges by hand here.
            const Ref<SceneObject> object = Instantiate(_roundTemplate, *_roundsParent);
            // The template is stored switched off; a copy left so would never be laid out.
            object->SetActive(true);
            const Ref<ShootingRangeChallengeRound> round = object->GetComponent<ShootingRangeChallengeRound>();
            // A template authored without the cell component gives an object with nothing to fill.
            if (!round) continue;
            ShootingRangeChallengeRound::Data data = round->RoundData();
            data.RoundNumber = RoundNumberText(n);
            round->SetInfo(data);
            _rounds.push_back(round);
        }
    }
    _isRoundsPositioned = false;
    _needRepositionRounds = true;
    if (GetSceneObject().ActiveInHierarchy()) Reposition();
}

void ShootingRangeChallengeRoundScroll::OnEnable() {
    Reposition();
}

void ShootingRangeChallengeRoundScroll::Reposition() {
    if (!_needRepositionRounds) return;
    _needRepositionRounds = false;
    // Two frames for the cells to take their size before the row is placed.
    _repositioning =
        StartRoutine(core::KarvexUtils::WaitForFramesAndExecutAction(2, Guard(this, [this] {
                                                                         _isRoundsPositioned = true;
                                                                         _roundsTable->Reposition();
                                                                         UpdateRoundScrollPositionWithoutAnimation();
                                                                     })));
}

void ShootingRangeChallengeRoundScroll::UpdateScrollPosition() {
    if (!_needRepositionRounds) UpdateScrollPositionWithAnimation();
}

void ShootingRangeChallengeRoundScroll::UpdateScrollPositionWithAnimation() {
    _roundsSpringPanel->Begin({_data.ScrollPosition, _roundsSpringPanel->Target().y});
}

void ShootingRangeChallengeRoundScroll::UpdateRoundScrollPositionWithoutAnimation() {
    if (const Ref<RectTransform> panel = _roundsSpringPanel->GetComponent<RectTransform>())
        panel->SetShift({_data.ScrollPosition, panel->Shift().y});
}

void ShootingRangeChallengeRoundScrollManager::Describe(Fields& fields) {
    fields.Required("_currentRound", _currentRound);
    fields("_nextRoundsScroll", _nextRoundsScroll);
    fields("_previousRoundsScroll", _previousRoundsScroll);
}

std::vector<Ref<ShootingRangeChallengeRound>> ShootingRangeChallengeRoundScrollManager::NextRounds() const {
    return _nextRoundsScroll ? _nextRoundsScroll->Rounds() : std::vector<Ref<ShootingRangeChallengeRound>>();
}

std::vector<Ref<ShootingRangeChallengeRound>> ShootingRangeChallengeRoundScrollManager::PreviousRounds() const {
    return _previousRoundsScroll ? _previousRoundsScroll->Rounds() : std::vector<Ref<ShootingRangeChallengeRound>>();
}

void ShootingRangeChallengeRoundScrollManager::SetInfo(const Data& data) {
    _data.NumberOfRounds = data.NumberOfRounds;
    _data.CurrentRoundNumber = std::min(data.CurrentRoundNumber, data.NumberOfRounds);
    const int rounds = _data.NumberOfRounds;
    const auto current = static_cast<float>(_data.CurrentRoundNumber);
    if (_nextRoundsScroll) {
        ShootingRangeChallengeRoundScroll& strip = *_nextRoundsScroll;
        strip.SetRoundScrollData({rounds, strip.RoundScrollData().ScrollPosition});
        const float pitch = 2 * strip.Padding() + strip.RoundWidth();
        strip.SetRoundScrollData({rounds, -pitch * current});
    }
    if (_previousRoundsScroll) {
        ShootingRangeChallengeRoundScroll& strip = *_previousRoundsScroll;
        strip.SetRoundScrollData({rounds, strip.RoundScrollData().ScrollPosition});
        const float pitch = 2 * strip.Padding() + strip.RoundWidth();
        strip.SetRoundScrollData({rounds, pitch + strip.ScrollWidth() - pitch * current});
    }
    if (_data.CurrentRoundNumber < 1) {
        ShootingRangeChallengeRound::Data record = _currentRound->RoundData();
        record.RoundNumber = "0";
        record.CurrentState = ShootingRangeChallengeRound::State::Normal;
        _currentRound->SetRoundData(record);
        return;
    }
    const std::vector<Ref<ShootingRangeChallengeRound>> next = NextRounds();
    const auto at = static_cast<std::size_t>(_data.CurrentRoundNumber - 1);
    // A strip not yet rebuilt for this count has no cell there to copy, and the current cell keeps its record.
    if (at < next.size() && next[at]) _currentRound->SetRoundData(next[at]->RoundData());
}

void ShootingRangeChallengeRoundScrollPositionSetter::Describe(Fields& fields) {
    fields.Required("_roundScrollWidget", _roundScrollWidget);
    fields("_topPositionWidget", _topPositionWidget);
    fields("_bottomPositionWidget", _bottomPositionWidget);
}

const ShootingRangeChallengeRoundScrollPositionSetter::Data&
ShootingRangeChallengeRoundScrollPositionSetter::CurrentData() {
    if (!std::exchange(_initialized, true)) _data.CurrentPosition = Position::Top;
    return _data;
}

void ShootingRangeChallengeRoundScrollPositionSetter::SetInfo(const Data& data) {
    const Position previous = CurrentData().CurrentPosition;
    _data = data;
    if (previous == data.CurrentPosition) return;
    const Ref<RectTransform>& place =
        data.CurrentPosition == Position::Top ? _topPositionWidget : _bottomPositionWidget;
    // A place-holder missing from the HUD leaves the ladder where it stands; the position is still kept.
    if (!place) return;
    // Anchors the ladder to fill the place-holder, offsets 0, and applies them at once.
    ui::UIRectExtensions::SetAnchorsWithPadding(*_roundScrollWidget, place->GetTransform(),
                                                ui::UIRectExtensions::AnchorPadding::Zero);
}

void RoundScrollSetter::Initialize(const ShootingRangeChallenge& challenge, const RoundList& roundList) {
    // A HUD built without the ladder has nothing to fill.
    if (!_scrollManager) return;
    _scrollManager->SetScrollManagerData({static_cast<int>(roundList.Rounds.size()), challenge.CurrentRoundNumber});
    const auto next = _scrollManager->NextRounds();
    const auto previous = _scrollManager->PreviousRounds();
    for (std::size_t k = 0; k < roundList.Rounds.size(); ++k) {
        const Round& round = roundList.Rounds[k];
        ShootingRangeChallengeRound::Data record;
        record.ShowShotIcon = round.Number < challenge.CurrentRoundNumber;
        record.RoundNumber = RoundNumberText(round.Number);
        record.CurrentState = round.IsJackpot ? ShootingRangeChallengeRound::State::Jackpot
                              : round.IsBonus ? ShootingRangeChallengeRound::State::Bonus
                                              : ShootingRangeChallengeRound::State::Normal;
        if (k < next.size() && next[k]) record.prizeTypes = next[k]->RoundData().prizeTypes;
        // A strip with fewer cells than the list (not rebuilt for this count) fills the cells it has.
        if (k < next.size() && next[k]) next[k]->SetRoundData(record);
        if (k < previous.size() && previous[k]) previous[k]->SetRoundData(record);
    }
}

void RoundScrollSetter::SetupRoundsToNextRound(const ShootingRangeChallenge& challenge, const RoundList&) {
    if (!std::exchange(_isFirstSetupRoundsToNextRound, false)) return IncrementRoundNumber(challenge);
    // With its host gone the level is being left, and there is no frame left to wait for.
    if (!_host) return;
    // The state is copied: the one the caller holds may move on before the frame has passed.
    _host->StartRoutine(core::KarvexUtils::WaitForFramesAndExecutAction(
        1, Guard(this, [this, state = challenge] { IncrementRoundNumber(state); })));
}

void RoundScrollSetter::IncrementRoundNumber(const ShootingRangeChallenge& challenge) {
    // A HUD built without the ladder has nothing to move.
    if (!_scrollManager) return;
    const int currentRoundNumber = challenge.CurrentRoundNumber;
    _scrollManager->SetScrollManagerData({_scrollManager->ScrollManagerData().NumberOfRounds, currentRoundNumber});
    const int k = currentRoundNumber - 2;
    if (k < 0) return;
    for (const auto& strip : {_scrollManager->NextRounds(), _scrollManager->PreviousRounds()}) {
        if (static_cast<std::size_t>(k) >= strip.size() || !strip[static_cast<std::size_t>(k)]) continue;
        ShootingRangeChallengeRound::Data record = strip[static_cast<std::size_t>(k)]->RoundData();
        record.ShowShotIcon = true;
        strip[static_cast<std::size_t>(k)]->SetRoundData(record);
    }
}

void RoundScrollPositionSetter::SetToPosition(ShootingRangeChallengeRoundScrollPositionSetter::Position position) {
    // A HUD built without the position setter keeps the ladder in its one place.
    if (!_uiRoundScrollPositionSetter) return;
    ShootingRangeChallengeRoundScrollPositionSetter::Data data = _uiRoundScrollPositionSetter->CurrentData();
    data.CurrentPosition = position;
    _uiRoundScrollPositionSetter->SetCurrentData(data);
}

}  // namespace karvex::shootingrange
