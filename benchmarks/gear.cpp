/*
 * Measures two costs of the gear system: storing a large batch of power scores and rebuilding a
 * screen full of item cards. Each benchmark holds a session object whose constructor brings the
 * game to the needed state, so none of that set-up is timed. The first session only creates an
 * offline app, while the second boots the game, pads the catalogue and walks through the menus to
 * the head slot.
 */
#include <benchmark/benchmark.h>

#include <string>

#include "engine/content/asset_store.h"
#include "engine/content/resources.h"
#include "engine/widgets/widget_system.h"
#include "game/app/app.h"
#include "game/gear/gear_data.h"
#include "game/gear/gear_manager.h"
#include "game/gear/powerscore/power_score_dictionary.h"
#include "game/gear/store/gear_store_equip.h"
#include "game/store/store.h"
#include "once.h"
#include "support/game/menus_test.h"

namespace karvex {
namespace {

/// A whole answer of the server's power scores stored as it arrives: 300 weapons and 500 gear items, each score
/// announced and the preferences written once for the answer. `announcements` counts them.
class OfflineApp : public GameTest {
public:
    // The session is used as a plain object and not run as a test, so set-up belongs in the
    // constructor. TestBody is overridden only because the test base class requires it.
    OfflineApp() { CreateApp({.offline = true}); }
    void TestBody() override {}
};

void StoreAWholeAnswerOf300WeaponsAnd500Gear(benchmark::State& state) {
    // Declared before the dictionaries, so the app exists when they are made and is destroyed
    // after them.
    OfflineApp session;
    gear::PowerScoreDictionary weapons("PowerScoresWeaponsBench");
    gear::PowerScoreDictionary gears("PowerScoresGearsBench");
    gear::PowerScoreDictionary::Entries weaponScores;
    gear::PowerScoreDictionary::Entries gearScores;
    for (int i = 0; i < 300; ++i) weaponScores.emplace_back("weapon" + std::to_string(i), 1000 + i);
    for (int i = 0; i < 500; ++i) gearScores.emplace_back("gear" + std::to_string(i), 200 + i);
    int announcements = 0;
    weapons.PowerScoreUpdated.Subscribe([&] { ++announcements; });
    gears.PowerScoreUpdated.Subscribe([&] { ++announcements; });
    std::int64_t answers = 0;
    for (auto _ : state) {
        // Each answer brings new scores, as an upgrade does.
        for (auto& [id, score] : weaponScores) ++score;
        // Raising the scores is part of the timed work. After the first pass weapon0 holds 1001
        // and gear0 holds 201, so no answer repeats the values of the one before.
        for (auto& [id, score] : gearScores) ++score;
        weapons.SetMany(weaponScores);
        gears.SetMany(gearScores);
        ++answers;
    }
    // One counter serves both dictionaries, so one announcement for each score comes to 800 per
    // answer.
    state.counters["announcements_per_answer"] = static_cast<double>(announcements) / static_cast<double>(answers);
}
BENCHMARK(StoreAWholeAnswerOf300WeaponsAnd500Gear)->Unit(benchmark::kMillisecond)->Apply(bench::ForTwoSeconds);

/// The gear store's equip screen for the head, with 60 items of the head in the catalogue: all its cards made again,
/// filled and laid out, as when the screen opens on the slot.
class EquipScreenOf60Cards : public menus::MenusTest {
public:
    EquipScreenOf60Cards() {
        Boot({.primaryMissions = 5, .specOpsMissions = 3});
        menus::SkipMenuTutorials();
        gear::GearManager& gear = App::GearManager();
        gear.SetCurrentTutorialStep(gear::GearTutorialSteps::finished);
        // The list is handed out as const; the cast lets the copies be added to the manager's own
        // list, so this must happen before the screen is opened.
        auto& list = const_cast<gear::GearManager::GearList&>(gear.AllGearList());
        Ref<gear::GearData> model;
        int shown = 0;
        for (const Ref<gear::GearData>& item : list) {
            // Counts the head items the store shows and keeps the last as the model to copy. At
            // least one must exist, since the model is dereferenced when copies are made.
            if (item->Slot() != gear::GearSlot::HeadTop || item->HideInStore()) continue;
            model = item;
            ++shown;
        }
        // Fills up to 60: with 20 items found, i runs from 20 to 59 and makes 40 copies. The index
        // in the id keeps them distinct, and with 60 or more found nothing is added.
        for (int i = shown; i < 60; ++i) {
            auto& copy = static_cast<gear::GearData&>(AssetStore::Get().Clone(*model));
            copy.SetUniqueId(model->UniqueId() + "bench" + std::to_string(i));
            App::Store().Register(copy);
            list.push_back(&copy);
        }
        GotoMenus(menus::MenusScreen::Home);
        Game().Wait("Buttons/Gear", 30);
        Game().Tap("Buttons/Gear");
        Game().Wait("GearStoreMain/Side/Slots/Content/HeadTop", 30);
        Game().Seconds(1);
        Game().Tap("GearStoreMain/Side/Slots/Content/HeadTop");
        Game().Wait("GearStoreEquipScreen/Cards", 10);
        Game().Seconds(1);
    }
    void TestBody() override {}
    using GameTest::Game;
};

void BuildTheEquipScreenWith60Cards(benchmark::State& state) {
    EquipScreenOf60Cards session;
    const Ref<gear::GearStoreEquipScreen> screen = FindObjectOfType<gear::GearStoreEquipScreen>(true);
    state.counters["cards"] = static_cast<double>(screen->Cards().size());
    for (auto _ : state) {
        // Removing the old cards is left out of the timing. They are destroyed at once, so they
        // are gone before InitUi runs.
        state.PauseTiming();
        for (const Ref<gear::GearItemUi>& card : screen->Cards()) DestroyImmediate(card->GetSceneObject());
        state.ResumeTiming();
        screen->InitUi(gear::GearSlot::HeadTop, {}, {});
        // Brings the widgets up to date inside the timed part, without running a whole frame.
        WidgetSystem::UpdateNow();
    }
    state.counters["cards"] = static_cast<double>(screen->Cards().size());
}
BENCHMARK(BuildTheEquipScreenWith60Cards)->Unit(benchmark::kMillisecond)->Apply(bench::ForTwoSeconds);

}  // namespace
}  // namespace karvex
