/*
 * Builds the frame as an ordered list of named phases, each with work sorted by order, and runs it
 * once per `RunFrame`, repeating the fixed phases for each fixed step. Hooks registered beforehand
 * are kept in static lists: the constructor copies the frame hooks into its phases, and start-up
 * hooks run at their moments in the constructor and in `Start`. `frame_loop` reads the phases as a
 * tree and writes changes back. The destructor takes things down in a fixed order: scenes, assets,
 * phases, then globals.
 */
#include "engine/scene/engine.h"

#include <algorithm>
#include <atomic>
#include <list>
#include <thread>

#include "base/errors.h"
#include "base/log.h"
#include "engine/content/asset_store.h"
#include "engine/http/network_io.h"
#include "engine/routines/async_operation.h"
#include "engine/routines/routine_scheduler.h"
#include "engine/scene/application.h"
#include "engine/scene/delayed_calls.h"
#include "engine/scene/frame_clock.h"
#include "engine/scene/frame_loop.h"
#include "engine/scene/global.h"
#include "engine/scene/scene_runtime.h"
#include "engine/scene/scenes.h"

namespace karvex {

namespace {

template <class Moment>
struct Hook {
    Moment moment;
    void (*work)();
    int order;
};

std::vector<Hook<std::string_view>>& FrameHooks() {
    // Created on first use, so a registration made during static initialization finds the list
    // whatever the order of the source files.
    static std::vector<Hook<std::string_view>> hooks;
    return hooks;
}

std::vector<Hook<Startup>>& StartupHooks() {
    static std::vector<Hook<Startup>> hooks;
    return hooks;
}

void RunStartupHooks(Startup moment) {
    for (const auto& hook : StartupHooks()) {
        // A hook that throws is logged and the ones after it still run.
        if (hook.moment == moment) Log::Catching([&hook] { hook.work(); }, "Start-up");
    }
}

std::atomic<Engine*> currentEngine = nullptr;
std::atomic<std::thread::id> mainThread;

/// The current engine's frame loop as a tree, read and handed back.
std::function<FrameLoopSystem()> readFrameLoop;
std::function<void(const FrameLoopSystem&)> setFrameLoop;

}  // namespace

/// The phases of a frame. They are lists, so that work may add phases and work while it runs.
class Engine::Phases {
public:
    enum class Side { Before, After };

    void Append(std::string_view name, void (*ownWork)() = nullptr) {
        _phases.push_back({std::string(name)});
        if (ownWork) Add(name, ownWork, 0);
    }

    void Add(std::string_view name, std::function<void()> action, int order) {
        std::list<Work>& work = Find(name)->work;
        // Equal orders keep the sequence in which they were added: among -1, 0, 0, 5 a new 0 goes
        // just before the 5.
        const auto later = std::ranges::find_if(work, [order](const Work& other) { return other.order > order; });
        work.insert(later, {order, std::move(action), std::string(name), ++_lastStep});
    }

    void Insert(Side side, std::string_view existing, std::string name, std::function<void()> action) {
        const auto place = std::next(Find(existing), side == Side::After ? 1 : 0);
        // The phase and its first step both carry the name, and the move below empties the
        // original.
        std::string type = name;
        _phases.insert(place, {std::move(name), {{0, std::move(action), std::move(type), ++_lastStep}}});
    }

    // Gives a root with one node per phase and one child per step. `engineStep` carries the id by
    // which `FromTree` recognises the step again.
    FrameLoopSystem ToTree() const {
        FrameLoopSystem root{.type = "Frame", .subSystemList = std::vector<FrameLoopSystem>()};
        for (const Phase& phase : _phases) {
            if (phase.removed) continue;
            FrameLoopSystem& node = root.subSystemList->emplace_back(
                FrameLoopSystem{.type = phase.name, .subSystemList = std::vector<FrameLoopSystem>()});
            for (const Work& work : phase.work) {
                if (!work.dropped)
                    node.subSystemList->push_back(
                        {.type = work.type, .updateDelegate = work.action, .engineStep = work.id});
            }
        }
        return root;
    }

    // The work lists are changed in place, moving their entries rather than making them anew, because the phase that
    // is running may be among them: the entry that runs goes on to whatever follows it now.
    void FromTree(const FrameLoopSystem& root) {
        if (!root.subSystemList) return;
        for (const FrameLoopSystem& node : *root.subSystemList) {
            const auto phase = std::ranges::find_if(
                _phases, [&](const Phase& each) { return !each.removed && each.name == node.type; });
            // A node without a list leaves its phase alone, while an empty list drops all its
            // work. Phases absent from the tree stay as they are, and neither unknown names nor
            // the order of the nodes changes the phases.
            if (phase != _phases.end() && node.subSystemList) Replace(phase->work, *node.subSystemList);
        }
    }

    // Marked rather than erased, because `Run` may be standing on it and also uses two phases as
    // borders.
    void Remove(std::string_view name) { Find(name)->removed = true; }

