#include "framework/core/app/quit_util.h"

#include "engine/scene/application.h"
#include "engine/scene/global.h"

namespace karvex::core {

namespace {

// On a phone the game only goes to the background and runs on there. The engine's window has no background to go to,
// so this platform's quitter ends the game, after the same pause that going to the background brings, so that
// everything is saved.
class WindowQuitter : public IAppQuitter {
public:
    void Quit() override {
        Application::SetPaused(true);
        Application::Quit();
    }
};

Global<Quitter> quitter;

}  // namespace

void Quitter::Quit() {
    AppQuitter().Quit();
}

IAppQuitter& Quitter::AppQuitter() {
    if (!_appQuitter) _appQuitter = std::make_unique<WindowQuitter>();
    return *_appQuitter;
}

void QuitUtil::Quit() {
    quitter->Quit();
}

}  // namespace karvex::core
