#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>

#include "allocations/allocation_counter.h"
#include "backend/backend.h"
#include "backend/world.h"
#include "framework/remoteconfig/remote_config.h"
#include "game/store/legacy/packs_store.h"
#include "game/store/packstore/pack_store_config.h"
#include "game/store/packstore/panel.h"
#include "game/store/packstore/views/card_views.h"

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
    using MenusTest::Shell;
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

/// A frame of the open store, with its countdowns and its tab that follows the scroll, and what it allocates.
void AFrameOfTheOpenStore(benchmark::State& state) {
    Store session;
    session.Game().Seconds(1);
    bench::CountAllocations(state, [&] { session.Game().Frames(1); });
    if (std::getenv("KARVEX_TRACE_ALLOCATIONS")) {
        // Where a warm frame's allocations come from: three frames' call stacks, for a symbolizer.
        bench::TraceAllocations(true);
        session.Game().Frames(3);
        bench::TraceAllocations(false);
        bench::PrintAllocationTraces(stderr);
    }
    int cards = 0;
    for (const Ref<store::CardView>& card : FindObjectsOfType<store::CardView>()) {
        cards += card->GetSceneObject().ActiveInHierarchy() ? 1 : 0;
    }
    state.counters["cards"] = cards;
}
BENCHMARK(AFrameOfTheOpenStore)->Unit(benchmark::kMillisecond)->MinTime(2.0);

/// Opening the tabbed store from the home screen: the frames until every panel is built and laid out, and their time.
void OpenTheTabbedStore(benchmark::State& state) {
    Store session;
    int frames = 0;
    double longest = 0;
    for (auto _ : state) {
        state.PauseTiming();
        session.Shell().ViewPresenter().PresentScreenViewController(menus::MenusScreen::Home);
        session.Game().Seconds(1);
        state.ResumeTiming();
        store::PresentPackStore(session.Shell().ViewPresenter(), store::Category::DailyDeals);
        // The store builds its panels when its window has shown; the frames up to then are the opening's.
        int count = 0;
        while (count < 600) {
            const auto start = std::chrono::steady_clock::now();
            session.Game().Frames(1);
            longest = std::max(
                longest, std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count());
            ++count;
            auto* screen = dynamic_cast<store::PackStoreWithTabsViewController*>(
                session.Shell().ViewPresenter().GetCurrentScreenViewController().get());
            if (screen && screen->IsInitialized()) break;
        }
        frames += count;
    }
    state.counters["frames_to_built"] = benchmark::Counter(frames, benchmark::Counter::kAvgIterations);
    state.counters["longest_frame_ms"] = longest;
}
BENCHMARK(OpenTheTabbedStore)->Unit(benchmark::kMillisecond)->Iterations(10);

/// The older packs store's open diamonds window, a frame of it, and what the frame allocates.
class OlderStore : public Store {
public:
    OlderStore() {
        Game().Server().WithWorld([](backend::World& world) {
            world.clientConfig.Set("PackStore", JsonValue::Object({{"Enabled", false}}));
        });
        remoteconfig::RemoteConfig::ForceUpdate();
        Game().RunUntil([] { return !store::PackStoreConfig::Get().Enabled; });
        Shell().ViewPresenter().PresentScreenViewController(menus::MenusScreen::Home);
        Game().Seconds(1);
        store::PresentPackStore(Shell().ViewPresenter(), store::Category::HardCurrency);
        Game().Seconds(2);
    }
};

/// The home screen's own frame, to set the stores' frames against.
void AFrameOfTheHomeScreen(benchmark::State& state) {
    Store session;
    session.Shell().ViewPresenter().PresentScreenViewController(menus::MenusScreen::Home);
    session.Game().Seconds(2);
    bench::CountAllocations(state, [&] { session.Game().Frames(1); });
}
BENCHMARK(AFrameOfTheHomeScreen)->Unit(benchmark::kMillisecond)->MinTime(2.0);

void AFrameOfTheOlderStore(benchmark::State& state) {
    OlderStore session;
    bench::CountAllocations(state, [&] { session.Game().Frames(1); });
}
BENCHMARK(AFrameOfTheOlderStore)->Unit(benchmark::kMillisecond)->MinTime(2.0);

}  // namespace
}  // namespace karvex
