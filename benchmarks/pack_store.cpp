#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <utility>
#include <vector>

#include "allocations/allocation_counter.h"
#include "backend/backend.h"
#include "backend/world.h"
#include "framework/remoteconfig/remote_config.h"
#include "game/store/legacy/packs_store.h"
#include "game/store/packstore/pack_store_config.h"
#include "game/store/packstore/panel.h"
#include "game/store/packstore/views/card_views.h"

#include "engine/render/graphics.h"
#include "engine/widgets/widget_system.h"
#include "game/app/app.h"
#include "game/menus/shell/menus_ui_control.h"
#include "game/metagame/core/metagame_interfaces.h"
#include "game/store/packstore/screens/pack_store_screens.h"
#include "once.h"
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
BENCHMARK(RebuildTheTabbedStore)->Unit(benchmark::kMillisecond)->Apply(bench::ForTwoSeconds);

/// Which of a run of frames allocated, and how much, told apart by the game's exchanges with its server. Those are
/// per message, not per frame: a request is made in one frame, goes out in the next, and its answer, with whatever
/// the server pushes on it, is read in the one after; every other frame must allocate nothing.
class FrameAllocations {
public:
    explicit FrameAllocations(Store& session) : _session(session) {}

    /// Runs `frames` frames, counting what each allocates inside the game's own frame (not the stand-in's step).
    void Run(int frames, bool trace) {
        _counts.assign(static_cast<std::size_t>(frames), 0);
        _sentRequest.assign(static_cast<std::size_t>(frames), false);
        _session.Game().Server().ForgetRequests();
        std::size_t requestsSeen = 0;
        int frame = -1;
        std::size_t frameStart = 0;
        _session.Game().aroundGameFrame = [&](bool begins) {
            if (begins) {
                // Before this frame's step the stand-in took in what the game sent in the frame before.
                const std::size_t requests = _session.Game().Server().Requests().size();
                if (frame >= 0 && requests > requestsSeen) _sentRequest[static_cast<std::size_t>(frame)] = true;
                requestsSeen = requests;
                ++frame;
                frameStart = bench::AllocationCount();
                if (trace) bench::TraceAllocations(true);
            } else {
                if (trace) bench::TraceAllocations(false);
                _counts[static_cast<std::size_t>(frame)] = bench::AllocationCount() - frameStart;
            }
        };
        _session.Game().Frames(frames);
        _session.Game().Frames(1);  // to see what the last frame sent
        _session.Game().aroundGameFrame = {};
        _requests = _session.Game().Server().Requests().size();
        // Which frames the traces below belong to, in order.
        if (trace) {
            for (std::size_t at = 0; at < _counts.size(); ++at) {
                if (_counts[at] == 0) continue;
                std::fprintf(stderr, "frame %zu: %zu%s\n", at, _counts[at], InExchange(at) ? " in an exchange" : "");
            }
        }
    }

    std::size_t Total() const {
        return Sum([](std::size_t) { return true; });
    }
    std::size_t FramesThatAllocated() const {
        return static_cast<std::size_t>(std::ranges::count_if(_counts, [](std::size_t count) { return count > 0; }));
    }
    std::size_t Requests() const { return _requests; }
    /// In the frames of an exchange: the one before a request went out, that frame and the one after.
    std::size_t InExchanges() const {
        return Sum([this](std::size_t frame) { return InExchange(frame); });
    }
    std::size_t Elsewhere() const { return Total() - InExchanges(); }

private:
    bool InExchange(std::size_t frame) const {
        for (std::size_t sent = frame == 0 ? 0 : frame - 1; sent <= frame + 1 && sent < _sentRequest.size(); ++sent) {
            if (_sentRequest[sent]) return true;
        }
        return false;
    }
    template <typename Where>
    std::size_t Sum(Where where) const {
        std::size_t sum = 0;
        for (std::size_t frame = 0; frame < _counts.size(); ++frame) sum += where(frame) ? _counts[frame] : 0;
        return sum;
    }

    Store& _session;
    std::vector<std::size_t> _counts;
    std::vector<bool> _sentRequest;
    std::size_t _requests = 0;
};

