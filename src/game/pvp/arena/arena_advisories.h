#pragma once

#include <functional>
#include <string>

namespace karvex::campaign {
class Missions;
}
namespace karvex::ui {
class PopupFactory;
}

namespace karvex::pvp {

/// The popups that may hold a match's start back, at most one a start: the configuration's forced update
/// ("ForceUpdate"), then a selected rifle that the arena's level does not take ("UpgradeNeeded"), whose popup suggests
/// one it does.
struct ArenaAdvisories {
    /// True when one showed, with its reason; otherwise the reason is emptied. `retry` runs once the player has
    /// equipped the suggested rifle. Without the mission panel only the forced update is checked.
    static bool Check(ui::PopupFactory& popups, campaign::Missions* missions, const std::function<void()>& retry,
                      std::string& notStartedReason);
};

}  // namespace karvex::pvp
