/*
 * Opens an SDL window with an OpenGL ES context and drives the engine's frames from it. Its
 * surface hooks three steps into the engine's phases: waiting for the next frame's time, feeding
 * SDL events to input and application state, and drawing and presenting. While the application is
 * paused no frames run, and the loop reads events itself so that it can notice the window coming
 * back. Everything depends on the surface being built first, since it holds the video system,
 * window, context and device.
 */
#include "engine/render/window.h"

#include <SDL.h>
#include <fmt/core.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <optional>
#include <thread>

#include "base/errors.h"
#include "base/guard.h"
#include "engine/device/device.h"
#include "engine/device/screen.h"
#include "engine/input/input.h"
#include "engine/render/gl/device.h"
#include "engine/render/pipeline/frame.h"
#include "engine/scene/application.h"
#include "engine/scene/engine.h"

namespace karvex {
namespace {

using Clock = std::chrono::steady_clock;

// The mouse acts as one finger, so its presses and moves share this id.
constexpr int MouseTouch = 0;
constexpr int SmallestSide = 240;
// The longest that a paused loop sleeps before it looks again whether to quit or resume.
constexpr int PausedWaitMilliseconds = 200;
/// For a game that names no rate, in case the display does not hold frames back.
constexpr int HighestFrameRate = 240;

/// Keeps SDL's video part open.
struct Video {
    Video() {
        // Without a display SDL falls back to drivers that show nothing, so only one that was asked for may be such.
        const bool driverChosen = std::getenv("SDL_VIDEODRIVER") != nullptr;
        const bool hasDisplay = std::getenv("DISPLAY") || std::getenv("WAYLAND_DISPLAY");
        if ((driverChosen || hasDisplay) && SDL_InitSubSystem(SDL_INIT_VIDEO) == 0) {
            const std::string_view driver = SDL_GetCurrentVideoDriver();
            if (driverChosen || (driver != "offscreen" && driver != "dummy")) return;
            // The destructor does not run for a constructor that throws, so the subsystem is
            // closed here.
            SDL_QuitSubSystem(SDL_INIT_VIDEO);
        }
        throw Error("There is no display to open a window on");
    }
    ~Video() { SDL_QuitSubSystem(SDL_INIT_VIDEO); }
};

// Passes on what SDL created, or throws with SDL's own message if that is null.
template <class T>
T* Required(T* created) {
    if (!created) throw Error(fmt::format("OpenGL ES 3 is not available on this display ({})", SDL_GetError()));
    return created;
}

SDL_Window* OpenWindow(const std::string& title, int width, int height) {
    // SDL applies these attributes when the window is created, so they have to be set before it.
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_ES);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 0);
    // The window needs no depth, as the scene is drawn into the frame's own target and then
    // presented.
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 0);
    for (const SDL_GLattr channel : {SDL_GL_RED_SIZE, SDL_GL_GREEN_SIZE, SDL_GL_BLUE_SIZE})
        SDL_GL_SetAttribute(channel, 8);
    return Required(SDL_CreateWindow(title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, width, height,
                                     SDL_WINDOW_OPENGL | SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI));
}

// Left and right modifiers, and both Enter keys, count as one key. The rest are looked up by SDL's
// name for them, and Handle drops a key that has no match.
std::optional<Key> KeyOf(SDL_Keycode code) {
    switch (code) {
        case SDLK_RETURN:
        case SDLK_KP_ENTER: return Key::Enter;
        case SDLK_LSHIFT:
        case SDLK_RSHIFT: return Key::Shift;
        case SDLK_LCTRL:
        case SDLK_RCTRL: return Key::Control;
        case SDLK_AC_BACK: return Key::Escape;
        default: return KeyNamed(SDL_GetKeyName(code));
    }
}

}  // namespace

class Window::Surface : public Tracked {
public:
    Surface(const std::string& title, int width, int height)
        : _window(OpenWindow(title, width, height), &SDL_DestroyWindow),
          _context(Required(SDL_GL_CreateContext(_window.get())), &SDL_GL_DeleteContext) {
        SDL_SetWindowMinimumSize(_window.get(), SmallestSide, SmallestSide);
        SDL_GL_SetSwapInterval(1);
        // Tells Screen the real size before the first frame, without waiting for a resize event.
        ReportSize();
    }

    void ReadEvents() {
        for (SDL_Event event; SDL_PollEvent(&event);) Handle(event);
    }

    void Draw() {
        Graphics::DrawFrame();
        _device.Present(Frame::Get().ScreenTarget(), Screen::IsTurned());
        SDL_GL_SwapWindow(_window.get());
    }

