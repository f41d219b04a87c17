#include <benchmark/benchmark.h>

#include "engine/widgets/widget_system.h"
#include "game/app/app.h"
#include "game/menus/shell/menus_ui_control.h"
#include "game/metagame/core/metagame_interfaces.h"
#include "game/store/packstore/screens/pack_store_screens.h"
#include "support/game/menus_test.h"

namespace karvex {
namespace {

/// A connected veteran in the tabbed pack store, every panel filled: the daily deals, the packs and the currencies.
class Store : public menus::MenusTest {
public:
    Store() {
        Boot(Veteran);
        menus::SkipMenuTutorials();
        GotoMenus(menus::MenusScreen::Home);
        Game().RunUntil([] { return App::MetagameStatus().IsConnected(); });
        Game().Seconds(1);
        store::PresentPackStore(Shell().ViewPresenter(), store::Category::DailyDeals);
        Game().Seconds(2);
    }
    void TestBody() override {}

    store::PackStoreWithTabsViewController& Screen() {
        return dynamic_cast<store::PackStoreWithTabsViewController&>(
            *Shell().ViewPresenter().GetCurrentScreenViewController());
    }

    using GameTest::Game;
};

/// What a purchase costs the frame it ends in: every panel, card, tab and section torn down, built again, laid out.
void RebuildTheTabbedStore(benchmark::State& state) {
    Store session;
    for (auto _ : state) {
        session.Screen().RefreshStore();
        WidgetSystem::UpdateNow();
    }
}
BENCHMARK(RebuildTheTabbedStore)->Unit(benchmark::kMillisecond)->MinTime(2.0);

/// A frame of the open store, with its countdowns and its tab that follows the scroll.
void AFrameOfTheOpenStore(benchmark::State& state) {
    Store session;
    for (auto _ : state) session.Game().Frames(1);
}
BENCHMARK(AFrameOfTheOpenStore)->Unit(benchmark::kMillisecond)->MinTime(2.0);

}  // namespace
}  // namespace karvex
