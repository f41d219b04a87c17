#include "engine/render/window.h"

#include <signal.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <optional>

#include "base/errors.h"
#include "engine/device/screen.h"
#include "engine/input/input.h"
#include "engine/render/graphics.h"
#include "engine/scene/application.h"
#include "support/engine/engine_test.h"

namespace karvex {
namespace {

/// An X server of the test's own, which is the process's display while it runs.
class VirtualDisplay {
public:
    VirtualDisplay() : _server(popen("echo $$; exec Xvfb -displayfd 1 -screen 0 400x300x24 2>/dev/null", "r")) {
        int number = 0;
        if (std::fscanf(_server, "%d %d", &_process, &number) != 2) throw Error("Xvfb did not start");
        setenv("DISPLAY", (":" + std::to_string(number)).c_str(), 1);
        setenv("SDL_VIDEODRIVER", "x11", 1);
    }
    ~VirtualDisplay() {
        unsetenv("DISPLAY");
        unsetenv("SDL_VIDEODRIVER");
        kill(_process, SIGTERM);
        pclose(_server);
    }

private:
    std::FILE* _server;
    int _process = 0;
};

using GameWindow = EngineTest;

TEST_F(GameWindow, DrawsAndDeliversAClickAsATouchAndEscapeAsAKey) {
    const VirtualDisplay display;
    Window window("Test", 400, 300);
    EXPECT_EQ(Screen::Width(), 400);
    Spawn(R"({"Camera": {"clearMode": "Color", "backgroundColor": "#00ff00"}})");

    std::optional<Vector2> tapped;
    bool escaped = false;
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    Engine::Current().AddToPhase(phase::Update, [&, frames = 0]() mutable {
        if (++frames == 3) EXPECT_EQ(std::system("xdotool mousemove 100 50 sleep 0.1 click 1 key Escape"), 0);
        for (const Touch& touch : Input::Touches()) {
            if (touch.phase == TouchPhase::Ended) tapped = touch.position;
        }
        escaped |= Input::KeyDown(Key::Escape);
        if ((tapped && escaped) || std::chrono::steady_clock::now() > deadline) Application::Quit();
    });
    window.Run(Engine::Current());

    EXPECT_EQ(tapped, (Vector2{100, 249}));
    EXPECT_TRUE(escaped);
    EXPECT_EQ(Graphics::ReadScreen().At(200, 150), (Color32{0, 255, 0}));
}

}  // namespace
}  // namespace karvex
