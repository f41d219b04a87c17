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
