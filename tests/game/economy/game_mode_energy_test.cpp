/*
 * Ties the game mode to what depends on it: the holder that keeps energy for a mode, the record of
 * the mode last left, the sprite of the energy icon and the actions of a GameModeAdaptor. The
 * current mode and level are reached through App, which the tests use as shared state, so each
 * test opens the game first and those that set the mode end on Default. The icon test varies only
 * the type of the current level.
 */
#include "game/economy/energy/game_mode_energy.h"

#include <utility>
#include <vector>

#include "economy_fixture.h"
#include "engine/scene/scene_object.h"
#include "engine/widgets/image.h"
#include "game/app/app.h"
#include "game/campaign/model/level_data.h"
#include "game/campaign/model/region_data.h"
#include "game/challenges/tournament/tournament_manager.h"
#include "game/profile/profile.h"
#include "game/profile/region_list.h"
#include "game/pvp/multiplayer_manager.h"

namespace karvex::economy {
namespace {

using GameModeEnergy = EconomyTest;

TEST_F(GameModeEnergy, EachModeFindsItsOwnHolder) {
    Open();
    EXPECT_EQ(EnergyHolderGetter::GetHolderForGameMode(GameMode::Default),
              static_cast<profile::IEnergyHolder*>(&App::User()));
    EXPECT_EQ(EnergyHolderGetter::GetHolderForGameMode(GameMode::PVP),
              static_cast<profile::IEnergyHolder*>(&App::PvpManager()));
    EXPECT_EQ(EnergyHolderGetter::GetHolderForGameMode(GameMode::ZivazAru),
              static_cast<profile::IEnergyHolder*>(&App::TournamentManager()));
    EXPECT_EQ(EnergyHolderGetter::GetHolderForGameMode(GameMode::Undefined), nullptr);
}

TEST_F(GameModeEnergy, AMapBuiltBeforeARestartGivesTheNewRunsHolders) {
    Open();
    // Fills the map while the first run's holders exist. Without this call the map might first be
    // built after the restart, and the comparisons below would pass without a stale map ever
    // having been there.
    EnergyHolderGetter::InitializeHoldersPerMode();
    bool rebuilt = false;
    App::OnAppLateAwake().Subscribe([&rebuilt] { rebuilt = true; });
    App::Restart();
    // IsInitialized alone does not say which run it speaks of, so the flag set by the late-awake
    // event is awaited as well.
    ASSERT_TRUE(Game().RunUntil([&rebuilt] { return rebuilt && App::IsInitialized(); }));
    EXPECT_EQ(EnergyHolderGetter::GetHolderForGameMode(GameMode::Default),
              static_cast<profile::IEnergyHolder*>(&App::User()));
    EXPECT_EQ(EnergyHolderGetter::GetHolderForGameMode(GameMode::PVP),
              static_cast<profile::IEnergyHolder*>(&App::PvpManager()));
}

TEST_F(GameModeEnergy, TheModeLeftIsKeptOnlyWhenAChangeIsHeard) {
    Open();
    App::SetCurrentGameMode(GameMode::Default);
    const GameMode before = App::LastGameMode();
    std::vector<std::pair<GameMode, GameMode>> heard;
    const auto listening = App::OnGameModeChanged().Subscribe(
        [&heard](GameMode previous, GameMode next) { heard.emplace_back(previous, next); });
    App::SetCurrentGameMode(GameMode::Default);
    EXPECT_TRUE(heard.empty()) << "the same mode again is no change";
    EXPECT_EQ(App::LastGameMode(), before);
    App::SetCurrentGameMode(GameMode::PVP);
    App::SetCurrentGameMode(GameMode::ZivazAru);
    EXPECT_EQ(App::LastGameMode(), GameMode::PVP);
    EXPECT_EQ(heard, (std::vector<std::pair<GameMode, GameMode>>{{GameMode::Default, GameMode::PVP},
                                                                 {GameMode::PVP, GameMode::ZivazAru}}));
    // Done before the mode is put back: the lambda writes to a local vector and must not be left
    // listening once the test returns.
    App::OnGameModeChanged().Unsubscribe(listening);
    App::SetCurrentGameMode(GameMode::Default);
}

TEST_F(GameModeEnergy, RetryIconsFollowTheLevelAndAdaptorsRunOnlyTheirModesActions) {
    Open();
    SceneObject& root = SceneObject::Create("Root");
    {
        using Type = campaign::LevelType;
        struct Case {
            Type type;
            const char* sprite;
        };
        campaign::LevelData& level = App::User().Regions()[0].NormalLevels()[0];
        const Type played = level.LevelType();
        App::SetCurrentLevel(Ref(&level));
        SceneObject& icon = SceneObject::Create("Energy", root.GetTransform());
        icon.SetActive(false);
        const Image& image = icon.AddComponent<Image>();
        icon.AddComponent<EnergyIconAdapter>();
        for (const Case& c : {Case{Type::Arena, "pvpEnergy"}, Case{Type::Pvp, "pvpEnergy"},
                              Case{Type::WorldTour, "zaruEnergy"}, Case{Type::Normal, "EnergyIcon"}}) {
            level.SetLevelType(c.type);
            // Each activation has to choose the sprite anew, since the level's type changes while
            // the icon is off. Normal comes last, so a sprite left over from the cases before it
            // would be noticed.
            icon.SetActive(true);
            EXPECT_EQ(image.GetSprite(), Sprite(c.sprite)) << c.sprite;
            icon.SetActive(false);
        }
        // The level belongs to the user's own regions, so its type is put back and it stops being
        // the current one.
        level.SetLevelType(played);
        App::SetCurrentLevel(nullptr);
    }

    SceneObject& pvp = SceneObject::Create("PvpOnly", root.GetTransform());
    SceneObject& campaign = SceneObject::Create("CampaignOnly", root.GetTransform());
    pvp.SetActive(false);
    campaign.SetActive(false);
    App::SetCurrentGameMode(GameMode::PVP);
    SceneObject& holder = SceneObject::Create("Adaptor", root.GetTransform());
    // Kept inactive until both actions are set, so that the adaptor has them when it is switched
    // on.
    holder.SetActive(false);
    GameModeAdaptor& adaptor = holder.AddComponent<GameModeAdaptor>();
    ASSERT_TRUE(adaptor.SetField("PVP", JsonValue::Parse(R"j("PvpOnly.SetActive(true)")j")));
    ASSERT_TRUE(adaptor.SetField("Default", JsonValue::Parse(R"j("CampaignOnly.SetActive(true)")j")));
    holder.SetActive(true);
    Game().Frames(1);
    EXPECT_TRUE(pvp.ActiveSelf());
    EXPECT_FALSE(campaign.ActiveSelf());
    App::SetCurrentGameMode(GameMode::Default);
}

}  // namespace
}  // namespace karvex::economy