    std::vector<std::string> Names() const {
        std::vector<std::string> names;
        for (const Phase& phase : _phases) {
            if (!phase.removed) names.push_back(phase.name);
        }
        return names;
    }

    void Run() {
        // Both searches find removed phases too, so the repeated range keeps its borders when
        // `FixedUpdate` or `FixedRoutines` has been removed. A phase inserted between them repeats
        // with each fixed step; one inserted right after `FixedRoutines` runs once a frame.
        const auto firstFixed = std::ranges::find(_phases, phase::FixedUpdate, &Phase::name);
        const auto afterFixed = std::next(std::ranges::find(_phases, phase::FixedRoutines, &Phase::name));
        Run(_phases.begin(), firstFixed);
        while (FrameClock::Get().NextFixedStep()) Run(firstFixed, afterFixed);
        Run(afterFixed, _phases.end());
    }

private:
    struct Work {
        int order;
        std::function<void()> action;
        std::string type;
        // Counted from 1, so that 0 in a tree can mark a step that did not come from the engine.
        std::uint64_t id;
        /// Taken out of the loop; kept, as it may be the one that runs.
        bool dropped = false;
    };

    void Replace(std::list<Work>& work, const std::vector<FrameLoopSystem>& steps) {
        std::list<Work> replaced;
        for (const FrameLoopSystem& step : steps) {
            // Only this phase's ids are searched, so a step moved here from another phase becomes
            // new work with the action its node carries. So does the second mention of a step
            // listed twice, since the first has taken it out of `work`.
            const auto old = step.engineStep == 0 ? work.end() : std::ranges::find(work, step.engineStep, &Work::id);
            if (old != work.end()) {
                replaced.splice(replaced.end(), work, old);
                continue;
            }
            // A new step sorts with the one before it, or the first of those after it, so that work added later by
            // its order still lands beside the steps of that order.
            int order = 0;
            if (!replaced.empty()) {
                order = replaced.back().order;
            } else {
                // For the steps new, B, A, where B has order 5, nothing is placed yet, so the new
                // step takes 5 from B. With no known step at all it stays 0.
                for (const FrameLoopSystem& later : steps) {
                    const auto found = std::ranges::find(work, later.engineStep, &Work::id);
                    if (later.engineStep != 0 && found != work.end()) {
                        order = found->order;
                        break;
                    }
                }
            }
            // The id is not written back to the caller's tree, so setting that same tree again
            // makes this step anew and drops the present one.
            replaced.push_back({order, step.updateDelegate, step.type, ++_lastStep});
        }
        for (Work& left : work) left.dropped = true;
        replaced.splice(replaced.end(), work);
        // The entries return to the same list object, because a loop running over it compares with
        // that list's end.
        work.splice(work.end(), replaced);
    }

    struct Phase {
        std::string name;
        std::list<Work> work = {};
        bool removed = false;
    };

    using Position = std::list<Phase>::iterator;

    Position Find(std::string_view name) {
        // Removed phases are passed over, so their names can be used again.
        const auto found =
            std::ranges::find_if(_phases, [name](const Phase& phase) { return !phase.removed && phase.name == name; });
        if (found == _phases.end()) throw ArgumentError("No frame phase is named " + std::string(name));
        return found;
    }

    static void Run(Position first, Position last) {
        for (; first != last; ++first) {
            if (first->removed) continue;
            for (const Work& work : first->work) {
                // The flag is read just before each step, since earlier work may have dropped it.
                // Steps from a tree may have no action, and one that throws is logged under the
                // phase's name without stopping the rest.
                if (!work.dropped && work.action) Log::Catching(work.action, first->name);
            }
        }
    }

