#pragma once

#include <string>

#include "base/enum.h"

namespace karvex::analytics {
class IAnalytics;
}

namespace karvex::offers {

/// The piggy bank's analytics events: its fill, its capacity and how often banks were broken.
class PiggyBankAnalytics {
public:
    /// The last two are the breaking of a full bank, which the piggy-bank popup reports: the press, then the opening.
    KARVEX_ENUM(EventType, NewPiggyBankLevelWon, NewPiggyBankMiniCardClicked, NewPiggyBankPopupOpened,
                NewPiggyBankPopupClosed, NewPiggyBankOpenPressed, NewPiggyBankOpened);

    explicit PiggyBankAnalytics(analytics::IAnalytics& toolsAnalytics) : _toolsAnalytics(&toolsAnalytics) {}

    void SetToolsAnalytics(analytics::IAnalytics& toolsAnalytics) { _toolsAnalytics = &toolsAnalytics; }

    void OnLevelWin(bool gotNewPiggyBank, bool justBecameFull, int currentFill, int maxFill, int timesBroken,
                    int levelNumber, const std::string& levelName);
    void OnMiniCardClicked(const std::string& location, int currentFill, int maxFill, int timesBroken);
    void OnPopupOpen(const std::string& location, int currentFill, int maxFill, int timesBroken);
    void OnPopupClosed(const std::string& location, int currentFill, int maxFill, int timesBroken, bool wasLastChance);
    void OpenPressed(int awardedAmount, int maxFill, int timesBroken, bool isLastChance, const std::string& location);
    void LogPiggyBankBroke(int awardedAmount, int maxFill, int timesBroken, bool isLastChance);

private:
    analytics::IAnalytics* _toolsAnalytics;
};

}  // namespace karvex::offers
