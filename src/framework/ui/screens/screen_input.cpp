#include "framework/ui/screens/screen_input.h"

#include "engine/render/camera.h"
#include "engine/widgets/rect_transform.h"
#include "framework/ui/screens/screen_view_presenter.h"
#include "framework/ui/screens/ui_control.h"

namespace karvex::ui {

// Each entry is torn down by its destructor, which cannot throw, so the loop always runs to the end and a teardown that
// fails half way, leaving the list as it was, does not arise here. The list is taken out before the loop: a controller
// that registers another while it goes keeps that one for the next clearing.
void ManagedViewControllers::DisposeAllAndClear() {
    for (auto& disposable : std::exchange(_disposables, {})) disposable.reset();
}

// The shared clan screen logic is not among the references: it belongs to the clans feature, above this floor, and
// screens reach it as `clans::ClansView::Ensure()`, which the menus set up.
void SceneObjectsReferences::Describe(Fields& fields) {
    fields("menusUiControl", _menusUiControl);
    fields("uiCamera", _uiCamera);
    fields("uiCanvas", _uiCanvas);
}

ViewRepository::ViewRepository(PopupFactory& popupRepository, WindowFactory& windowRepository)
    : PopupRepository(&popupRepository), WindowRepository(&windowRepository) {}

ScreenViewControllerInput::ScreenViewControllerInput(ScreenViewPresenter& viewPresenter, ViewRepository views,
                                                     ui::SceneObjectsReferences sceneObjectsReferences)
    : ViewPresenter(&viewPresenter),
      Views(std::move(views)),
      _managedViews(std::make_shared<ManagedViewControllers>()),
      SceneObjectsReferences(std::move(sceneObjectsReferences)) {}

}  // namespace karvex::ui
