#include "game/clans/windows/player_profile_resolver.h"

#include "engine/widgets/controls/button.h"
#include "framework/ui/screens/screen_view_presenter.h"
#include "game/clans/windows/clan_screen.h"

namespace karvex::clans {

KARVEX_COMPONENT(PlayerProfileResolver);

void PlayerProfileResolver::Describe(Fields& fields) {
    Component::Describe(fields);
    fields("_clanPvpRankJoinSquadButton", _clanPvpRankJoinSquadButton);
    fields("_clanTournamentRankJoinSquadButton", _clanTournamentRankJoinSquadButton);
    fields.Method("ShowClanSearchWindow", &PlayerProfileResolver::ShowClanSearchWindow);
}

// It sits on the older arena's window, which the window factory makes on first use, long after the menus' resolver
// has told the scene's objects of the shell: so it wires its buttons itself and finds the shell's presenter when one
// is pressed.
void PlayerProfileResolver::OnCreate() {
    for (const Ref<Button>& button : {_clanPvpRankJoinSquadButton, _clanTournamentRankJoinSquadButton}) {
        if (button) button->Clicked.Subscribe(this, [this] { ShowClanSearchWindow(); });
    }
}

void PlayerProfileResolver::ShowClanSearchWindow() {
    const Ref<ui::ScreenViewPresenter> presenter = FindObjectOfType<ui::ScreenViewPresenter>();
    if (!presenter) return;
    if (auto screen = presenter->PresentScreenViewController<ClanScreenViewController>(menus::MenusScreen::ClanScreen))
        screen->InitializeWithoutSquad(ClanTabs::FindSquad);
}

}  // namespace karvex::clans
