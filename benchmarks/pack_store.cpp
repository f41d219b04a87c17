#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <utility>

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
    // The cards whose data is unchanged are taken back rather than made again.
    state.counters["cards_taken_back"] = session.Screen().ReusedCards();
}
BENCHMARK(RebuildTheTabbedStore)->Unit(benchmark::kMillisecond)->MinTime(2.0);

/// A frame of the open store, with its countdowns and its timers, and what it allocates: the game's own frame apart
/// from the embedded stand-in's step, which runs between frames on the same thread and which a device does not have.
void AFrameOfTheOpenStore(benchmark::State& state) {
    Store session;
    session.Game().Seconds(1);
    std::size_t inGameFrames = 0;
    std::size_t frameStart = 0;
    session.Game().aroundGameFrame = [&](bool begins) {
        if (begins) {
            frameStart = bench::AllocationCount();
        } else {
            inGameFrames += bench::AllocationCount() - frameStart;
        }
    };
    // Ten seconds of warm frames first, so that every once-a-second timer has run in them.
    const bool trace = std::getenv("KARVEX_TRACE_ALLOCATIONS") != nullptr;
    const int layoutsBefore = WidgetSystem::Statistics().layouts;
    if (trace) {
        // Where they come from: the call stacks of the game's own frames, for a symbolizer.
        session.Game().aroundGameFrame = [&](bool begins) {
            if (begins) frameStart = bench::AllocationCount();
            bench::TraceAllocations(begins);
            if (!begins) inGameFrames += bench::AllocationCount() - frameStart;
        };
    }
    session.Game().Seconds(10);
    const std::size_t warm = std::exchange(inGameFrames, 0);
    state.counters["layouts_in_600_warm_frames"] = WidgetSystem::Statistics().layouts - layoutsBefore;
    if (trace) {
        bench::PrintAllocationTraces(stderr);
        session.Game().aroundGameFrame = [&](bool begins) {
            if (begins) {
                frameStart = bench::AllocationCount();
            } else {
                inGameFrames += bench::AllocationCount() - frameStart;
            }
        };
    }
    bench::CountAllocations(state, [&] { session.Game().Frames(1); });
    state.counters["allocations_with_stand_in"] = state.counters["allocations"];
    state.counters["allocations"] = {static_cast<double>(inGameFrames), benchmark::Counter::kAvgIterations};
    state.counters["allocations_in_600_warm_frames"] = static_cast<double>(warm);
    session.Game().aroundGameFrame = {};
    int cards = 0;
    for (const Ref<store::CardView>& card : FindObjectsOfType<store::CardView>()) {
        cards += card->GetSceneObject().ActiveInHierarchy() ? 1 : 0;
    }
    state.counters["cards_shown"] = cards;
    if (warm > 0 && !trace) state.SkipWithError("a warm frame of the open store allocated");
}
BENCHMARK(AFrameOfTheOpenStore)->Unit(benchmark::kMillisecond)->MinTime(2.0);

/// Opening the tabbed store from the home screen: the frames of the window's entrance until the store is built, then
/// the frames that lay its widgets out until they settle, and the longest of those.
void OpenTheTabbedStore(benchmark::State& state) {
    Store session;
    int frames = 0;
    int layoutFrames = 0;
    double longest = 0;
    double longestEntrance = 0;
    for (auto _ : state) {
        state.PauseTiming();
        session.Shell().ViewPresenter().PresentScreenViewController(menus::MenusScreen::Home);
        session.Game().Seconds(1);
        state.ResumeTiming();
        store::PresentPackStore(session.Shell().ViewPresenter(), store::Category::DailyDeals);
        const auto timedFrame = [&] {
            const auto start = std::chrono::steady_clock::now();
            session.Game().Frames(1);
            return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
        };
        const auto built = [&] {
            auto* screen = dynamic_cast<store::PackStoreWithTabsViewController*>(
                session.Shell().ViewPresenter().GetCurrentScreenViewController().get());
            return screen && screen->IsInitialized();
        };
        // The store builds its panels when its window has shown; the frames up to then are the entrance's.
        int count = 0;
        double taken = 0;
        while (count < 600 && !built()) {
            taken = timedFrame();
            if (!built()) longestEntrance = std::max(longestEntrance, taken);
            ++count;
        }
        frames += count - 1;
        // The frame that built it and laid it out, then each further frame in which its widgets were laid out again.
        ++layoutFrames;
        longest = std::max(longest, taken);
        for (int settle = 0; settle < 60; ++settle) {
            const int before = WidgetSystem::Statistics().layouts;
            taken = timedFrame();
            if (WidgetSystem::Statistics().layouts == before) break;
            ++layoutFrames;
            longest = std::max(longest, taken);
        }
    }
    state.counters["entrance_frames"] = benchmark::Counter(frames, benchmark::Counter::kAvgIterations);
    state.counters["longest_entrance_frame_ms"] = longestEntrance;
    state.counters["layout_frames_after_built"] = benchmark::Counter(layoutFrames, benchmark::Counter::kAvgIterations);
    state.counters["longest_layout_frame_ms"] = longest;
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
