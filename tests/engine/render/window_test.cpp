#include "engine/render/window.h"

#include <signal.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <vector>

#include <fmt/core.h>
#include <gmock/gmock.h>

#include "base/errors.h"
#include "engine/device/screen.h"
#include "engine/input/input.h"
#include "engine/render/graphics.h"
#include "engine/scene/application.h"
#include "engine/widgets/canvas.h"
#include "support/engine/engine_test.h"

namespace karvex {
namespace {

/// An X server of the test's own, which is the process's display while it runs.
class VirtualDisplay {
public:
    explicit VirtualDisplay(const char* size = "400x300")
        : _server(
              popen(fmt::format("echo $$; exec Xvfb -displayfd 1 -screen 0 {}x24 2>/dev/null", size).c_str(), "r")) {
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

// A window taller than wide shows the landscape game turned a quarter, its top towards the window's right edge, as a
// phone held upright does; the mouse is turned with it.
TEST_F(GameWindow, ATallOneShowsTheGameTurnedAndTurnsTheMouseWithIt) {
    const VirtualDisplay display("300x400");
    Window window("Test", 300, 400);
    EXPECT_TRUE(Screen::IsTurned());
    EXPECT_EQ(Screen::Width(), 400);
    EXPECT_EQ(Screen::Height(), 300);
    EXPECT_EQ(Screen::Orientation(), ScreenOrientation::Landscape);
    Spawn(R"({"Camera": {"clearMode": "Color", "backgroundColor": "#00ff00"}})");

    std::vector<Vector2> tapped;
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    Engine::Current().AddToPhase(phase::Update, [&, frames = 0]() mutable {
        // The window's top left corner, then a point near its bottom right.
        if (++frames == 3) EXPECT_EQ(std::system("xdotool mousemove 0 0 click 1 mousemove 280 350 click 1"), 0);
        for (const Touch& touch : Input::Touches()) {
            if (touch.phase == TouchPhase::Ended) tapped.push_back(touch.position);
        }
        if (tapped.size() == 2 || std::chrono::steady_clock::now() > deadline) Application::Quit();
    });
    window.Run(Engine::Current());

    // The game's bottom left corner, and a point near its top right.
    EXPECT_THAT(tapped, testing::ElementsAre(Vector2{0, 0}, Vector2{350, 280}));
}

TEST(ScreenTurn, OnlyAWindowTallerThanWideIsTurnedAndAPointGoesThereAndBack) {
    struct Case {
        int width, height;
        bool turned;
        int screenWidth, screenHeight;
    };
    for (const Case& given : {Case{1280, 720, false, 1280, 720}, Case{720, 720, false, 720, 720},
                              Case{500, 800, true, 800, 500}, Case{1080, 2340, true, 2340, 1080}}) {
        Screen::SetWindowSize(given.width, given.height);
        EXPECT_EQ(Screen::IsTurned(), given.turned) << given.width << "x" << given.height;
        EXPECT_EQ(Screen::Width(), given.screenWidth);
        EXPECT_EQ(Screen::Height(), given.screenHeight);
        EXPECT_EQ(Screen::WindowWidth(), given.width);
        EXPECT_EQ(Screen::WindowHeight(), given.height);
        const Vector2 point{37, 411};
        EXPECT_EQ(Screen::ToWindow(Screen::FromWindow(point)), point);
    }
    // Body text, 21 units of the canvas, stays readable in any window from 500 x 800 to 1920 x 1080.
    for (const auto& [width, height] : {std::pair{500, 800}, {800, 500}, {600, 900}, {1280, 720}, {1920, 1080}}) {
        Screen::SetWindowSize(width, height);
        EXPECT_GE(21 * Canvas::ScaleFactor(), 11) << width << "x" << height;
    }
    // In a tall window the top left pixel is the game's bottom left one, and the bottom left the game's bottom right.
    Screen::SetWindowSize(500, 800);
    EXPECT_EQ(Screen::FromWindow({0, 799}), (Vector2{0, 0}));
    EXPECT_EQ(Screen::FromWindow({0, 0}), (Vector2{799, 0}));
    EXPECT_EQ(Screen::FromWindow({499, 799}), (Vector2{0, 499}));
    Screen::SetSize(1280, 720);
    EXPECT_FALSE(Screen::IsTurned());
}

}  // namespace
}  // namespace karvex
