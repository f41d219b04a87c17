#pragma once

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "base/function_ref.h"
#include "engine/content/resources.h"
#include "engine/scene/engine.h"
#include "engine/scene/scene_object.h"
#include "engine/scene/time.h"
#include "support/base/scratch_folder.h"

namespace karvex {

/// A fresh headless engine with the shipped content, a temporary data folder and a clock that moves only when stepped.
/// A logged exception that no `TakeLogged` has claimed fails the test.
class TestEngine {
public:
    static constexpr float FrameSeconds = 0.02F;

    TestEngine();
    ~TestEngine();

    /// Advances the clock and runs one frame.
    void Step(float seconds = FrameSeconds);
    void StepFrames(int count, float secondsEach = FrameSeconds);
    /// Runs frames until that much real time has passed.
    void StepSeconds(float seconds, float secondsEach = FrameSeconds);
    /// Runs frames, letting loopback I/O settle between them, until the condition holds; false if time runs out first.
    /// Fails the test, saying so, when it finds work running on a thread of its own while the condition does not hold.
    bool StepUntil(FunctionRef<bool()> condition, float maxSeconds = 60, float secondsEach = FrameSeconds);
    /// Runs frames until the condition holds; false if that much time passes on the wall first. For work on threads of
    /// its own, which stepped frames neither wait for nor measure: any number of frames may pass before it has ended.
    bool StepUntilOnTheWall(FunctionRef<bool()> condition, std::chrono::seconds patience = std::chrono::seconds(30));

    /// Ends the engine and makes a new one over the same data folder and clock, as a new launch would.
    void Relaunch();

    /// Adds a shipped resource, hiding any of that path; ".json" is implied.
    void AddResource(std::string path, std::string text);
    void AddScene(const std::string& name, std::string json);
    /// Instantiates a template that is written in the test.
    SceneObject& Spawn(std::string json);
    template <class T>
    T& Spawn(std::string json) {
        return *Spawn(std::move(json)).GetComponentInChildren<T>(true);
    }
    /// A component on a new object of its own.
    template <class T>
    T& Add(std::string name = "Object") {
        return SceneObject::Create(std::move(name)).AddComponent<T>();
    }

    /// Removes the log messages that contain the text, and answers how many there were.
    int TakeLogged(std::string_view text);
    /// The errors and exceptions that were logged and not taken.
    std::vector<std::string> LoggedErrors() const;

    ManualClock& Clock() { return *_clock; }
    const std::filesystem::path& DataPath() const { return _dataFolder.Path(); }

private:
    class Recorder;

    void Launch();

    ScratchFolder _dataFolder;
    std::shared_ptr<ManualClock> _clock;
    std::unique_ptr<Recorder> _recorder;
    std::unique_ptr<Engine> _engine;
    int _spawned = 0;
};

/// `using Gate = EngineTest;` then `TEST_F(Gate, Opens)`. The start-up hooks wait for `Engine::Current().Start()`.
class EngineTest : public ::testing::Test, public TestEngine {};

}  // namespace karvex
