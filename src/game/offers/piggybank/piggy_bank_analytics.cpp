#include "game/offers/piggybank/piggy_bank_analytics.h"

#include "framework/analytics/analytics_wrapper.h"
#include "game/analytics/analytics.h"

namespace karvex::offers {

analytics::IAnalytics& PiggyBankAnalytics::ToolsAnalytics() const {
    return _toolsAnalytics ? *_toolsAnalytics : analytics::Analytics::ToolsAnalytics();
}

void PiggyBankAnalytics::OnLevelWin(bool gotNewPiggyBank, bool justBecameFull, int currentFill, int maxFill,
                                    int timesBroken, int levelNumber, const std::string& levelName) {
    ToolsAnalytics().LogEvent(EnumName(EventType::NewPiggyBankLevelWon), {{"GotNewPiggyBank", gotNewPiggyBank},
                                                                          {"JustBecameFull", justBecameFull},
                                                                          {"CurrentFill", currentFill},
                                                                          {"MaxFill", maxFill},
                                                                          {"TimesBroken", timesBroken},
                                                                          {"LevelNumber", levelNumber},
                                                                          {"LevelName", levelName}});
}

void PiggyBankAnalytics::OnMiniCardClicked(const std::string& location, int currentFill, int maxFill, int timesBroken) {
    ToolsAnalytics().LogEvent(
        EnumName(EventType::NewPiggyBankMiniCardClicked),
        {{"Location", location}, {"CurrentFill", currentFill}, {"MaxFill", maxFill}, {"TimesBroken", timesBroken}});
}

void PiggyBankAnalytics::OnPopupOpen(const std::string& location, int currentFill, int maxFill, int timesBroken) {
    ToolsAnalytics().LogEvent(
        EnumName(EventType::NewPiggyBankPopupOpened),
        {{"Location", location}, {"CurrentFill", currentFill}, {"MaxFill", maxFill}, {"TimesBroken", timesBroken}});
}

void PiggyBankAnalytics::OnPopupClosed(const std::string& location, int currentFill, int maxFill, int timesBroken,
                                       bool wasLastChance) {
    ToolsAnalytics().LogEvent(EnumName(EventType::NewPiggyBankPopupClosed), {{"Location", location},
                                                                             {"CurrentFill", currentFill},
                                                                             {"MaxFill", maxFill},
                                                                             {"TimesBroken", timesBroken},
                                                                             {"WasLastChance", wasLastChance}});
}

void PiggyBankAnalytics::OpenPressed(int awardedAmount, int maxFill, int timesBroken, bool isLastChance,
                                     const std::string& location) {
    ToolsAnalytics().LogEvent(EnumName(EventType::NewPiggyBankOpenPressed), {{"RewardedAwarded", awardedAmount},
                                                                             {"MaxFill", maxFill},
                                                                             {"WasLastChance", isLastChance},
                                                                             {"TimesBroken", timesBroken},
                                                                             {"ActionSource", location}});
}

void PiggyBankAnalytics::LogPiggyBankBroke(int awardedAmount, int maxFill, int timesBroken, bool isLastChance) {
    ToolsAnalytics().LogEvent(EnumName(EventType::NewPiggyBankOpened), {{"RewardedAwarded", awardedAmount},
                                                                        {"MaxFill", maxFill},
                                                                        {"WasLastChance", isLastChance},
                                                                        {"TimesBroken", timesBroken}});
}

}  // namespace karvex::offers
