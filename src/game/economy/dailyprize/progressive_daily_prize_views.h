#pragma once

#include <cstdint>
#include <vector>

#include "base/enum.h"
#include "engine/scene/component.h"

namespace karvex {
class Label;
}

namespace karvex::economy {

KARVEX_ENUM(DayStatus, Collected, CollectedPreviously, Today, NextPrize, Remaining);

/// One day of the streak as a card shows it. Day numbers count from 1.
struct DayInfo {
    DayStatus Status = DayStatus::Remaining;
    int DaysUntilThisDay = 0;
    int CurrentDayNumber = 0;

    bool operator==(const DayInfo&) const = default;
};

/// The first day's panel: the last day's prize, the goal of the streak.
class ProgressiveDailyPrizeDayOnePrize : public Component {
public:
    void Describe(Fields& fields) override;
    /// `isUnique` for a streak of one day.
    void SetInfo(bool isUnique, float prizeAmount, int totalDays);

private:
    Ref<SceneObject> _collectPrizeContainer;
    Ref<SceneObject> _checkProgressContainer;
    Ref<Label> _title;
    Ref<Label> _softAmount;
    Ref<Label> _message;
    Ref<Label> _buttonLabel;
};

/// One regular day of the streak.
class ProgressiveDailyPrizeDayCard : public Component {
public:
    void Describe(Fields& fields) override;
    void SetInfo(const DayInfo& info);
    void SetProgressLines(DayStatus status);
    const DayInfo& Info() const { return _info; }

protected:
    DayInfo _info;

private:
    void Fill(const Ref<Label>& dayNumber, const Ref<Label>& title, const Ref<SceneObject>& container,
              const DayInfo& info);

    Ref<Label> _collectedDayNumber;
    Ref<Label> _collectedCardTitle;
    Ref<Label> _collectedTag;
    Ref<SceneObject> _collectedCardContainer;
    Ref<Label> _collectedPreviouslyDayNumber;
    Ref<Label> _collectedPreviouslyCardTitle;
    Ref<Label> _collectedPreviouslyCardTag;
    Ref<SceneObject> _collectedPreviouslyCardContainer;
    Ref<Label> _remainingDayNumber;
    Ref<Label> _remainingCardTitle;
    Ref<Label> _remainingCardDayMessage;
    Ref<SceneObject> _remainingCardContainer;
    Ref<SceneObject> _orangeLineBefore;
    Ref<SceneObject> _greyLineBefore;
    Ref<SceneObject> _goldenLineBefore;
    Ref<SceneObject> _orangeLineAfter;
    Ref<SceneObject> _greyLineAfter;
    Ref<SceneObject> _goldenLineAfter;
};

/// The last day, with the prize that it gives.
class ProgressiveDailyPrizeLastDayCard : public ProgressiveDailyPrizeDayCard {
public:
    void Describe(Fields& fields) override;
    using ProgressiveDailyPrizeDayCard::SetInfo;
    void SetInfo(float prizeAmount, const DayInfo& info);

private:
    Ref<Label> _remainingSoftPrizeAmount;
    Ref<Label> _collectedSoftPrizeAmount;
};

/// The streak's days, from the first to the last.
class ProgressiveDailyPrizeCheckProgress : public Component {
public:
    void Describe(Fields& fields) override;
    void SetInfo(int nextPrizeIndex, int mostAdvancedPrizeIndex, int daysOfControlGroup, float prizeAmount);

    static DayInfo BuildDayInfo(int currentDayNumber, int prizeDayNumber, int mostAdvancedDayReached);
    static DayStatus GetCurrentDayStatus(int dayNumber, int prizeDayNumber, int mostAdvancedDayReached);

    /// The day cards as the last `SetInfo` filled them, for the popup's tests.
    const std::vector<Ref<ProgressiveDailyPrizeDayCard>>& DailyPrizeCards() const { return _dailyPrizeCards; }

private:
    Ref<Label> _daysLeftTitle;
    Ref<Label> _buttonLabel;
    std::vector<Ref<ProgressiveDailyPrizeDayCard>> _dailyPrizeCards;
    Ref<ProgressiveDailyPrizeLastDayCard> _lastDayPrizeCard;
};

}  // namespace karvex::economy
