/*
 * Runs a screen with two sub-views, one found under the screen's view at construction and one
 * delivered by a download. Presenting shows the screen first, then sub-view A if the service is
 * enabled, then requests B, whose real controller replaces a placeholder on arrival. Dismissing
 * reaches both sub-controllers, whether or not they were presented.
 */
#include "framework/ui/views/example/feature_a.h"

#include "base/errors.h"
#include "base/guard.h"

namespace karvex::ui::example {

KARVEX_COMPONENT(FeatureAScreenView);
KARVEX_COMPONENT(SubFeatureAView);
KARVEX_COMPONENT(SubFeatureBView);

void BundleDownloader::Download(const std::string&, std::function<void(SceneObject&)>) {}

SubFeatureAViewController::SubFeatureAViewController(const Ref<SubFeatureAView>& view,
                                                     const Ref<SubFeatureService>& service)
    : BaseViewController(view), _service(service) {}

void SubFeatureAViewController::OnPresent() {
    // The base ignores Present while already presenting, so repeated calls do not subscribe twice.
    _service->ThisHappened.Subscribe(this, &SubFeatureAViewController::OnThisHappened);
}

void SubFeatureAViewController::OnDismiss() {
    // Also runs without an earlier subscription, for example when the service was disabled at
    // presentation.
    _service->ThisHappened.Unsubscribe(this, &SubFeatureAViewController::OnThisHappened);
}

// A view with no sub-view A makes construction throw, because the sub-controller's base rejects an
// empty view.
FeatureAScreenViewController::FeatureAScreenViewController(const Ref<FeatureAScreenView>& view,
                                                           const Ref<SubFeatureService>& service,
                                                           const Ref<IBundleDownloader>& bundleDownloader)
    : _view(view),
      _service(service),
      _bundleDownloader(bundleDownloader),
      _subFeatureA(std::make_unique<SubFeatureAViewController>(
          view ? view->GetComponentInChildren<SubFeatureAView>(true) : Ref<SubFeatureAView>(), service)),
      _subFeatureB(std::make_unique<DummyViewController>()) {
    if (!view) throw ArgumentError("view");
}

void FeatureAScreenViewController::OnPresent() {
    _view->Show();
    // Read only at this moment, so enabling the service later does not present A until the next
    // Present.
    if (_service->IsEnabled()) _subFeatureA->Present();
    _bundleDownloader->Download(SubFeatureBObject, Guard(this, &FeatureAScreenViewController::OnSubFeatureBLoaded));
}

void FeatureAScreenViewController::OnDismiss() {
    // As in the controllers' base: a scene being torn down may have destroyed the view already.
    if (_view) _view->Dismiss();
    _subFeatureA->Dismiss();
    _subFeatureB->Dismiss();
}

void FeatureAScreenViewController::OnSubFeatureBLoaded(SceneObject& loaded) {
    const Ref<IView> view = loaded.GetComponentInChildren<SubFeatureBView>(true);
    // An object that carries no sub-view B leaves the placeholder in place, which presents and dismisses nothing.
    if (!view) return;
    // Stored in the member so that the screen's later Dismiss reaches the loaded view.
    _subFeatureB = std::make_unique<DefaultViewController>(view);
    _subFeatureB->Present();
}

}  // namespace karvex::ui::example
