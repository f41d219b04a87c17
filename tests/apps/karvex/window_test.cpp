#include "engine/render/window.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <future>

#include "engine/content/resources.h"
#include "engine/device/screen.h"
#include "engine/input/input.h"
#include "engine/scene/application.h"
#include "engine/scene/engine.h"
#include "engine/scene/scene_object.h"
#include "engine/scene/time.h"
#include "engine/widgets/canvas.h"
#include "engine/widgets/controls/button.h"

namespace karvex {
namespace {

/// An X server of its own on a free display, which is this process's display while it lasts.
class VirtualDisplay {
public:
    VirtualDisplay() {
        int ends[2];
        if (pipe(ends) != 0) return;
        const std::string writeEnd = std::to_string(ends[1]);
        const char* arguments[] = {"Xvfb",      "-displayfd", writeEnd.c_str(), "-screen", "0", "640x360x24",
                                   "-nolisten", "tcp",        nullptr};
        if (posix_spawnp(&_server, "Xvfb", nullptr, nullptr, const_cast<char**>(arguments), environ) != 0) _server = 0;
        close(ends[1]);
        // The server writes its number and a line break once it is ready.
        for (char digit = 0; read(ends[0], &digit, 1) == 1 && digit != '\n';) _number += digit;
        close(ends[0]);
        setenv("DISPLAY", (":" + _number).c_str(), 1);
        setenv("SDL_VIDEODRIVER", "x11", 1);
    }

    ~VirtualDisplay() {
        if (_server == 0) return;
        kill(_server, SIGTERM);
        waitpid(_server, nullptr, 0);
    }

    bool IsReady() const { return !_number.empty(); }

private:
    pid_t _server = 0;
    std::string _number;
};

TEST(Window, DeliversAClickToAButtonAndEscapeAsTheBackKey) {
    const VirtualDisplay display;
    ASSERT_TRUE(display.IsReady());
    setenv("ALSOFT_DRIVERS", "null", 1);
    const auto dataFolder = std::filesystem::path(testing::TempDir()) / ("karvex-window-" + std::to_string(getpid()));
    int clicks = 0;
    bool back = false;
    {
        Engine engine({.dataFolder = dataFolder, .headless = false});
        Window window("Karvex", 640, 360);
        engine.Start();

        // Above the middle, so that a click with its Y the wrong way up misses.
        const auto button = Instantiate(Resources::Load<Button>("ui/Button"), Canvas::Create().GetTransform());
        button->GetComponent("Rect")->SetField("offset", JsonValue::Array({0, 200}));
        button->Clicked.Subscribe([&] { ++clicks; });

        std::future<int> player;
        engine.AddToPhase(phase::Update, [&] {
            if (Time::FrameCount() == 3) {
                player = std::async(std::launch::async, std::system,
                                    "xdotool mousemove 320 80 sleep 0.2 click 1 key Escape");
            }
            back |= Input::KeyDown(Key::Escape);
            if ((back && clicks > 0) || Time::RealtimeSinceStartup() > 30) Application::Quit();
        });
        window.Run(engine);
        EXPECT_EQ(player.get(), 0);
        EXPECT_EQ(Screen::Width(), 640);
    }
    EXPECT_EQ(clicks, 1);
    EXPECT_TRUE(back);
    std::filesystem::remove_all(dataFolder);
}

}  // namespace
}  // namespace karvex
