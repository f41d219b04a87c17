#pragma once

#include <memory>
#include <string>

namespace karvex {

class Engine;

/// The game's window: shows each frame, and reports the mouse as a touch, the keys, its size and its life cycle.
class Window {
public:
    /// Throws Error, with a sentence for the player, when there is no display or no OpenGL ES 3.
    Window(const std::string& title, int width, int height);
    ~Window();
    Window(const Window&) = delete;
    Window& operator=(const Window&) = delete;

    /// Runs frames at the target rate until the game quits or the window is closed.
    void Run(Engine& engine);

private:
    class Surface;

    std::unique_ptr<Surface> _surface;
};

}  // namespace karvex
