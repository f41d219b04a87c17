#include "framework/core/app/quit_util.h"

#include "engine/scene/application.h"

namespace karvex::core {

// On a phone the game would only go to the background and run on there; the engine's window has no background to go
// to, so the game ends, after the same pause that going to the background brings.
void QuitUtil::Quit() {
    Application::SetPaused(true);
    Application::Quit();
}

}  // namespace karvex::core
