/*
 * Runs an engine on a manual clock and records what it logs. Step is the one place where time
 * moves: it settles threaded work, advances the clock and runs a frame, and the other stepping
 * methods loop over it. Templates and scenes written in a test enter through AddResource as
 * in-memory sources. The recorder outlives each engine, so messages gather across relaunches until
 * they are taken.
 */
#include "support/engine/engine_test.h"

#include "engine/scene/thread_work.h"

#include <cmath>
#include <mutex>

#include "base/log.h"
#include "engine/content/content_source.h"
#include "engine/device/settings.h"
#include "engine/http/network_io.h"

namespace karvex {

/// Keeps what is logged, from any thread.
class TestEngine::Recorder {
public:
    // Matching is by case-sensitive substring, so an empty text takes every entry.
    int Take(std::string_view text) {
        const std::lock_guard lock(_mutex);
        return static_cast<int>(std::erase_if(
            _entries, [text](const Entry& entry) { return entry.message.find(text) != std::string::npos; }));
    }

    std::vector<std::string> AtLeast(LogLevel level) {
        const std::lock_guard lock(_mutex);
        std::vector<std::string> messages;
        for (const Entry& entry : _entries) {
            if (entry.level >= level) messages.push_back(entry.message);
        }
        return messages;
    }

private:
    struct Entry {
        LogLevel level;
        std::string message;
    };

    std::mutex _mutex;
    std::vector<Entry> _entries;
    // Declared last, so the mutex and the entries exist before the listener can be called and are
    // destroyed after it.
    LogListener _listener{[this](LogLevel level, std::string_view message) {
        const std::lock_guard lock(_mutex);
        _entries.push_back({level, std::string(message)});
    }};
};

TestEngine::TestEngine() : _clock(std::make_shared<ManualClock>()), _recorder(std::make_unique<Recorder>()) {
    Launch();
}

TestEngine::~TestEngine() {
    // The engine ends first, while the recorder still listens, so an exception logged during
    // shutdown fails the test too.
    _engine.reset();
    for (const std::string& message : _recorder->AtLeast(LogLevel::Exception)) {
        ADD_FAILURE() << "An exception was logged: " << message;
    }
}

void TestEngine::Launch() {
    EngineOptions options;
    options.clock = _clock;
    options.dataFolder = _dataFolder.Path();
    _engine = std::make_unique<Engine>(std::move(options));
    // No content host: the shipped one is beyond loopback. The fixtures that serve bundles point the game at theirs.
    Settings::Override("bundles", R"({"contentUrl": ""})");
}

void TestEngine::Relaunch() {
    // Without this reset, the assignment in Launch would build the new engine before destroying
    // the old one, and two would exist at once.
    _engine.reset();
    Launch();
}

void TestEngine::Step(float seconds) {
    // What a thread made is there for the frame after it began, however slow the thread.
    network_io::SettleWork();
    _clock->Advance(seconds);
    _engine->RunFrame();
}

void TestEngine::StepFrames(int count, float secondsEach) {
    for (int frame = 0; frame < count; ++frame) Step(secondsEach);
}

void TestEngine::StepSeconds(float seconds, float secondsEach) {
    constexpr float RoundingSlack = 1e-3F;
    // A part of a frame counts as a whole one: 0.05 s at 0.02 s is 2.5, so 3 frames run. The slack
    // keeps a quotient that rounding left just above 3 from becoming 4.
    StepFrames(static_cast<int>(std::ceil(seconds / secondsEach - RoundingSlack)), secondsEach);
}

bool TestEngine::StepUntil(FunctionRef<bool()> condition, float maxSeconds, float secondsEach) {
    // The condition is tested before the time limit, so one that already holds runs no frame, and
    // one met by the last frame still counts.
    for (double elapsed = 0; !condition(); elapsed += secondsEach) {
        network_io::Settle();
        if (ThreadWork::Running() > 0) {
            ADD_FAILURE()
                << "StepUntil waits while work runs on a thread of its own, which stepped frames neither wait "
                   "for nor measure: wait with StepUntilOnTheWall";
            return false;
        }
        if (elapsed >= maxSeconds) return false;
        Step(secondsEach);
    }
    return true;
}

bool TestEngine::StepUntilOnTheWall(FunctionRef<bool()> condition, std::chrono::seconds patience) {
    const auto deadline = std::chrono::steady_clock::now() + patience;
    while (!condition()) {
        if (std::chrono::steady_clock::now() > deadline) return false;
        network_io::Settle();
        Step();
    }
    return true;
}

void TestEngine::AddResource(std::string path, std::string text) {
    // A dot in the last part of the path counts as an extension: "door" becomes "door.json", but
    // "door.v2" stays as it is.
    if (!std::filesystem::path(path).has_extension()) path += ".json";
    std::map<std::string, std::string> files{{std::move(path), std::move(text)}};
    ContentLibrary::Shipped().AddSource(std::make_unique<MemorySource>(std::move(files)));
}

void TestEngine::AddScene(const std::string& name, std::string json) {
    AddResource("scenes/" + name + ".json", std::move(json));
}

SceneObject& TestEngine::Spawn(std::string json) {
    // The counter gives each template a path of its own, so a later one does not hide an earlier
    // one.
    const std::string name = "Spawned" + std::to_string(++_spawned);
    AddResource(name, std::move(json));
    return *Instantiate(Resources::Load<SceneObject>(name));
}

int TestEngine::TakeLogged(std::string_view text) {
    return _recorder->Take(text);
}

std::vector<std::string> TestEngine::LoggedErrors() const {
    return _recorder->AtLeast(LogLevel::Error);
}

}  // namespace karvex
