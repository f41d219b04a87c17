#pragma once

#include <initializer_list>
#include <set>

#include "base/enum.h"
#include "base/signal.h"
#include "engine/scene/component.h"
#include "game/level/hud/hint_display.h"

namespace karvex::menus {

/// What a tutorial can point at.
KARVEX_ENUM(Hint, Play, GoMissions, GoArsenal, GoUpgrades, Gear, MoreCurrencies, BuyWeapon, SelectUpgrade, BuyUpgrade,
            StartMission, NormalMissions, SpecialMissions, RepetitionMissions, DailyMissions, BackButton, EnergyView,
            DezivesNest);

/// Which hints are up. Tutorials ask here, so it does not matter whether the view that carries one exists yet.
class MenuHints {
public:
    static MenuHints& Get();

    Signal<> Changed;

    bool IsShown(Hint hint) const { return _shown.contains(hint); }
    void Show(Hint hint, bool shown = true);
    void Dismiss(Hint hint) { Show(hint, false); }
    void DismissAll();
    /// Every hint but those `kept`.
    void DismissAllBut(std::initializer_list<Hint> kept);

private:
    std::set<Hint> _shown;
};

/// Shows its marker while its hint is up. Its own object stays active. Showing or dismissing it holds its hint up or
/// down, so a tutorial that holds it as its anchor reaches every view that carries the same hint.
class MenuHint : public level::HintDisplay {
public:
    void Describe(Fields& fields) override;

    void SetId(Hint id);
    void ShowHint() override { MenuHints::Get().Show(_id); }
    void DismissHint() override { MenuHints::Get().Dismiss(_id); }

private:
    void OnEnable() override;
    void OnDisable() override;
    void Refresh();

    Hint _id = Hint::Play;
    Ref<SceneObject> _marker;
};

}  // namespace karvex::menus
