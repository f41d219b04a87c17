/*
 * Connects a remote view's load callback to the derived controller's OnLoad, leaving presenting
 * and dismissing to the base class.
 */
#include "framework/ui/views/base_view_controller.h"

#include "base/guard.h"

namespace karvex::ui {

RemoteViewController::RemoteViewController(const Ref<IRemoteView>& view, bool destroyOnDismiss)
    : DefaultViewController(view.As<IView>()) {
    view->SetOnLoad(Guard(this, &RemoteViewController::OnLoad));
    view->SetDestroyOnDismiss(destroyOnDismiss);
}

}  // namespace karvex::ui
