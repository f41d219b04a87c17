#pragma once

#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/scene/registration.h"

namespace karvex {

class ClockSource;

/// Names of the phases of a frame, in their order. The four fixed ones repeat once for each fixed step.
namespace phase {
inline constexpr std::string_view Time = "Time";
inline constexpr std::string_view Input = "Input";
inline constexpr std::string_view Dispatch = "Dispatch";
inline constexpr std::string_view FixedUpdate = "FixedUpdate";
inline constexpr std::string_view Physics = "Physics";
inline constexpr std::string_view Contacts = "Contacts";
inline constexpr std::string_view FixedRoutines = "FixedRoutines";
inline constexpr std::string_view Update = "Update";
inline constexpr std::string_view Routines = "Routines";
inline constexpr std::string_view Animation = "Animation";
inline constexpr std::string_view LateUpdate = "LateUpdate";
inline constexpr std::string_view Layout = "Layout";
inline constexpr std::string_view Draw = "Draw";
inline constexpr std::string_view EndOfFrame = "EndOfFrame";
inline constexpr std::string_view Destruction = "Destruction";
}  // namespace phase

/// When a start-up hook runs.
enum class Startup {
    /// Inside the constructor of every engine.
    EngineCreated,
    /// In `Engine::Start`, before the first scene is built.
    BeforeFirstScene,
    /// In `Engine::Start`, between the first scene's creates and its starts.
    AfterFirstScene,
};

struct EngineOptions {
    /// The machine's own clocks when empty.
    std::shared_ptr<ClockSource> clock;
    /// Where saves and preferences go; the user's usual folder when empty.
    std::filesystem::path dataFolder;
    /// Holds `content`, `config` and `generated`; the parent of the program's folder when empty.
    std::filesystem::path rootFolder;
    /// No window, sound device or GL context is opened.
    bool headless = true;
};

/// Owns the scenes, the clocks and every `Global`, and runs frames. One exists at a time.
class Engine {
public:
    explicit Engine(EngineOptions options = {});
    ~Engine();
    Engine(const Engine&) = delete;
    Engine& operator=(const Engine&) = delete;

    static bool Exists();
    static Engine& Current();
    static bool IsMainThread();

    const EngineOptions& Options() const { return _options; }
    std::filesystem::path ContentFolder() const { return _options.rootFolder / "content"; }
    std::filesystem::path ConfigFolder() const { return _options.rootFolder / "config"; }
    std::filesystem::path GeneratedFolder() const { return _options.rootFolder / "generated"; }

    /// Runs the start-up hooks around loading the first scene (none when the name is empty). Once per engine.
    void Start(std::string_view firstScene = {});
    /// Runs one frame, as long as the clock has moved since the last.
    void RunFrame();

    std::vector<std::string> PhaseNames() const;
    /// Adds work to a phase of this engine; a lower `order` runs earlier, the phase's own work having order 0.
    void AddToPhase(std::string_view phase, std::function<void()> work, int order = 0);
    void InsertPhaseBefore(std::string_view existing, std::string name, std::function<void()> work);
    void InsertPhaseAfter(std::string_view existing, std::string name, std::function<void()> work);
    void RemovePhase(std::string_view name);

private:
    class Phases;

    EngineOptions _options;
    std::unique_ptr<Phases> _phases;
    bool _started = false;
};

namespace detail {
bool RegisterFrameHook(std::string_view phase, void (*work)(), int order = 0);
bool RegisterStartupHook(Startup moment, void (*work)(), int order = 0);
}  // namespace detail

}  // namespace karvex

/// In a source file: every engine calls the function in that phase. `KARVEX_FRAME_HOOK(phase::Physics, Step[, order]);`
#define KARVEX_FRAME_HOOK(...) KARVEX_REGISTER(::karvex::detail::RegisterFrameHook(__VA_ARGS__))

/// In a source file: `KARVEX_STARTUP_HOOK(Startup::BeforeFirstScene, Initialize[, order]);`
#define KARVEX_STARTUP_HOOK(...) KARVEX_REGISTER(::karvex::detail::RegisterStartupHook(__VA_ARGS__))
