#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

#include <fmt/format.h>

#include "engine/math/geometry.h"
#include "engine/scene/scene_object.h"
#include "engine/widgets/rect_transform.h"
#include "game/app/app.h"
#include "game/offers/battle_tokens_interactor.h"
#include "support/game/game_test.h"

namespace karvex::pvp {
namespace {

constexpr Progress ArenaOpen{.primaryMissions = 5, .specOpsMissions = 3};

class HubTopBar : public GameTest {
protected:
    /// Whether the named part of the top bar is on.
    bool Shows(std::string_view part) {
        const Ref<SceneObject> object = Game().Find(fmt::format("TopBarView/{}", part));
        return object && object->ActiveInHierarchy();
    }
    Rect RectOf(std::string_view part) {
        return Game().Find(fmt::format("TopBarView/{}", part))->GetComponent<RectTransform>()->ScreenRect();
    }
    void Shot(const std::string& name) {
        if (const char* folder = std::getenv("KARVEX_SHOTS"))
            Game().Screenshot(std::string(folder) + "/" + name + ".png");
    }
};

/// On the hub the bar deals in battle tokens: a screen of 1.6 or wider has a place of its own for them beside the
/// coins, a narrower one gives them the coins' place and offers the coins in the list behind the arrow. Whatever the
/// screen, every counter that shows lies wholly on it and clear of the buttons and counters beside it.
TEST_F(HubTopBar, EveryCounterLiesOnTheScreenClearOfItsNeighbours) {
    const struct {
        int width;
        int height;
        bool coins;
    } screens[] = {{1024, 768, false}, {1280, 720, true}, {2400, 1080, true}};
    for (const auto& screen : screens) {
        const std::string name = fmt::format("{}x{}", screen.width, screen.height);
        Boot(ArenaOpen, {.width = screen.width, .height = screen.height});
        ASSERT_TRUE(App::BattleTokensInteractor().ShouldShow()) << name;
        GotoMenusOnTheHub();
        Game().ExpectShown("PvpArenaStatusView/Status/LeagueBar", 30);
        Game().Seconds(2);
        Shot("hub top bar " + name);

        EXPECT_EQ(Shows("Right/Currencies/Soft"), screen.coins) << name;
        ASSERT_TRUE(Shows("Right/Currencies/Pvp")) << name;
        ASSERT_TRUE(Shows("Right/Currencies/Hard")) << name;
        // Where the coins have no counter, the arrow that lists them does show.
        if (!screen.coins) ASSERT_TRUE(Shows("Right/Currencies/Arrow")) << name;

        std::vector<std::string_view> counters;
        for (const std::string_view part :
             {"Right/Currencies/Pvp", "Right/Currencies/Soft", "Right/Currencies/Hard", "Right/Currencies/Arrow"}) {
            if (Shows(part)) counters.push_back(part);
        }
        std::vector<std::string_view> neighbours = counters;
        for (const std::string_view part : {"Right/Energy", "Right/More", "Right/Chat", "Right/Options", "Left/Profile",
                                            "Left/Back", "Left/Home", "Left/Hamburger", "Left/Mods"}) {
            if (Shows(part)) neighbours.push_back(part);
        }
        for (const std::string_view counter : counters) {
            const Rect rect = RectOf(counter);
            EXPECT_GT(rect.width, 0) << name << " " << counter;
            EXPECT_GE(rect.Left(), -1) << name << " " << counter;
            EXPECT_LE(rect.Right(), static_cast<float>(screen.width) + 1) << name << " " << counter;
            EXPECT_GE(rect.Bottom(), -1) << name << " " << counter;
            EXPECT_LE(rect.Top(), static_cast<float>(screen.height) + 1) << name << " " << counter;
            for (const std::string_view other : neighbours) {
                if (other == counter) continue;
                EXPECT_FALSE(rect.Overlaps(RectOf(other))) << name << " " << counter << " overlaps " << other;
            }
        }
    }
}

}  // namespace
}  // namespace karvex::pvp
