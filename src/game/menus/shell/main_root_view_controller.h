#pragma once

#include <memory>

#include "framework/ui/screens/root_view_controller.h"

namespace karvex::menus {

class ScreenTable;

/// The root of a scene's screens. It also owns the controllers that belong to no screen.
class MainRootViewController : public ui::RootViewController {
public:
    MainRootViewController(SceneObject& rootObject, ui::ScreenViewPresenter& presenter, const ScreenTable& screens);
    ~MainRootViewController() override;

    std::shared_ptr<ui::ScreenViewController> CreateScreenViewController(MenusScreen screen) override;
    void Dispose() override;

private:
    struct SceneControllers;

    const ScreenTable& _screens;
    ui::ScreenViewControllerInput _input;
    std::unique_ptr<SceneControllers> _sceneControllers;
};

}  // namespace karvex::menus
