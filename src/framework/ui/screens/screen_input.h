#pragma once

#include <memory>
#include <utility>
#include <vector>

#include "base/ref.h"

namespace karvex {
class Camera;
class Fields;
class RectTransform;
}  // namespace karvex

namespace karvex::ui {

class PopupFactory;
class ScreenViewPresenter;
class UiControl;
class WindowFactory;

/// Controllers that must last until the scene ends. They are destroyed in the order in which they were added.
class ManagedViewControllers {
public:
    void Add(std::shared_ptr<void> disposable) { _disposables.push_back(std::move(disposable)); }
    void DisposeAllAndClear();

private:
    std::vector<std::shared_ptr<void>> _disposables;
};

/// Objects of the scene that screens need. The shared clan screen logic is not among them: it is one object of its own,
/// which the clan screens find for themselves, and of a type this layer does not know.
struct SceneObjectsReferences {
    void Describe(Fields& fields);

    /// The menus' shell; empty in a level.
    Ref<UiControl> menusUiControl;
    Ref<Camera> uiCamera;
    Ref<RectTransform> uiCanvas;
};

/// What every screen controller is built from. Copies share the managed controllers.
struct ScreenViewControllerInput {
    /// The factories and the scene's objects are the presenter's own, so they are read from it rather than passed
    /// beside it. The managed controllers start empty.
    explicit ScreenViewControllerInput(ScreenViewPresenter& presenter);

    Ref<ScreenViewPresenter> ViewPresenter;
    // The two factories stand here directly rather than in a record of their own: nothing passes them about apart
    // from this input, and each controller reaches them as these two members.
    Ref<PopupFactory> PopupRepository;
    Ref<WindowFactory> WindowRepository;
    std::shared_ptr<ManagedViewControllers> ManagedViews;
    ui::SceneObjectsReferences SceneObjectsReferences;
};

}  // namespace karvex::ui
