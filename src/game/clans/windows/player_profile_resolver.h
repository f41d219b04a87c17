#pragma once

#include "engine/scene/component.h"

namespace karvex {
class Button;
}

namespace karvex::clans {

/// Leads the join-squad buttons of the squad rankings to the clan screen's Find Squad tab.
class PlayerProfileResolver : public Component {
public:
    void Describe(Fields& fields) override;

    /// Over the screen that is up, without replacing it.
    void ShowClanSearchWindow();

protected:
    void OnCreate() override;

private:
    /// The older arena's window has only the PvP ranking's button, so each is wired only when it is set.
    Ref<Button> _clanPvpRankJoinSquadButton;
    Ref<Button> _clanTournamentRankJoinSquadButton;
};

}  // namespace karvex::clans
