/*
 * Fills the panels of the streak popup and switches their scene objects to match each day's state.
 * The progress panel turns indices from 0 into day numbers from 1, derives a status for each card
 * and hands it over; the card then shows one of its three containers and one pair of lines. The
 * last day's card takes the same path and adds its prize. The first-day panel works alone, from
 * the prize and the length of the streak.
 */
#include "game/economy/dailyprize/progressive_daily_prize_views.h"

#include <string>

#include "base/numbers.h"
#include "base/strings.h"
#include "engine/scene/scene_object.h"
#include "engine/widgets/label.h"
#include "framework/core/utils/big_numbers.h"
#include "framework/localization/localization.h"

namespace karvex::economy {
namespace {

using localization::Localization;

// Rounds with the same helper as the popup's Setup uses for the prize it grants; change both
// together, or the shown and the granted amounts may differ.
std::string Amount(float prize) {
    return core::FormattedString(static_cast<std::int64_t>(RoundHalfEven(static_cast<double>(prize))));
}

void Show(const Ref<SceneObject>& object, bool active = true) {
    object->SetActive(active);
}

}  // namespace

KARVEX_COMPONENT(ProgressiveDailyPrizeDayOnePrize);
KARVEX_COMPONENT(ProgressiveDailyPrizeDayCard);
KARVEX_COMPONENT(ProgressiveDailyPrizeLastDayCard);
KARVEX_COMPONENT(ProgressiveDailyPrizeCheckProgress);

void ProgressiveDailyPrizeDayOnePrize::Describe(Fields& fields) {
    fields.Required("collectPrizeContainer", _collectPrizeContainer);
    fields.Required("checkProgressContainer", _checkProgressContainer);
    fields.Required("title", _title);
    fields.Required("softAmount", _softAmount);
    fields.Required("message", _message);
    fields.Required("buttonLabel", _buttonLabel);
}

// The popup passes the last day's prize in either form. In a streak of one day that is also
// today's prize, so the amount above the collect button is the one due. Only the longer form uses
// totalDays.
void ProgressiveDailyPrizeDayOnePrize::SetInfo(bool isUnique, float prizeAmount, int totalDays) {
    _title->SetText(ToUpper(Localization::Get("ProgressiveDailyPrizeGift")));
    // The popup is reused from visit to visit: the form that an earlier streak's length showed is switched off.
    Show(_collectPrizeContainer, isUnique);
    Show(_checkProgressContainer, !isUnique);
    if (isUnique) {
        _buttonLabel->SetText(ToUpper(Localization::Get("ProgressiveDailyPrizeCollectPrize")));
        _message->SetText(Localization::Get("ProgressiveDailyPrizeRewardsEffort"));
    } else {
        _buttonLabel->SetText(ToUpper(Localization::Get("ProgressiveDailyPrizeCheckProgress")));
        _message->SetText(Localization::Format("ProgressiveDailyPrizeComeBack", totalDays));
    }
    _softAmount->SetText(Amount(prizeAmount));
}

void ProgressiveDailyPrizeDayCard::Describe(Fields& fields) {
    fields.Required("collectedDayNumber", _collectedDayNumber);
    fields.Required("collectedCardTitle", _collectedCardTitle);
    fields.Required("collectedTag", _collectedTag);
    fields.Required("collectedCardContainer", _collectedCardContainer);
    fields.Required("collectedPreviouslyDayNumber", _collectedPreviouslyDayNumber);
    fields.Required("collectedPreviouslyCardTitle", _collectedPreviouslyCardTitle);
    fields.Required("collectedPreviouslyCardTag", _collectedPreviouslyCardTag);
    fields.Required("collectedPreviouslyCardContainer", _collectedPreviouslyCardContainer);
    fields.Required("remainingDayNumber", _remainingDayNumber);
    fields.Required("remainingCardTitle", _remainingCardTitle);
    // Bound without Required, unlike the other labels here; SetInfo tests it before writing to it.
    fields("remainingCardDayMessage", _remainingCardDayMessage);
    fields.Required("remainingCardContainer", _remainingCardContainer);
    fields.Required("orangeLineBefore", _orangeLineBefore);
    fields.Required("greyLineBefore", _greyLineBefore);
    fields.Required("goldenLineBefore", _goldenLineBefore);
    fields.Required("orangeLineAfter", _orangeLineAfter);
    fields.Required("greyLineAfter", _greyLineAfter);
    fields.Required("goldenLineAfter", _goldenLineAfter);
}

// Serves all three containers. It switches on only the one it is given, so SetInfo must have
// switched all of them off first.
void ProgressiveDailyPrizeDayCard::Fill(const Ref<Label>& dayNumber, const Ref<Label>& title,
                                        const Ref<SceneObject>& container, const DayInfo& info) {
    const std::string number = std::to_string(info.CurrentDayNumber);
    dayNumber->SetText(number);
    title->SetText(Localization::Format("DayFormat", number));
    Show(container);
}

void ProgressiveDailyPrizeDayCard::SetInfo(const DayInfo& info) {
    _info = info;
    // A card of an earlier showing may hold another state.
    for (const Ref<SceneObject>& container :
         {_collectedCardContainer, _collectedPreviouslyCardContainer, _remainingCardContainer}) {
        Show(container, false);
    }
    switch (info.Status) {
        // Both states share a container; only the progress lines tell today's card from those of
        // earlier days.
        case DayStatus::Collected:
        case DayStatus::Today:
            Fill(_collectedDayNumber, _collectedCardTitle, _collectedCardContainer, info);
            // Day 6 still writes the tag; from day 7 on it keeps the text it had.
            if (info.CurrentDayNumber <= 6) _collectedTag->SetText(ToUpper(Localization::Get("DailyBonusCollected")));
            break;
        case DayStatus::CollectedPreviously:
            Fill(_collectedPreviouslyDayNumber, _collectedPreviouslyCardTitle, _collectedPreviouslyCardContainer, info);
            _collectedPreviouslyCardTag->SetText(ToUpper(Localization::Get("DailyBonusCollected")));
            break;
        case DayStatus::NextPrize:
        case DayStatus::Remaining:
            Fill(_remainingDayNumber, _remainingCardTitle, _remainingCardContainer, info);
            if (_remainingCardDayMessage) {
                // With the prize on day 3, day 4 is NextPrize and gets the text without a number,
                // while day 5 is Remaining and gets a count of 2.
                _remainingCardDayMessage->SetText(info.Status == DayStatus::NextPrize
                                                      ? Localization::Get("DailyBonusTomorrow")
                                                      : Localization::Format("DaysLeft", info.DaysUntilThisDay));
            }
            break;
    }
    SetProgressLines(info.Status);
}

// Each status lights one line before the card and one after it, chosen to meet the neighbour's.
// With today on day 3 and no later day reached, day 2 ends in orange and day 3 starts in it, day 3
// ends in golden and day 4 starts in it, and from there on the lines are grey.
void ProgressiveDailyPrizeDayCard::SetProgressLines(DayStatus status) {
    // As its containers, a card of an earlier showing may have other lines on.
    for (const Ref<SceneObject>& line :
         {_orangeLineBefore, _greyLineBefore, _goldenLineBefore, _orangeLineAfter, _greyLineAfter, _goldenLineAfter}) {
        Show(line, false);
    }
    switch (status) {
        case DayStatus::Collected: Show(_orangeLineBefore), Show(_orangeLineAfter); break;
        case DayStatus::Today: Show(_orangeLineBefore), Show(_goldenLineAfter); break;
        case DayStatus::NextPrize: Show(_goldenLineBefore), Show(_greyLineAfter); break;
        case DayStatus::CollectedPreviously:
        case DayStatus::Remaining: Show(_greyLineBefore), Show(_greyLineAfter); break;
    }
}

void ProgressiveDailyPrizeLastDayCard::Describe(Fields& fields) {
    ProgressiveDailyPrizeDayCard::Describe(fields);
    fields.Required("remainingSoftPrizeAmount", _remainingSoftPrizeAmount);
    fields.Required("collectedSoftPrizeAmount", _collectedSoftPrizeAmount);
}

void ProgressiveDailyPrizeLastDayCard::SetInfo(float prizeAmount, const DayInfo& info) {
    ProgressiveDailyPrizeDayCard::SetInfo(info);
    // Groups Today with Collected, as the base class does when it picks the container.
    const bool collected = info.Status == DayStatus::Collected || info.Status == DayStatus::Today;
    (collected ? _collectedSoftPrizeAmount : _remainingSoftPrizeAmount)->SetText(Amount(prizeAmount));
}

void ProgressiveDailyPrizeCheckProgress::Describe(Fields& fields) {
    fields.Required("daysLeftTitle", _daysLeftTitle);
    fields.Required("buttonLabel", _buttonLabel);
    // An empty list is accepted: SetInfo then fills only the last day's card.
    fields("dailyPrizeCards", _dailyPrizeCards);
    fields.Required("lastDayPrizeCard", _lastDayPrizeCard);
}

// Days before the prize day count as Collected however far the player once got; mostAdvancedDay
// matters only for later days. With the prize on day 2 and day 4 the furthest reached, day 1 is
// Collected, day 2 Today, days 3 and 4 CollectedPreviously and day 5 Remaining. Had the player
// reached only day 2, day 3 would be NextPrize.
DayStatus ProgressiveDailyPrizeCheckProgress::GetCurrentDayStatus(int day, int prizeDay, int mostAdvancedDay) {
    if (day < prizeDay) return DayStatus::Collected;
    if (day == prizeDay) return DayStatus::Today;
    if (day == prizeDay + 1) return mostAdvancedDay < day ? DayStatus::NextPrize : DayStatus::CollectedPreviously;
    return mostAdvancedDay < day ? DayStatus::Remaining : DayStatus::CollectedPreviously;
}

DayInfo ProgressiveDailyPrizeCheckProgress::BuildDayInfo(int currentDayNumber, int prizeDayNumber,
                                                         int mostAdvancedDayReached) {
    // The difference is negative for past days, such as -2 for day 1 when the prize is on day 3;
    // the cards print it only for Remaining.
    return {GetCurrentDayStatus(currentDayNumber, prizeDayNumber, mostAdvancedDayReached),
            currentDayNumber - prizeDayNumber, currentDayNumber};
}

void ProgressiveDailyPrizeCheckProgress::SetInfo(int nextPrizeIndex, int mostAdvancedPrizeIndex, int daysOfControlGroup,
                                                 float prizeAmount) {
    const int prizeDay = nextPrizeIndex + 1;
    const int furthestDay = mostAdvancedPrizeIndex + 1;
    // The number of regular cards comes from the bound list, not from daysOfControlGroup. A streak
    // of 7 days numbers its cards without a gap only if the list holds 6, as the last day has its
    // own card.
    for (std::size_t i = 0; i < _dailyPrizeCards.size(); ++i) {
        _dailyPrizeCards[i]->SetInfo(BuildDayInfo(static_cast<int>(i) + 1, prizeDay, furthestDay));
    }
    _lastDayPrizeCard->SetInfo(prizeAmount, BuildDayInfo(daysOfControlGroup, prizeDay, furthestDay));
    // True when the prize day is the last but one: in a streak of 7, index 5 is day 6, which
    // leaves one day and needs the singular text.
    _daysLeftTitle->SetText(nextPrizeIndex + 2 == daysOfControlGroup
                                ? Localization::Get("OneDayLeft")
                                : Localization::Format("DaysLeft", daysOfControlGroup - prizeDay));
    _buttonLabel->SetText(ToUpper(Localization::Get(prizeDay == daysOfControlGroup ? "ProgressiveDailyPrizeCollectPrize"
                                                                                   : "ProgressiveDailyPrizeTomorrow")));
}

}  // namespace karvex::economy
