#pragma once

#include <memory>

#include "framework/ui/screens/root_view_controller.h"

namespace karvex::menus {

class ScreenTable;

/// The root of a scene's screens. It also owns the controllers that belong to no screen.
class MainRootViewController : public ui::RootViewController {
public:
    /// The factories and the scene's references are the presenter's own, so the root takes them from it; the table of
    /// screens is handed in, since the controllers belong to features that the menus cannot name.
    MainRootViewController(SceneObject& rootObject, ui::ScreenViewPresenter& presenter, const ScreenTable& screens);
    ~MainRootViewController() override;

    std::shared_ptr<ui::ScreenViewController> CreateScreenViewController(MenusScreen screen) override;
    void Dispose() override;

private:
    /// The controllers that belong to no screen, in a record of their own so that this header need not name the
    /// features they come from, and so that `Dispose` takes them all down in its order at once.
    struct SceneControllers;

    const ScreenTable& _screens;
    std::unique_ptr<SceneControllers> _sceneControllers;
    ui::ScreenViewControllerInput _input;
};

}  // namespace karvex::menus
