#pragma once

#include <memory>
#include <optional>

#include "framework/ui/screens/root_view_controller.h"
#include "framework/ui/screens/screen_input.h"

namespace karvex::menus {

class ScreenTable;

/// The root of a scene's screens. It also owns the controllers that belong to no screen.
class MainRootViewController : public ui::RootViewController {
public:
    /// The table of screens comes last: the controllers belong to features that the menus cannot name, so the game
    /// hands in the table it fills once with every id.
    MainRootViewController(SceneObject& rootObject, ui::ScreenViewPresenter& viewPresenter,
                           ui::WindowFactory& windowFactory, ui::PopupFactory& popupFactory,
                           const ui::SceneObjectsReferences& sceneObjectsReferences, const ScreenTable& screens);
    ~MainRootViewController() override;

    std::shared_ptr<ui::ScreenViewController> CreateScreenViewController(MenusScreen screen) override;
    void Dispose() override;

private:
    /// The controllers that belong to no screen, in a record of their own so that this header need not name the
    /// features they come from, and so that `Dispose` takes them all down in its order at once.
    struct SceneControllers;

    /// Made in the constructor's body, after the owned controllers and before the detachable ones.
    std::optional<ui::ScreenViewControllerInput> _input;
    std::unique_ptr<SceneControllers> _sceneControllers;
    const ScreenTable& _screens;
};

}  // namespace karvex::menus