    void WaitForFrame() {
        const int rate = Application::TargetFrameRate() > 0 ? Application::TargetFrameRate() : HighestFrameRate;
        std::this_thread::sleep_until(_nextFrame);
        // A late frame moves the schedule on instead of being made up by a burst. At 60 frames a
        // second, a frame due at 100 ms sets the next to about 116.7 ms; if it only starts at 150
        // ms, the next is due at 150 ms.
        _nextFrame = std::max(_nextFrame + Clock::duration(std::chrono::seconds(1)) / rate, Clock::now());
    }

private:
    void Handle(const SDL_Event& event) {
        switch (event.type) {
            case SDL_QUIT: Application::SetPaused(true); return Application::Quit();
            case SDL_WINDOWEVENT: return Handle(event.window);
            case SDL_MOUSEBUTTONDOWN:
            case SDL_MOUSEBUTTONUP: return Handle(event.button);
            case SDL_MOUSEMOTION: return InputFeed::TouchMove(MouseTouch, ToScreen(event.motion.x, event.motion.y));
            case SDL_MOUSEWHEEL: return InputFeed::Scroll(event.wheel.preciseY);
            case SDL_KEYDOWN:
            case SDL_KEYUP: return Handle(event.key);
            case SDL_TEXTINPUT: return InputFeed::Type(event.text.text);
            case SDL_APP_LOWMEMORY: return Application::NotifyLowMemory();
        }
    }

    void Handle(const SDL_WindowEvent& event) {
        switch (event.event) {
            case SDL_WINDOWEVENT_SIZE_CHANGED: return ReportSize();
            case SDL_WINDOWEVENT_MINIMIZED: return Application::SetPaused(true);
            case SDL_WINDOWEVENT_RESTORED:
            case SDL_WINDOWEVENT_MAXIMIZED: return Application::SetPaused(false);
            case SDL_WINDOWEVENT_FOCUS_GAINED: return Application::SetFocused(true);
            // The release of a held key or button may go to another window, so held input is
            // cancelled before the focus change is reported.
            case SDL_WINDOWEVENT_FOCUS_LOST: InputFeed::CancelAll(); return Application::SetFocused(false);
        }
    }

    void Handle(const SDL_MouseButtonEvent& event) {
        if (event.button != SDL_BUTTON_LEFT) return;
        (event.state == SDL_PRESSED ? InputFeed::TouchDown : InputFeed::TouchUp)(MouseTouch,
                                                                                 ToScreen(event.x, event.y));
    }

    void Handle(const SDL_KeyboardEvent& event) {
        const std::optional<Key> key = KeyOf(event.keysym.sym);
        // SDL repeats the key-down event while a key is held; only the first counts as a press.
        if (key && !event.repeat) (event.state == SDL_PRESSED ? InputFeed::KeyPress : InputFeed::KeyRelease)(*key);
    }

    void ReportSize() {
        int width = 0;
        int height = 0;
        // This size is in pixels, which on a high-density display outnumber the units of the
        // window's size and mouse positions.
        SDL_GL_GetDrawableSize(_window.get(), &width, &height);
        Screen::SetWindowSize(width, height);
    }

    // Flips y to run upwards and scales to pixels. In an 800 by 600 window drawn 1600 pixels wide,
    // (100, 0) becomes (200, 1198) before Screen converts it.
    Vector2 ToScreen(int x, int y) const {
        int width = 1;
        int height = 1;
        SDL_GetWindowSize(_window.get(), &width, &height);
        const float pixelsPerPoint = static_cast<float>(Screen::WindowWidth()) / static_cast<float>(width);
        return Screen::FromWindow(Vector2{static_cast<float>(x), static_cast<float>(height - 1 - y)} * pixelsPerPoint);
    }

    // The order matters: members are built from the top and destroyed from the bottom, so the
    // device goes while its context exists, the context before its window, and SDL's video part
    // last.
    Video _video;
    std::unique_ptr<SDL_Window, void (*)(SDL_Window*)> _window;
    std::unique_ptr<void, void (*)(void*)> _context;
    gl::Device _device;
    Clock::time_point _nextFrame;
};

Window::Window(const std::string& title, int width, int height)
    : _surface(std::make_unique<Surface>(title, width, height)) {
    Desktop::Attach(Desktop::OfSession());
    // Sent once the surface exists, so listeners find a current GL context.
    Graphics::Opened()();
}

Window::~Window() {
    // Runs before the surface is destroyed, as members outlive the destructor's body.
    Desktop::Attach({});
}

void Window::Run(Engine& engine) {
    // The wait is the time phase's, so that a monitor sees it as idle time.
    engine.AddToPhase(phase::Time, Guard(_surface.get(), &Surface::WaitForFrame), -100);
    engine.AddToPhase(phase::Input, Guard(_surface.get(), &Surface::ReadEvents), -200);
    engine.AddToPhase(phase::Draw, Guard(_surface.get(), &Surface::Draw));
    while (!Application::QuitRequested()) {
        if (Application::IsPaused()) {
            // With a null event SDL leaves what arrived in the queue, for ReadEvents to handle.
            SDL_WaitEventTimeout(nullptr, PausedWaitMilliseconds);
            _surface->ReadEvents();
        } else {
            engine.RunFrame();
            Screen::MaySleep() ? SDL_EnableScreenSaver() : SDL_DisableScreenSaver();
        }
    }
}

}  // namespace karvex
