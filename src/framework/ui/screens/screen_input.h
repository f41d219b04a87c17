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

/// Controllers that must last until the scene ends. They are destroyed in the order in which they were added. Their
/// disposal is their destruction, which cannot throw in C++, so no failed disposal stops the others or leaves the list
/// as it was.
class ManagedViewControllers {
public:
    void Add(std::shared_ptr<void> disposable) { _disposables.push_back(std::move(disposable)); }
    void DisposeAllAndClear();

private:
    std::vector<std::shared_ptr<void>> _disposables;
};

/// Objects of the scene that screens need. The shared clan screen logic is not among them: it is one object of its own,
/// which the clan screens find for themselves, and of a type this layer does not know.
class SceneObjectsReferences {
public:
    void Describe(Fields& fields);

    /// The menus' shell; empty in a level.
    const Ref<UiControl>& MenusUiControl() const { return _menusUiControl; }
    const Ref<Camera>& UICamera() const { return _uiCamera; }
    const Ref<RectTransform>& UICanvas() const { return _uiCanvas; }

private:
    Ref<UiControl> _menusUiControl;
    Ref<Camera> _uiCamera;
    Ref<RectTransform> _uiCanvas;
};

/// The scene's two factories of shared views, handed about together.
struct ViewRepository {
    ViewRepository(PopupFactory& popupRepository, WindowFactory& windowRepository);

    Ref<PopupFactory> PopupRepository;
    Ref<WindowFactory> WindowRepository;
};

/// What every screen controller is built from. Copies share the managed controllers.
struct ScreenViewControllerInput {
    /// The managed controllers start empty.
    ScreenViewControllerInput(ScreenViewPresenter& viewPresenter, ViewRepository views,
                              ui::SceneObjectsReferences sceneObjectsReferences);

    const Ref<PopupFactory>& PopupRepository() const { return Views.PopupRepository; }
    const Ref<WindowFactory>& WindowRepository() const { return Views.WindowRepository; }
    const std::shared_ptr<ManagedViewControllers>& ManagedViews() const { return _managedViews; }

    Ref<ScreenViewPresenter> ViewPresenter;
    ViewRepository Views;

private:
    std::shared_ptr<ManagedViewControllers> _managedViews;

public:
    ui::SceneObjectsReferences SceneObjectsReferences;
};

}  // namespace karvex::ui