    std::list<Phase> _phases;
    std::uint64_t _lastStep = 0;
};

Engine::Engine(EngineOptions options) : _options(std::move(options)), _phases(std::make_unique<Phases>()) {
    if (Exists()) throw InvalidOperationError("An engine exists already");
    if (_options.rootFolder.empty()) {
        // Two parents up from the program: `/opt/game/bin/app` gives `/opt/game`.
        _options.rootFolder = std::filesystem::read_symlink("/proc/self/exe").parent_path().parent_path();
    }
    currentEngine = this;
    mainThread = std::this_thread::get_id();
    // `Phases` is private to the engine, so the free functions of `frame_loop` reach it through
    // these two closures.
    readFrameLoop = [this] { return _phases->ToTree(); };
    setFrameLoop = [this](const FrameLoopSystem& root) { _phases->FromTree(root); };

    // Made first, so that they outlast every other global.
    FrameClock::Get().Start(_options.clock);
    RoutineScheduler::Get();
    SceneRuntime::Get();
    AssetStore::Get();

    _phases->Append(phase::Time, [] { FrameClock::Get().BeginFrame(); });
    // A phase without work of its own is a place for hooks and for `AddToPhase`.
    _phases->Append(phase::Input);
    _phases->Append(phase::Dispatch, &network_io::Pump);
    // Also order 0 but added later, so operations advance after the network has been pumped in the
    // same frame.
    _phases->Add(phase::Dispatch, &AsyncOperation::AdvanceAll, 0);
    _phases->Append(phase::FixedUpdate, [] { SceneRuntime::Get().RunFixedUpdates(); });
    _phases->Append(phase::Physics);
    _phases->Append(phase::Contacts);
    _phases->Append(phase::FixedRoutines, [] { RoutineScheduler::Get().Resume(RoutinePass::FixedStep); });
    _phases->Append(phase::Update, [] { SceneRuntime::Get().RunUpdates(); });
    // Delayed calls follow the components' updates and come before the frame's routines.
    _phases->Add(phase::Update, [] { DelayedCalls::Get().RunDue(); }, 0);
    _phases->Append(phase::Routines, [] { RoutineScheduler::Get().Resume(RoutinePass::Frame); });
    _phases->Append(phase::Animation);
    _phases->Append(phase::LateUpdate, [] { SceneRuntime::Get().RunLateUpdates(); });
    _phases->Append(phase::Layout);
    _phases->Append(phase::Draw);
    _phases->Append(phase::EndOfFrame, [] { RoutineScheduler::Get().Resume(RoutinePass::EndOfFrame); });
    _phases->Append(phase::Destruction, [] { SceneRuntime::Get().RunDestruction(); });
    // A hook of negative order runs ahead of the phase's own work, one of 0 or more after it.
    for (const auto& hook : FrameHooks()) _phases->Add(hook.moment, hook.work, hook.order);

    // Run last, when every phase exists, so these hooks can already add work to them.
    RunStartupHooks(Startup::EngineCreated);
}

Engine::~Engine() {
    // Quit handlers run while scenes and assets still exist, and the scenes go before the assets.
    Application::NotifyQuit();
    SceneRuntime::Get().DestroyEverything();
    AssetStore::Get().DestroyAll();
    SceneRuntime::Get().FreeDestroyed();
    // An empty set takes the place of the old one, so the stored work and whatever it captured are
    // gone before the globals are reset.
    _phases = std::make_unique<Phases>();
    GlobalSlot::ResetAll();
    readFrameLoop = nullptr;
    setFrameLoop = nullptr;
    // Cleared last, so code that runs during the teardown above can still call `Current`.
    currentEngine = nullptr;
}

bool Engine::Exists() {
    return currentEngine != nullptr;
}

Engine& Engine::Current() {
    if (!Exists()) throw InvalidOperationError("No engine exists");
    return *currentEngine;
}

bool Engine::IsMainThread() {
    return mainThread == std::this_thread::get_id();
}

void Engine::Start(std::string_view firstScene) {
    // The flag is set before anything runs, so a start-up hook that calls `Start` again gets the
    // error instead of a second start.
    if (std::exchange(_started, true)) throw InvalidOperationError("The engine has started already");
    RunStartupHooks(Startup::BeforeFirstScene);
    if (!firstScene.empty()) Scenes::Load(firstScene);
    RunStartupHooks(Startup::AfterFirstScene);
}

void Engine::RunFrame() {
    _phases->Run();
}

std::vector<std::string> Engine::PhaseNames() const {
    return _phases->Names();
}

void Engine::AddToPhase(std::string_view phase, std::function<void()> work, int order) {
    _phases->Add(phase, std::move(work), order);
}

void Engine::InsertPhaseBefore(std::string_view existing, std::string name, std::function<void()> work) {
    _phases->Insert(Phases::Side::Before, existing, std::move(name), std::move(work));
}

void Engine::InsertPhaseAfter(std::string_view existing, std::string name, std::function<void()> work) {
    _phases->Insert(Phases::Side::After, existing, std::move(name), std::move(work));
}

void Engine::RemovePhase(std::string_view name) {
    _phases->Remove(name);
}

FrameLoopSystem frame_loop::Current() {
    if (!readFrameLoop) throw InvalidOperationError("No engine exists");
    return readFrameLoop();
}

void frame_loop::Set(const FrameLoopSystem& root) {
    if (!setFrameLoop) throw InvalidOperationError("No engine exists");
    setFrameLoop(root);
}

bool detail::RegisterFrameHook(std::string_view phase, void (*work)(), int order) {
    // Only engines made afterwards pick the hook up. The phase name is kept as a view, so its text
    // must outlive the list, as the `phase` constants do.
    FrameHooks().push_back({phase, work, order});
    return true;
}

bool detail::RegisterStartupHook(Startup moment, void (*work)(), int order) {
    auto& hooks = StartupHooks();
    // Keeps one list for all moments in ascending order, with equal orders in the sequence of
    // registration, so `RunStartupHooks` needs only to filter.
    hooks.insert(std::ranges::upper_bound(hooks, order, {}, &Hook<Startup>::order), {moment, work, order});
    return true;
}

}  // namespace karvex
