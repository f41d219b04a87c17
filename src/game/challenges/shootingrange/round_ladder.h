#pragma once

#include <string>
#include <vector>

#include "engine/scene/component.h"
#include "game/challenges/shootingrange/flows.h"

namespace karvex {
class Label;
class LayoutGroup;
class RectTransform;
class SpringPanel;
}  // namespace karvex

// The ladder of rounds on the range's HUD: the rounds played so far in one strip, the rounds to come in another, and
// the current round between them. The strips slide when a round starts.

namespace karvex::shootingrange {

/// One round of the ladder: its number, its normal, bonus or jackpot look, and a mark once it has been played.
class ShootingRangeChallengeRound : public Component {
public:
    enum class State { Normal, Bonus, Jackpot };
    enum class PrizeType { Gold, Gems, PvpToken, Weapon, Skin };

    struct Data {
        bool ShowShotIcon = false;
        std::string RoundNumber;
        State CurrentState = State::Normal;
        /// Carried along unchanged.
        std::vector<PrizeType> prizeTypes;
    };

    void Describe(Fields& fields) override;
    const Data& RoundData() const { return _data; }
    void SetRoundData(const Data& data) { SetInfo(data); }
    void SetInfo(const Data& data);

private:
    Ref<SceneObject> _normalObject;
    Ref<SceneObject> _bonusObject;
    Ref<SceneObject> _jackpotObject;
    std::vector<Ref<Label>> _roundNumberLabels;
    std::vector<Ref<SceneObject>> _shotIconObjects;
    Data _data;
};

/// One strip of the ladder: a cell for every round in a row, slid by a spring to the offset that it is given.
class ShootingRangeChallengeRoundScroll : public Component {
public:
    struct Data {
        int NumberOfRounds = 0;
        /// The row's horizontal offset in the strip.
        float ScrollPosition = 0;
    };

    void Describe(Fields& fields) override;
    const Data& RoundScrollData() const { return _data; }
    void SetRoundScrollData(const Data& data) { SetInfo(data); }
    void SetInfo(const Data& data);
    const std::vector<Ref<ShootingRangeChallengeRound>>& Rounds() const { return _rounds; }
    /// Half the gap between two cells: our row layout spaces its cells by one gap where a table pads each side of a
    /// cell, so half of it is the padding on one side.
    float Padding() const;
    /// The strip's visible width. Our table sits on the sliding row itself, whose rectangle spans every cell, so
    /// the visible width is read from the strip's own rectangle, which clips the row.
    float ScrollWidth() const;
    float RoundWidth() const;
    /// Where the row stands now, on its way to the spring's target or there.
    float CurrentOffset() const;

    void ResetRounds();
    void UpdateScrollPosition();
    void UpdateScrollPositionWithAnimation();
    void UpdateRoundScrollPositionWithoutAnimation();

private:
    void OnEnable() override;
    void Reposition();

    Ref<SceneObject> _roundTemplate;
    Ref<Transform> _roundsParent;
    Ref<LayoutGroup> _roundsTable;
    Ref<SpringPanel> _roundsSpringPanel;

    Data _data;
    bool _isRoundsPositioned = false;
    bool _needRepositionRounds = false;
    std::vector<Ref<ShootingRangeChallengeRound>> _rounds;
    RoutineHandle _repositioning;
};

/// The two strips and the current round's cell.
class ShootingRangeChallengeRoundScrollManager : public Component {
public:
    struct Data {
        int NumberOfRounds = 0;
        int CurrentRoundNumber = 0;
    };

    void Describe(Fields& fields) override;
    const Data& ScrollManagerData() const { return _data; }
    void SetScrollManagerData(const Data& data) { SetInfo(data); }
    void SetInfo(const Data& data);
    /// The scene fields, for the ladder's tests.
    const Ref<ShootingRangeChallengeRound>& CurrentRound() const { return _currentRound; }
    const Ref<ShootingRangeChallengeRoundScroll>& NextRoundsScroll() const { return _nextRoundsScroll; }
    const Ref<ShootingRangeChallengeRoundScroll>& PreviousRoundsScroll() const { return _previousRoundsScroll; }
    std::vector<Ref<ShootingRangeChallengeRound>> NextRounds() const;
    std::vector<Ref<ShootingRangeChallengeRound>> PreviousRounds() const;

private:
    Ref<ShootingRangeChallengeRound> _currentRound;
    Ref<ShootingRangeChallengeRoundScroll> _nextRoundsScroll;
    Ref<ShootingRangeChallengeRoundScroll> _previousRoundsScroll;
    Data _data;
};

/// Moves the ladder between its top and its bottom place.
class ShootingRangeChallengeRoundScrollPositionSetter : public Component {
public:
    enum class Position { Top, Bottom };

    struct Data {
        Position CurrentPosition = Position::Top;
    };

    void Describe(Fields& fields) override;
    /// Starts at the top.
    const Data& CurrentData();
    void SetCurrentData(const Data& data) { SetInfo(data); }
    void InitializeData() { CurrentData(); }
    void SetInfo(const Data& data);

private:
    Ref<RectTransform> _roundScrollWidget;
    Ref<RectTransform> _topPositionWidget;
    Ref<RectTransform> _bottomPositionWidget;
    Data _data;
    bool _initialized = false;
};

/// Fills the ladder from the round list and the state, and moves it on as the rounds start.
class RoundScrollSetter final : public IRoundScrollSetter, public Tracked {
public:
    RoundScrollSetter(Component& host, Ref<ShootingRangeChallengeRoundScrollManager> scrollManager)
        : _host(&host), _scrollManager(std::move(scrollManager)) {}

    void Initialize(const ShootingRangeChallenge& challenge, const RoundList& roundList) override;
    void SetupRoundsToNextRound(const ShootingRangeChallenge& challenge, const RoundList& roundList) override;

private:
    void IncrementRoundNumber(const ShootingRangeChallenge& challenge);

    Ref<Component> _host;
    Ref<ShootingRangeChallengeRoundScrollManager> _scrollManager;
    bool _isFirstSetupRoundsToNextRound = true;
};

class RoundScrollPositionSetter final : public IRoundScrollPositionSetter {
public:
    explicit RoundScrollPositionSetter(Ref<ShootingRangeChallengeRoundScrollPositionSetter> setter)
        : _uiRoundScrollPositionSetter(std::move(setter)) {}

    void SetToTop() override { SetToPosition(ShootingRangeChallengeRoundScrollPositionSetter::Position::Top); }
    void SetToBottom() override { SetToPosition(ShootingRangeChallengeRoundScrollPositionSetter::Position::Bottom); }
    void SetToPosition(ShootingRangeChallengeRoundScrollPositionSetter::Position position);

private:
    Ref<ShootingRangeChallengeRoundScrollPositionSetter> _uiRoundScrollPositionSetter;
};

}  // namespace karvex::shootingrange
