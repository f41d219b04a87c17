#pragma once

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <string_view>

#include "base/date_time.h"
#include "base/errors.h"
#include "base/function_ref.h"
#include "base/json.h"
#include "base/ref.h"
#include "engine/input/input.h"
#include "engine/math/geometry.h"
#include "engine/math/random.h"
#include "engine/math/vector.h"

namespace karvex {
class Engine;
class FramePace;
class ManualClock;
class SceneObject;
}  // namespace karvex

namespace karvex::backend {
class Backend;
}

namespace karvex::drive {

class DriveClock;
class Watchdog;

/// A step could not be done, or the game misbehaved during it.
class DriveError : public Error {
public:
    using Error::Error;
};

struct DriverOptions {
    /// When empty, a new folder that is removed afterwards.
    std::filesystem::path dataFolder;
    /// Leaves out the stand-in for the online services.
    bool offline = false;
    /// Plays against a stand-in of its own process instead, `karvex-backend`: the settings that it wrote with
    /// `--write-settings`. Such a stand-in runs on the wall's clock, and so do the frames: each waits until its
    /// sixtieth of a second of the wall has passed, and a slow frame delays those after it, so that the game's time
    /// never runs ahead of the wall's.
    std::filesystem::path standInSettings;
    /// Steps in time with the other games of a pace, a file made by `FramePace::Create`, from its seat `paceSeat`: no
    /// frame begins before each of the others has begun the one before it (base/frame_pace.h). Games that play one
    /// another through a `karvex-backend` then share one time, as does the stand-in when it follows the pace too.
    std::filesystem::path pace;
    int paceSeat = 0;
    /// How many other players the stand-in's new world starts with, of seed 1 (docs/backend.md).
    int population = 0;
    std::uint64_t seed = 1;
    /// "host:port" of an MQTT broker for the chat, which the stand-in names; none by default.
    std::string chatBroker;
    /// Players in a match of the stand-in's matchmaker, people and bots (docs/pvp.md).
    int arenaPlayers = 2;
    /// Which of the sections that `karvex-backend` switches on by default, the achievements, the daily login rewards
    /// and the battle pass (`backend::DailyRewardSections`), the stand-in switches on: none unless named, as a test
    /// has it. `karvex-drive` names all but those that its `--without` or the script's "# Sections left off:" line
    /// leaves off.
    std::set<std::string> switchedOn;
    /// The stand-in serves the played game's remote configuration, as `karvex-backend` does
    /// (`backend::ServePlayedConfiguration`): `karvex-drive` asks for it, a test does not unless told.
    bool playedConfiguration = false;
    /// Where a new data folder's clock starts, in UTC; 2025-01-15 12:00 when none. A folder that has a clock keeps it.
    std::optional<DateTime> startDate;
    int width = 1280;
    int height = 720;
    /// The boot scene "Main", if there is one, unless given. An empty name starts with no scene.
    std::optional<std::string> scene;
    /// Runs in each new engine before it starts: the place for `Settings::Override`.
    std::function<void()> prepare;
    /// How many targets of the level being played still stand, for `stats` and `WaitForTargets`: the enemies of a
    /// seasonal match, the targets of a mission. Without it neither counts.
    std::function<int()> standingTargets;
    /// `Monkey` names each of its inputs on standard error, numbered from the first of the run.
    bool traceMonkey = false;
};

/// Averages over some drawn frames.
struct FrameStats {
    double logicMilliseconds = 0;
    double drawMilliseconds = 0;
    /// The processor time of every thread of the process while a frame is drawn, the rasteriser's among them: on a
    /// busy machine, where those threads wait for cores, the measure of the drawing's work that the wall time is not.
    double drawProcessorMilliseconds = 0;
    int drawCalls = 0;
    int objects = 0;
    double residentMegabytes = 0;
    /// At the last frame; none when the driver cannot count them.
    std::optional<int> standingTargets;
};

/// Runs the real game without a display, on stepped time, and plays it through touches and keys alone.
/// A name is an object's name or the end of its path. Every step throws DriveError when it fails, when an exception
/// reaches the engine, or when a text key is shown untranslated.
class Driver {
public:
    static constexpr int FramesPerSecond = 60;
    static constexpr double DefaultWaitSeconds = 30;

    /// Launches the game and runs its first frame.
    explicit Driver(DriverOptions options = {});
    ~Driver();

    void Frames(int count);
    /// Called with true right before each of the game's frames runs, and with false right after: the stand-in's
    /// step and the network's between frames are outside, as a device's frame has neither.
    std::function<void(bool)> aroundGameFrame;
    /// Runs that many seconds of frames; while paused, moves the clock and the stand-in on a minute at a time.
    void Seconds(double seconds);
    /// Runs until such an object can be touched: active, on the screen, enabled, neither covered nor fading. An object
    /// of the scene rather than of a canvas has only to be active.
    Ref<SceneObject> Wait(std::string_view name, double seconds = DefaultWaitSeconds);
    /// Runs until no such object is on the screen; throws when one still is.
    void ExpectGone(std::string_view name, double seconds = DefaultWaitSeconds);
    /// Runs until such an object is on the screen, whether or not something covers it; throws when none is.
    void ExpectShown(std::string_view name, double seconds = DefaultWaitSeconds);
    /// Answers false when the time runs out first.
    bool RunUntil(FunctionRef<bool()> condition, double seconds = DefaultWaitSeconds);

