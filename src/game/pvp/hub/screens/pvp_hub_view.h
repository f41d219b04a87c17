#pragma once

#include <string>

#include "base/signal.h"
#include "framework/ui/windows/window_view.h"

namespace karvex {
class Button;
class Label;
class ProgressBar;
}  // namespace karvex

namespace karvex::pvp {

struct LeagueProgress;
struct RankedPlayer;

/// The PvP hub's window: its loading text, the arena status (league, trophies and the bar to the next league step)
/// and the battle area (energy and Battle).
class PvpHubView : public ui::WindowView {
public:
    Signal<> BattleClicked;
    Signal<> BackClicked;
    Signal<> ArsenalClicked;

    void Describe(Fields& fields) override;

    void ShowLoading();
    /// The arena status tab from the fetched data; `ranked` may be null.
    void ShowArenaStatus(const LeagueProgress& progress, const RankedPlayer* ranked);
    void SetEnergy(int energy, int maxEnergy);
    /// Empty hides it.
    void SetMessage(const std::string& text);
    void SetBattleInteractable(bool interactable);

private:
    void OnUpdate() override;
    void OnBattle() { BattleClicked(); }
    void OnBack() { BackClicked(); }
    void OnArsenal() { ArsenalClicked(); }

    Ref<Label> _loading;
    Ref<SceneObject> _status;
    Ref<Label> _league;
    Ref<Label> _trophies;
    Ref<ProgressBar> _bar;
    Ref<Label> _barFrom;
    Ref<Label> _barTo;
    Ref<Label> _record;
    Ref<Label> _energy;
    Ref<Label> _message;
    Ref<Button> _battle;
};

/// "Gold III" from the league texts; Master and GrandMaster have no division.
std::string LeagueAndDivisionName(int ladder);

}  // namespace karvex::pvp
