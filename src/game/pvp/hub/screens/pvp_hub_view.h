#pragma once

#include <string>
#include <string_view>

#include "base/enum.h"
#include "base/signal.h"
#include "framework/ui/windows/window_view.h"

namespace karvex {
class Label;
class ProgressBar;
class RectTransform;
}  // namespace karvex

namespace karvex::pvp {

class ArenaChallengeCommonBattleButtonView;
class ArenaChallengeStartFreeButtonView;
class ArenaChallengeStartWithCostButtonView;
class BattleButtonView;
class BundleDownloadBattleButtonView;
class InfoButtonView;
class LoadingWindowView;
namespace hub {
class ButtonHighlightView;
class SelectableTabButtonView;
}  // namespace hub
class LeagueProgressBarView;
class EnabledSquadWarsButtonView;
class PlayerLeagueButtonView;
class PlayerRankingButtonView;
class PatentButtonView;
class DisabledSquadWarsButtonView;
class LoadingSquadWarsInfoButtonView;
class PlayerWithoutClanButtonView;
class DamageAndDefenseBreakdownPopover;
class DefensePointsView;
class PvpLoadoutSpecialBulletsInventoryView;
class WeaponDamageView;
class PvpLoadoutView;
class ViewPresetSwitcherGroup;
struct LeagueProgress;
struct PlayerLeague;

/// The hub's tabs, in the order of their buttons.
KARVEX_ENUM(PvpViewOption, ArenaStatus, Gears, WeeklyCompetition, ArenaChallenge);

/// The PvP hub's window: its tabs' buttons, its loading text, the container of the tabs' views, and the battle area
/// (energy, and the faces of Battle). A window rather than a plain component view: it is one of the PvP screen's
/// windows, which the menus' window manager shows and takes off with the others as the screen changes.
class PvpHubView : public ui::WindowView {
public:
    static constexpr std::string_view TemplateName = "PvpView";

    Signal<> BackClicked;

    void Describe(Fields& fields) override;

    void SetEnergy(int energy, int maxEnergy);
    /// The hub's loading text, which its tabs share.
    LoadingWindowView& GetLoadingWindowView() const { return *_loadingWindowView; }
    /// The bottom bar with the tabs' buttons and the battle area, which slides in once the hub is ready.
    RectTransform& GetBottomButtonsBar() const { return *_bottomButtonsBar; }
    // The faces of the battle area, one shown at a time.
    BundleDownloadBattleButtonView& GetBundleDownloadView() const { return *_bundleDownloadBattleButtonView; }
    BattleButtonView& GetBattleButtonView() const { return *_battleButtonView; }
    ArenaChallengeCommonBattleButtonView& GetArenaChallengeCommonBattleButtonView() const {
        return *_arenaChallengeCommonBattleButtonView;
    }
    ArenaChallengeStartFreeButtonView& GetArenaChallengeStartFreeButtonView() const {
        return *_arenaChallengeStartFreeButtonView;
    }
    ArenaChallengeStartWithCostButtonView& GetArenaChallengeStartWithCostButtonView() const {
        return *_arenaChallengeStartWithCostButtonView;
    }
    /// The loadout panel beside the hub: the one with special-bullet slots, or the plain one.
    /// Preset B leaves the loadout panel the left of the hub; preset A gives the hub the whole width.
    void AdjustLayoutIfPvpLoadoutIsEnabled(bool isPvpLoadoutEnabled);

private:
    void OnUpdate() override;
    void OnBack() { BackClicked(); }

    Ref<LoadingWindowView> _loadingWindowView;
    Ref<RectTransform> _bottomButtonsBar;
    Ref<Label> _energy;
    Ref<BundleDownloadBattleButtonView> _bundleDownloadBattleButtonView;
    Ref<BattleButtonView> _battleButtonView;
    Ref<ArenaChallengeCommonBattleButtonView> _arenaChallengeCommonBattleButtonView;
    Ref<ArenaChallengeStartFreeButtonView> _arenaChallengeStartFreeButtonView;
    Ref<ArenaChallengeStartWithCostButtonView> _arenaChallengeStartWithCostButtonView;
    /// The glows over three of the buttons; the hub leaves them as the scene sets them.
    Ref<hub::ButtonHighlightView> _gearButtonHighlightView;
    Ref<hub::ButtonHighlightView> _weeklyCompetitionButtonHighlightView;
    Ref<hub::ButtonHighlightView> _arenaChallengeButtonHighlightView;
    Ref<SceneObject> _tabContainer;
    Ref<ViewPresetSwitcherGroup> _pvpLoadoutViewPresetSwitcher;
};

/// "Gold III" from the league texts; Master and GrandMaster have no division.
std::string LeagueAndDivisionName(int ladder);

}  // namespace karvex::pvp