    void Tap(std::string_view name);
    /// Keeps a finger of its own on the object until `Release`.
    void Hold(std::string_view name);
    void Release();
    /// From the object's centre, in pixels, Y up.
    void Drag(std::string_view name, Vector2 offset);
    void PressKey(Key key);
    void Type(std::string_view text);
    /// Delivers a link of the game's scheme, as the system does when the player follows one.
    void OpenLink(std::string_view uri);
    /// Drags the view until the object is in the middle of the main camera's picture, or `mark` pixels from it.
    void Aim(std::string_view name, Vector2 mark = {});
    /// Random taps on live widgets, drags and keys, a quarter of a second apart.
    void Monkey(int actions);

    /// The active object of that name; empty when there is none.
    Ref<SceneObject> Find(std::string_view name) const;
    /// Whether a visible label contains the text, in any case.
    bool ShowsText(std::string_view text) const;
    void ExpectText(std::string_view text) const;
    /// The text, without markup, of the visible label of that name; throws when none shows one.
    std::string TextOf(std::string_view name) const;
    /// Runs until a visible label contains the text, and fails as ExpectText does when none does in time.
    void WaitForText(std::string_view text, double seconds = DefaultWaitSeconds);
    /// The visible widgets, one a line, with their names, rectangles and texts.
    std::string Tree() const;
    /// Instantiates a view on top of everything, and gives it half a second to open.
    Ref<SceneObject> Show(std::string_view templateName);
    /// Draws a frame, and writes it as PNG under the file's own name into the folder that KARVEX_SHOTS names; without
    /// that folder nothing is written, so that runs side by side never write over each other's pictures.
    void Screenshot(const std::filesystem::path& file);
    FrameStats Stats(int frames);
    /// Runs until at least that many of the level's targets stand; throws when they do not in time, or when the
    /// driver has no way to count them.
    void WaitForTargets(int count, double seconds = DefaultWaitSeconds);
    /// Reads, changing nothing: under "save", the document that the game would write now, once it has loaded its
    /// save, or the one that a save file holds, read with the player's key; under "standIn", unless offline or
    /// against a stand-in of another process, the stand-in's wallet of the player and the claims and receipts of
    /// what it has granted them.
    JsonValue SavedState(const std::filesystem::path& file = {});

    /// While the game is paused or has quit, time passes without frames.
    void Pause();
    void Resume();
    /// Quits and launches again; only the data folder, the clock and the stand-in stay.
    void Relaunch();
    /// Shuts the game down as the destructor would, but reports what goes wrong meanwhile.
    void Finish();

    ManualClock& Clock();
    /// The stand-in, for scripting its answers. Throws when offline.
    backend::Backend& Server();
    const std::filesystem::path& DataPath() const { return _options.dataFolder; }

private:
    /// Removes a folder that the driver made for itself.
    struct ScratchFolder {
        std::filesystem::path path;
        ~ScratchFolder();
    };

    void Launch();
    void ShutDown();
    /// Answers the wall time that the engine took, in milliseconds.
    double Step();
    /// Waits until the wall has reached this frame.
    void KeepToTheWall();
    void RequireRunning() const;
    Ref<SceneObject> Require(std::string_view name) const;
    Ref<SceneObject> FindTouchable(std::string_view name) const;
    /// Active and, on a canvas, in view.
    Ref<SceneObject> FindShown(std::string_view name) const;
    std::string WhyNotTouchable(std::string_view name) const;
    Vector2 TouchPointOf(std::string_view name);
    void TapAt(Vector2 point);
    void DragFrom(Vector2 start, Vector2 offset);
    void ActAtRandom();
    void TraceMonkey(const std::string& input);

    DriverOptions _options;
    ScratchFolder _scratch;
    std::unique_ptr<DriveClock> _clock;
    std::unique_ptr<backend::Backend> _standIn;
    std::unique_ptr<FramePace> _pace;
    std::unique_ptr<Watchdog> _watchdog;
    std::unique_ptr<Engine> _engine;
    RandomSource _monkeyRandom;
    /// How often the monkey has tapped each control, by its path.
    std::map<std::string, int> _monkeyTaps;
    /// The span of the positions that the monkey has dragged each scroll view from, by its path.
    std::map<std::string, Rect> _monkeyScrolls;
    int _monkeyInputs = 0;
    std::optional<Vector2> _heldAt;
    int _launches = 0;
    /// When the next frame may run, for frames that keep to the wall's clock.
    std::optional<std::chrono::steady_clock::time_point> _nextFrameAt;
};

}  // namespace karvex::drive
