/*
 * Holds views, bare or with a controller, under one container and shows or hides them together.
 * Adding only places a view; enabling the container activates the views and tells their
 * controllers. Dismissing hides them, and either keeps the lists for the next enabling or destroys
 * the views and empties both.
 */
#include "framework/ui/screens/view_container.h"

#include <utility>

#include "engine/math/quaternion.h"
#include "engine/widgets/rect_transform.h"
#include "framework/ui/layout/widget_helpers.h"

namespace karvex::ui {

KARVEX_COMPONENT(ViewContainer);

void ViewContainer::AddViewController(std::shared_ptr<ViewController> viewController) {
    // Taken before the controller is moved into the list. It may be empty, in which case the
    // controller is still listed but nothing is placed.
    const Ref<SceneObject> view = viewController->GetSceneObject();
    _presentedViewControllers.push_back(std::move(viewController));
    if (view) InflateViewOnContainer(*view);
}

void ViewContainer::AddView(SceneObject& view) {
    _presentedViews.emplace_back(&view);
    InflateViewOnContainer(view);
}

void ViewContainer::OnEnable() {
    for (const Ref<SceneObject>& view : _presentedViews) {
        if (view) view->SetActive(true);
    }
    for (const auto& controller : _presentedViewControllers) {
        const Ref<SceneObject> view = controller->GetSceneObject();
        // A controller whose view is gone is not told that it is presented, and `DismissViews`
        // passes over it in the same way.
        if (!view) continue;
        view->SetActive(true);
        controller->OnPresent();
    }
}

void ViewContainer::DismissViews(bool destroyOnDismiss) {
    for (const Ref<SceneObject>& view : _presentedViews) {
        if (!view) continue;
        view->SetActive(false);
        if (destroyOnDismiss) Destroy(view);
    }
    for (const auto& controller : _presentedViewControllers) {
        const Ref<SceneObject> view = controller->GetSceneObject();
        if (!view) continue;
        view->SetActive(false);
        // The view is already inactive here but not yet destroyed, so the controller can still
        // reach it.
        controller->OnDismiss();
        if (destroyOnDismiss) controller->DestroyView();
    }
    // When the views are only hidden, the lists must survive, because `OnEnable` finds in them
    // what to show again.
    if (!destroyOnDismiss) return;
    _presentedViews.clear();
    _presentedViewControllers.clear();
}

void ViewContainer::InflateViewOnContainer(SceneObject& view) {
    Transform& placed = view.GetTransform();
    view.SetLayer(GetSceneObject().Layer());
    placed.SetLocalPosition({});
    placed.SetLocalRotation(Quaternion::Identity);
    placed.SetParent(GetTransform(), true);
    // Set after the change of parent, so the local scale ends at 1 whatever that change did to it.
    placed.SetLocalScale({1, 1, 1});
    // A widget is held to the container's sides, so that it fills the container and follows it. The widget system
    // notices the new parent by itself at its next layout pass.
    if (const auto widget = view.GetComponent<RectTransform>(); widget && GetComponent<RectTransform>())
        UIRectExtensions::SetAnchorsWithPadding(*widget, GetTransform(), UIRectExtensions::AnchorPadding::Zero);
}

}  // namespace karvex::ui
