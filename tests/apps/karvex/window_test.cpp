/*
 * Starts the game as a child process to check its startup errors and option output, then opens a
 * real window on a private X server and sends it a click and a key. The child runs lose the
 * display variables from their environment, so their results do not hang on the desktop the tests
 * run on. The window test needs its virtual display first, because the window finds the server
 * through environment variables set for the whole process. Xvfb and xdotool have to be on the
 * PATH.
 */
#include "engine/render/window.h"

#include <gmock/gmock.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <future>
#include <string>

#include "engine/content/resources.h"
#include "engine/device/screen.h"
#include "engine/input/input.h"
#include "engine/scene/application.h"
#include "engine/scene/engine.h"
#include "engine/scene/scene_object.h"
#include "engine/scene/time.h"
#include "engine/widgets/canvas.h"
#include "engine/widgets/controls/button.h"
#include "support/base/scratch_folder.h"

namespace karvex {
namespace {

/// An X server of its own on a free display, which is this process's display while it lasts.
class VirtualDisplay {
public:
    VirtualDisplay() {
        int ends[2];
        // A failure here leaves both members at their defaults, so IsReady is false and the
        // destructor has nothing to stop.
        if (pipe(ends) != 0) return;
        const std::string writeEnd = std::to_string(ends[1]);
        // With -displayfd the server picks a free display itself and reports it on the inherited
        // descriptor, so test runs side by side do not fight over a number.
        const char* arguments[] = {"Xvfb",      "-displayfd", writeEnd.c_str(), "-screen", "0", "640x360x24",
                                   "-nolisten", "tcp",        nullptr};
        // A failed spawn leaves the process id unspecified, so it goes back to 0, which the
        // destructor reads as no server.
        if (posix_spawnp(&_server, "Xvfb", nullptr, nullptr, const_cast<char**>(arguments), environ) != 0) _server = 0;
        // Our copy of the write end must go before the read loop: with it open, a server that dies
        // silently would never produce an end of file, and the loop would hang.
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

    // An empty number covers a failed pipe, a failed spawn and a server that quit before it was
    // ready.
    bool IsReady() const { return !_number.empty(); }

private:
    pid_t _server = 0;
    std::string _number;
};

/// What the game printed on one of its streams, and how it ended.
struct Outcome {
    // Stays -1 when the game could not be started or did not exit normally.
    int status = -1;
    std::string printed;
};

// The arguments go through a shell as they stand, so callers quote paths themselves.
Outcome RunGame(const std::string& environment, const std::string& arguments, const char* stream) {
    // The game is looked for beside the test binary, whatever the working directory is.
    const std::string game = (std::filesystem::read_symlink("/proc/self/exe").parent_path() / "karvex").string();
    // The order matters for stderr: it is pointed at the pipe first and stdout dropped after. The
    // other way round, both would end in /dev/null.
    const std::string redirect = std::string(stream) == "stdout" ? "2>/dev/null" : "2>&1 >/dev/null";
    const std::string command = "env -u DISPLAY -u WAYLAND_DISPLAY -u SDL_VIDEODRIVER " + environment + " '" + game +
                                "' " + arguments + " " + redirect;
    Outcome outcome;
    std::FILE* pipe = popen(command.c_str(), "r");
    if (!pipe) return outcome;
    char buffer[4096];
    for (std::size_t read = 0; (read = std::fread(buffer, 1, sizeof buffer, pipe)) > 0;)
        outcome.printed.append(buffer, read);
    const int status = pclose(pipe);
    outcome.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return outcome;
}

TEST(Window, TheGameSaysInOneLineWhyItCannotOpenAWindow) {
    const ScratchFolder dataFolder("options");
    const std::string inFolder = "--data-dir '" + dataFolder.Path().string() + "'";
    // A status of -2 accepts any exit code above 0. The printed text is a regular expression, so "
    // +" in the help cases matches column padding of any width.
    const struct {
        const char* environment;
        std::string arguments;
        const char* stream;
        int status;
        const char* printed;
    } cases[] = {
        {"", inFolder, "stderr", 1, "^karvex: There is no display to open a window on\n$"},
        {"SDL_VIDEODRIVER=dummy", inFolder, "stderr", 1,
         "^karvex: OpenGL ES 3 is not available on this display [^\n]*\n$"},
        {"", "--size 100x50", "stderr", -2, "--size: Value 100 not in range 240 to 8192"},
        {"", "--config /no/such/file.json", "stderr", -2, "--config: File does not exist"},
        {"", "--version", "stdout", 0, "^karvex [0-9]+\\.[0-9]+\\.[0-9]+\n$"},
        {"", "--help", "stdout", 0, "--config FILE +JSON with settings"},
        {"", "--help", "stdout", 0, "--open-link URI +Start as if the player had followed a link"},
    };
    for (const auto& [environment, arguments, stream, status, printed] : cases) {
        const Outcome outcome = RunGame(environment, arguments, stream);
        if (status == -2) {
            EXPECT_GT(outcome.status, 0) << arguments;
        } else {
            EXPECT_EQ(outcome.status, status) << arguments;
        }
        EXPECT_THAT(outcome.printed, testing::ContainsRegex(printed)) << environment << " " << arguments;
    }
}

TEST(Window, DeliversAClickToAButtonAndEscapeAsTheBackKey) {
    const VirtualDisplay display;
    ASSERT_TRUE(display.IsReady());
    // OpenAL Soft's null driver lets the engine start on a machine without a sound device.
    setenv("ALSOFT_DRIVERS", "null", 1);
    const ScratchFolder dataFolder("window");
    int clicks = 0;
    bool back = false;
    {
        // Engine and window end with this block, while the display and the data folder still
        // exist.
        Engine engine({.dataFolder = dataFolder.Path(), .headless = false});
        Window window("Karvex", 640, 360);
        engine.Start();

        // Above the middle, so that a click with its Y the wrong way up misses.
        const auto button = Instantiate(Resources::Load<Button>("ui/Button"), Canvas::Create().GetTransform());
        button->GetComponent("Rect")->SetField("offset", JsonValue::Array({0, 200}));
        button->Clicked.Subscribe([&] { ++clicks; });

        std::future<int> player;
        engine.AddToPhase(phase::Update, [&] {
            // The equality starts xdotool once. It runs on another thread because std::system
            // blocks, and the frames must go on for the events to arrive.
            if (Time::FrameCount() == 3) {
                // The window is as large as the virtual screen, so y 80 is 100 pixels above the
                // middle at 180. Flipped, the click would land at 280.
                player = std::async(std::launch::async, std::system,
                                    "xdotool mousemove 320 80 sleep 0.2 click 1 key Escape");
            }
            // Collected over the frames, so the key still counts when the click is noticed in a
            // later one.
            back |= Input::KeyDown(Key::Escape);
            // The 30 seconds turn a lost event into a failed check instead of an endless run.
            if ((back && clicks > 0) || Time::RealtimeSinceStartup() > 30) Application::Quit();
        });
        window.Run(engine);
        EXPECT_EQ(player.get(), 0);
        EXPECT_EQ(Screen::Width(), 640);
    }
    EXPECT_EQ(clicks, 1);
    EXPECT_TRUE(back);
}

}  // namespace
}  // namespace karvex
