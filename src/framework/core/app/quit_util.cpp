#include "framework/core/app/quit_util.h"

#include "engine/scene/application.h"

namespace karvex::core {

void QuitUtil::Quit() {
    Application::SetPaused(true);
    Application::Quit();
}

}  // namespace karvex::core
