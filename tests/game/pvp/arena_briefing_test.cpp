/*
 * Drives the arena briefing's opponent list without a match. The fixture builds the window
 * offline, the test raises player updates on a hub it owns, and a presenter turns them into list
 * lines. The names are then read back from the labels on screen, so the check covers the whole
 * path from event to text.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/scene/scene_object.h"
#include "engine/text/markup.h"
#include "engine/widgets/label.h"
#include "framework/ui/popups/popup_factory.h"
#include "framework/ui/screens/screen_view_presenter.h"
#include "framework/ui/windows/window_factory.h"
#include "game/menus/popups/dialog_popup.h"
#include "game/pvp/arena/arena_player.h"
#include "game/pvp/leagues/briefing/arena_briefing.h"
#include "game/pvp/leagues/data/league_providers.h"
#include "support/game/game_test.h"

namespace karvex::pvp {
namespace {

/// The briefing's window over a bare interface, told of the match's players as its event hub would be.
class ArenaBriefingList : public GameTest {
protected:
    void SetUp() override {
        CreateApp({.offline = true});
        const Ref<SceneObject> root = Game().Show("ui/UiRoot");
        _presenter = root->GetComponent<ui::ScreenViewPresenter>();
        _canvas = _presenter->WindowFactory().Get<ArenaBriefingContainerCanvas>();
        _canvas->Show();
        Game().Frames(2);
    }

    std::vector<std::string> ListedNames() const {
        std::vector<std::string> names;
        for (const Ref<ArenaBriefingOpponentListItemView>& line :
             _canvas->GetComponentsInChildren<ArenaBriefingOpponentListItemView>()) {
            // A tag the label would act on is removed here, so a name that comes back with its
            // tags shows that they were put on screen as plain text.
            names.push_back(StripMarkup(line->GetTransform().Find("Name")->GetComponent<Label>()->Text()));
        }
        return names;
    }

    Ref<ui::ScreenViewPresenter> _presenter;
    Ref<ArenaBriefingContainerCanvas> _canvas;
};

TEST_F(ArenaBriefingList, ListsEachPlayerOnceWithHisNameAsHeWroteItTagsAndAll) {
    ArenaBriefingEventHub hub(nullptr);
    const PatentTextureProvider patents;
    ArenaBriefingPresenter briefing(_canvas->ArenaBriefingView(), hub,
                                    *_presenter->PopupFactory().Get<menus::DialogPopup>(), patents);
    hub.TriggerOpponentsInfoChanged({{"p1", "[ff0000]Red[-] Fox", "FR", 1}, {"p2", "<b>Ann</b>", "", 2}});
    // The same players told again, with one more: only the newcomer is added.
    hub.TriggerOpponentsInfoChanged(
        {{"p1", "[ff0000]Red[-] Fox", "FR", 1}, {"p2", "<b>Ann</b>", "", 2}, {"p3", "Plain Joe", "DE", 3}});
    Game().Frames(2);
    // Five entries were sent for three ids, so adding p1 and p2 again would give five lines. The
    // vector comparison also fixes the order: first told, first listed.
    EXPECT_EQ(ListedNames(), (std::vector<std::string>{"[ff0000]Red[-] Fox", "<b>Ann</b>", "Plain Joe"}));
    // Disposed while the hub, the patents and the canvas it was given still exist.
    briefing.Dispose();
}

}  // namespace
}  // namespace karvex::pvp