/// A frame of the open store, with its countdowns and its timers, and what it allocates: the game's own frame apart
/// from the embedded stand-in's step, which runs between frames on the same thread and which a device does not have.
void AFrameOfTheOpenStore(benchmark::State& state) {
    Store session;
    session.Game().Seconds(1);
    // Ten seconds of warm frames first, so that every once-a-second timer has run in them.
    const bool trace = std::getenv("KARVEX_TRACE_ALLOCATIONS") != nullptr;
    const int layoutsBefore = WidgetSystem::Statistics().layouts;
    FrameAllocations warm(session);
    warm.Run(600, trace);
    state.counters["layouts_in_600_warm_frames"] = WidgetSystem::Statistics().layouts - layoutsBefore;
    // Where they come from: the call stacks of the game's own frames, for a symbolizer.
    if (trace) bench::PrintAllocationTraces(stderr);

    std::size_t inGameFrames = 0;
    std::size_t frameStart = 0;
    session.Game().aroundGameFrame = [&](bool begins) {
        if (begins) {
            frameStart = bench::AllocationCount();
        } else {
            inGameFrames += bench::AllocationCount() - frameStart;
        }
    };
    bench::CountAllocations(state, [&] { session.Game().Frames(1); });
    session.Game().aroundGameFrame = {};
    state.counters["allocations_with_stand_in"] = state.counters["allocations"];
    state.counters["allocations"] = {static_cast<double>(inGameFrames), benchmark::Counter::kAvgIterations};
    state.counters["allocations_in_600_warm_frames"] = static_cast<double>(warm.Total());
    state.counters["warm_frames_that_allocated"] = static_cast<double>(warm.FramesThatAllocated());
    state.counters["requests_in_600_warm_frames"] = static_cast<double>(warm.Requests());
    state.counters["warm_allocations_in_exchanges"] = static_cast<double>(warm.InExchanges());
    state.counters["warm_allocations_elsewhere"] = static_cast<double>(warm.Elsewhere());
    int cards = 0;
    for (const Ref<store::CardView>& card : FindObjectsOfType<store::CardView>()) {
        cards += card->GetSceneObject().ActiveInHierarchy() ? 1 : 0;
    }
    state.counters["cards_shown"] = cards;
    if (warm.Elsewhere() > 0 && !trace) state.SkipWithError("a warm frame of the open store allocated");
}
BENCHMARK(AFrameOfTheOpenStore)->Unit(benchmark::kMillisecond)->Apply(bench::ForTwoSeconds);

/// The same frames drawn, as a device draws each: what the drawing allocates (the widgets' meshes, the texts'
/// glyphs, the batches), apart from the game's frame that the benchmark above counts.
void ADrawnFrameOfTheOpenStore(benchmark::State& state) {
    Store session;
    Graphics::OpenOffscreen();
    Graphics::DrawFrame();  // the first picture also compiles shaders and uploads meshes
    Graphics::Finish();
    session.Game().Seconds(1);
    const bool trace = std::getenv("KARVEX_TRACE_ALLOCATIONS") != nullptr;
    std::size_t drawing = 0;
    std::size_t framesThatAllocated = 0;
    for (auto _ : state) {
        session.Game().Frames(1);
        const std::size_t before = bench::AllocationCount();
        if (trace) bench::TraceAllocations(true);
        Graphics::DrawFrame();
        Graphics::Finish();
        if (trace) bench::TraceAllocations(false);
        const std::size_t allocated = bench::AllocationCount() - before;
        drawing += allocated;
        framesThatAllocated += allocated > 0 ? 1 : 0;
    }
    if (trace) bench::PrintAllocationTraces(stderr);
    state.counters["drawing_allocations"] = {static_cast<double>(drawing), benchmark::Counter::kAvgIterations};
    state.counters["drawing_allocations_in_600_frames"] = static_cast<double>(drawing);
    state.counters["drawn_frames_that_allocated"] = static_cast<double>(framesThatAllocated);
}
BENCHMARK(ADrawnFrameOfTheOpenStore)->Unit(benchmark::kMillisecond)->Iterations(bench::Times(600));

/// Opening the tabbed store from the home screen: the frames of the window's entrance until the store is built, then
/// the frames that lay its widgets out until they settle, and the longest of those.
void OpenTheTabbedStore(benchmark::State& state) {
    Store session;
    int frames = 0;
    int layoutFrames = 0;
    double longest = 0;
    double longestEntrance = 0;
    std::vector<double> buildingFrames;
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
        buildingFrames.push_back(taken);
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
    // The longest of a few frames on a shared machine is mostly the moment the thread was held back; the middle one
    // says what the building costs.
    std::ranges::sort(buildingFrames);
    state.counters["median_building_frame_ms"] = buildingFrames[buildingFrames.size() / 2];
}
BENCHMARK(OpenTheTabbedStore)->Unit(benchmark::kMillisecond)->Iterations(bench::Times(10));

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
BENCHMARK(AFrameOfTheHomeScreen)->Unit(benchmark::kMillisecond)->Apply(bench::ForTwoSeconds);

void AFrameOfTheOlderStore(benchmark::State& state) {
    OlderStore session;
    bench::CountAllocations(state, [&] { session.Game().Frames(1); });
}
BENCHMARK(AFrameOfTheOlderStore)->Unit(benchmark::kMillisecond)->Apply(bench::ForTwoSeconds);

}  // namespace
}  // namespace karvex
