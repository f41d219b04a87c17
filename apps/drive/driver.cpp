#include "drive/driver.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdlib>
#include <thread>
#include <utility>

#include "backend/backend.h"
#include "base/files.h"
#include "base/frame_pace.h"
#include "drive/drive_clock.h"
#include "drive/object_names.h"
#include "drive/watchdog.h"
#include "engine/device/screen.h"
#include "engine/device/settings.h"
#include "engine/http/network_io.h"
#include "engine/scene/application.h"
#include "engine/scene/engine.h"
#include "engine/scene/scene_object.h"
#include "engine/scene/scenes.h"
#include "engine/scene/thread_work.h"
#include "engine/sdk/deep_links.h"
#include "engine/widgets/rect_transform.h"
#include "engine/widgets/widget_queries.h"
#include "framework/localization/localization_manager.h"
#include "framework/platform/telemetry/platform_telemetry.h"

namespace karvex::drive {
namespace {

constexpr std::string_view BootScene = "Main";

std::filesystem::path MakeScratchFolder() {
    std::string pattern = std::filesystem::temp_directory_path() / "karvex-drive-XXXXXX";
    if (!mkdtemp(pattern.data())) throw IoError("Cannot create " + pattern);
    return pattern;
}

std::unique_ptr<backend::Backend> StartStandIn(const std::filesystem::path& dataFolder,
                                               std::shared_ptr<ManualClock> clock, const DriverOptions& options) {
    const auto now = [clock] { return DateTime(clock->UtcTicks(), DateTimeKind::Utc); };
    auto standIn = std::make_unique<backend::Backend>(backend::Options{.dataFolder = dataFolder,
                                                                       .clock = now,
                                                                       .population = options.population,
                                                                       .seed = 1,
                                                                       .chatBroker = options.chatBroker,
                                                                       .arenaPlayers = options.arenaPlayers,
                                                                       .switchedOn = options.switchedOn});
    if (options.playedConfiguration)
        standIn->WithWorld([](backend::World& world) { backend::ServePlayedConfiguration(world); });
    return standIn;
}

int FramesIn(double seconds) {
    return static_cast<int>(std::lround(seconds * Driver::FramesPerSecond));
}

}  // namespace

Driver::ScratchFolder::~ScratchFolder() {
    std::error_code ignored;
    if (!path.empty()) std::filesystem::remove_all(path, ignored);
}

Driver::Driver(DriverOptions options) : _options(std::move(options)), _monkeyRandom(~_options.seed) {
    if (_options.dataFolder.empty()) _options.dataFolder = _scratch.path = MakeScratchFolder();
    _clock = std::make_unique<DriveClock>(
        _options.dataFolder,
        _options.startDate ? std::optional<std::int64_t>(_options.startDate->Ticks()) : std::nullopt);
    if (!_options.offline && _options.standInSettings.empty())
        _standIn = StartStandIn(_options.dataFolder, _clock->Source(), _options);
    if (!_options.standInSettings.empty()) _clock->CatchUpWithTheWall();
    if (!_options.pace.empty()) {
        _pace = std::make_unique<FramePace>(_options.pace);
        _pace->Sit(_options.paceSeat);
    }
    _watchdog = std::make_unique<Watchdog>();
    Launch();
}

Driver::~Driver() {
    ShutDown();
}

void Driver::Launch() {
    _engine = std::make_unique<Engine>(EngineOptions{.clock = _clock->Source(), .dataFolder = _options.dataFolder});
    // Every step settles before its frame: the frame delivers what that took in, and the same run comes out the same.
    network_io::SetSettledBetweenFrames(true);
    platform::PlatformTelemetry::SeedSampling(_options.seed + _launches);
    Random::Seed(_options.seed + _launches++);
    Screen::SetWindowSize(_options.width, _options.height);
    // The same device on every machine, so that it gets the same quality tier and the same experiments.
    Settings::OverrideWith(
        "device", JsonValue::Object({{"uniqueId", fmt::format("{:032x}", _options.seed)}, {"memoryMegabytes", 8192}}));
    if (_standIn) {
        for (const auto& [topic, members] : _standIn->SettingsOverrides().Members())
            Settings::OverrideWith(topic, members);
    } else if (!_options.standInSettings.empty()) {
        for (const auto& [topic, members] : JsonValue::Parse(ReadFile(_options.standInSettings)).Members())
            Settings::OverrideWith(topic, members);
    } else {
        // Nor a content host: a game played offline asks no address of the network, not even for a bundle.
        Settings::Override("device", R"({"reachability": "NotReachable"})");
        Settings::Override("bundles", R"({"contentUrl": ""})");
    }
    _watchdog->WatchNewEngine();
    if (_options.prepare) _options.prepare();

    const std::string scene = _options.scene.value_or(std::string(Scenes::CanLoad(BootScene) ? BootScene : ""));
    if (!scene.empty() && !Scenes::CanLoad(scene)) throw DriveError(fmt::format("there is no scene \"{}\"", scene));
    // Without the boot scene there is no application to choose the language.
    if (scene != BootScene) localization::LocalizationManager::ApplyMainLanguage();
    _engine->Start(scene);
    Frames(1);
}

void Driver::ShutDown() {
    if (!_engine) return;
    Application::SetPaused(true);
    _engine.reset();
    _heldAt.reset();
    // What the game began on its threads as it ended, such as a cache's writing, is done before the next launch reads.
    const auto deadline = std::chrono::steady_clock::now() + network_io::WorkPatience;
    while (ThreadWork::Running() > 0 && std::chrono::steady_clock::now() < deadline)
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
}

void Driver::Finish() {
    if (_engine) _watchdog->CheckTexts();
    ShutDown();
    _watchdog->CheckExceptions();
}

void Driver::Relaunch() {
    Finish();
    Launch();
}

void Driver::Pause() {
    Application::SetFocused(false);
    Application::SetPaused(true);
    InputFeed::CancelAll();
    _heldAt.reset();
    _watchdog->CheckExceptions();
}

void Driver::Resume() {
    Application::SetPaused(false);
    Application::SetFocused(true);
    Frames(1);
}

void Driver::OpenLink(std::string_view uri) {
    RequireRunning();
    sdk::Get<sdk::DeepLinks>().Open(uri);
    Frames(1);
}

double Driver::Step() {
    if (!_engine) throw DriveError("the game has been shut down");
    if (!_options.standInSettings.empty()) KeepToTheWall();
    if (_pace) _pace->BeginFrame();
    // What the game sent in the last frame is acted on at that frame's time, and what the stand-in sends when its
    // clock moves on reaches the game in the very next frame: the same run comes out the same however loaded the
    // machine is.
    network_io::Settle();
    _clock->Advance(1.0 / FramesPerSecond);
    if (_standIn) {
        _standIn->Update();
        network_io::Settle();
    }
    if (Application::IsPaused() || Application::QuitRequested()) return 0;

    const auto start = std::chrono::steady_clock::now();
    if (aroundGameFrame) aroundGameFrame(true);
    _engine->RunFrame();
    if (aroundGameFrame) aroundGameFrame(false);
    const std::chrono::duration<double, std::milli> taken = std::chrono::steady_clock::now() - start;
    _watchdog->CheckExceptions();
    // Often enough to catch whatever a player could read.
    if (Time::FrameCount() % (FramesPerSecond / 4) == 0) _watchdog->CheckTexts();
    return taken.count();
}

void Driver::KeepToTheWall() {
    constexpr auto frame = std::chrono::microseconds(1'000'000 / FramesPerSecond);
    const auto now = std::chrono::steady_clock::now();
    if (!_nextFrameAt) _nextFrameAt = now;
    if (*_nextFrameAt > now) {
        std::this_thread::sleep_until(*_nextFrameAt);
    } else if (now - *_nextFrameAt > frame) {
        // A late frame is not made up for by hurrying the next ones: the game's time would then run faster than the
        // stand-in's for a while, and the game would act on times that the stand-in has not reached.
        _nextFrameAt = now;
    }
    *_nextFrameAt += frame;
}

void Driver::Frames(int count) {
    for (int frame = 0; frame < count; ++frame) Step();
}

void Driver::Seconds(double seconds) {
    if (!Application::IsPaused()) return Frames(FramesIn(seconds));
    // No frame runs, so the clock may move on in strides: days pass in a moment, and the stand-in still sees each
    // minute of them.
    constexpr double Stride = 60;
    for (double left = seconds; left > 0; left -= Stride) {
        network_io::Settle();
        _clock->Advance(std::min(left, Stride));
        if (_standIn) _standIn->Update();
    }
}

bool Driver::RunUntil(FunctionRef<bool()> condition, double seconds) {
    for (int frames = FramesIn(seconds); !condition(); --frames) {
        if (frames <= 0) return false;
        Step();
    }
    return true;
}

// Touchable on two frames in a row, showing alike on both and, if it takes touches, in the same place, so that nothing
// moves it or fades it, or a veil over it, in or out.
Ref<SceneObject> Driver::Wait(std::string_view name, double seconds) {
    struct Look {
        std::optional<Rect> area;
        std::optional<float> showing;
        bool operator==(const Look&) const = default;
    };
    Ref<SceneObject> found, before;
    Look lookBefore;
    const auto settled = [&] {
        found = FindTouchable(name);
        // Only where a touch is to land does it matter that the object keeps still, as a scope's mark never does.
        const bool takesTouches = found && PressReceiver(found);
        const Look look =
            found ? Look{takesTouches ? VisibleRect(*found) : std::nullopt, ShowingThrough(*found)} : Look{};
        const bool steady = found && found == before && look == lookBefore;
        before = found;
        lookBefore = look;
        return steady;
    };
    if (!RunUntil(settled, seconds)) {
        throw DriveError(fmt::format("no \"{}\" became touchable in {} s: {}", name, seconds, WhyNotTouchable(name)));
    }
    return found;
}

Ref<SceneObject> Driver::FindShown(std::string_view name) const {
    for (const Ref<SceneObject>& object : ObjectsNamed(name)) {
        if (!object->GetComponent<RectTransform>() || VisibleRect(*object)) return object;
    }
    return nullptr;
}

void Driver::ExpectGone(std::string_view name, double seconds) {
    if (!RunUntil([&] { return !FindShown(name); }, seconds)) {
        throw DriveError(fmt::format("{} is still shown after {} s", FindShown(name)->GetTransform().Path(), seconds));
    }
}

void Driver::ExpectShown(std::string_view name, double seconds) {
    if (!RunUntil([&] { return bool(FindShown(name)); }, seconds)) {
        throw DriveError(fmt::format("{} is not shown after {} s", name, seconds));
    }
}

void Driver::RequireRunning() const {
    if (!_engine || Application::QuitRequested()) throw DriveError("the game has quit");
    if (Application::IsPaused()) throw DriveError("the game is paused");
}

ManualClock& Driver::Clock() {
    return *_clock->Source();
}

backend::Backend& Driver::Server() {
    if (!_standIn) {
        // A karvex-backend is scripted through its own --script, before the game meets it.
        throw DriveError(_options.standInSettings.empty()
                             ? "there is no stand-in when offline"
                             : "the stand-in is a karvex-backend, which this run cannot script: give it the world "
                               "commands with its --script");
    }
    return *_standIn;
}

}  // namespace karvex::drive
