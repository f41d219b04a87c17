/*
 * Turns the piggy bank's moments into analytics events. Each method gets its figures from the
 * caller, names the event after an `EventType` value and hands both to the analytics object it
 * points to. No bank state is kept and no figure is checked, so the caller must pass values that
 * belong to the same moment. The analytics object is borrowed, not owned, and has to stay alive
 * while events are logged.
 */
#include "game/offers/piggybank/piggy_bank_analytics.h"

#include "framework/analytics/analytics_wrapper.h"

namespace karvex::offers {

// The counts stand side by side as plain ints, so a swapped pair still compiles: a bank filled to
// 40 of 100, with two broken, has to arrive as 40, 100, 2.
void PiggyBankAnalytics::OnLevelWin(bool gotNewPiggyBank, bool justBecameFull, int currentFill, int maxFill,
                                    int timesBroken, int levelNumber, const std::string& levelName) {
    // The event is called by its enumerator's name, so renaming an enumerator also renames the
    // logged event.
    _toolsAnalytics->LogEvent(EnumName(EventType::NewPiggyBankLevelWon), {{"GotNewPiggyBank", gotNewPiggyBank},
                                                                          {"JustBecameFull", justBecameFull},
                                                                          {"CurrentFill", currentFill},
                                                                          {"MaxFill", maxFill},
                                                                          {"TimesBroken", timesBroken},
                                                                          {"LevelNumber", levelNumber},
                                                                          {"LevelName", levelName}});
}

void PiggyBankAnalytics::OnMiniCardClicked(const std::string& location, int currentFill, int maxFill, int timesBroken) {
    _toolsAnalytics->LogEvent(
        EnumName(EventType::NewPiggyBankMiniCardClicked),
        {{"Location", location}, {"CurrentFill", currentFill}, {"MaxFill", maxFill}, {"TimesBroken", timesBroken}});
}

void PiggyBankAnalytics::OnPopupOpen(const std::string& location, int currentFill, int maxFill, int timesBroken) {
    _toolsAnalytics->LogEvent(
        EnumName(EventType::NewPiggyBankPopupOpened),
        {{"Location", location}, {"CurrentFill", currentFill}, {"MaxFill", maxFill}, {"TimesBroken", timesBroken}});
}

// Sends the same keys as `OnPopupOpen`, which lets an opening be compared with its closing, and
// adds the last-chance flag.
void PiggyBankAnalytics::OnPopupClosed(const std::string& location, int currentFill, int maxFill, int timesBroken,
                                       bool wasLastChance) {
    _toolsAnalytics->LogEvent(EnumName(EventType::NewPiggyBankPopupClosed), {{"Location", location},
                                                                             {"CurrentFill", currentFill},
                                                                             {"MaxFill", maxFill},
                                                                             {"TimesBroken", timesBroken},
                                                                             {"WasLastChance", wasLastChance}});
}

// The location goes out as "ActionSource" here, not as "Location" as in the card and popup events,
// so a query across them needs both keys.
void PiggyBankAnalytics::OpenPressed(int awardedAmount, int maxFill, int timesBroken, bool isLastChance,
                                     const std::string& location) {
    _toolsAnalytics->LogEvent(EnumName(EventType::NewPiggyBankOpenPressed), {{"RewardedAwarded", awardedAmount},
                                                                             {"MaxFill", maxFill},
                                                                             {"WasLastChance", isLastChance},
                                                                             {"TimesBroken", timesBroken},
                                                                             {"ActionSource", location}});
}

// Shares its keys with `OpenPressed` but carries no source.
void PiggyBankAnalytics::LogPiggyBankBroke(int awardedAmount, int maxFill, int timesBroken, bool isLastChance) {
    _toolsAnalytics->LogEvent(EnumName(EventType::NewPiggyBankOpened), {{"RewardedAwarded", awardedAmount},
                                                                        {"MaxFill", maxFill},
                                                                        {"WasLastChance", isLastChance},
                                                                        {"TimesBroken", timesBroken}});
}

}  // namespace karvex::offers
