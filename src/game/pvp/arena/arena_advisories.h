#pragma once

#include <functional>
#include <string>
#include <string_view>

namespace karvex::campaign {
class Missions;
}
namespace karvex::ui {
class PopupFactory;
}

namespace karvex::pvp {

/// The popups that may hold a match's start back, at most one a start: the configuration's forced update
/// ("ForceUpdate"), then a selected rifle that the arena's level does not take ("UpgradeNeeded"), whose popup suggests
/// one it does, then one short of what the level recommends ("UpgradeRecommended"), at most once a day.
struct ArenaAdvisories {
    static constexpr std::string_view UpgradeRecommendedShownKey = "ArenaUpgradeRecommendedShown";
    /// The tracked period, which nothing else fixes: a day.
    static constexpr double UpgradeRecommendedPeriodHours = 24;

    static bool IsUpgradeRecommendedDue();
    /// True when one showed, with its reason; otherwise the reason is emptied. `retry` runs once the player has
    /// equipped the suggested rifle. Without the mission panel only the forced update is checked.
    static bool Check(ui::PopupFactory& popups, campaign::Missions* missions, const std::function<void()>& retry,
                      std::string& notStartedReason);
};

}  // namespace karvex::pvp
