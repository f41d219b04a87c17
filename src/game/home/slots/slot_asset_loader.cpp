#include "game/home/slots/slot_asset_loader.h"

#include <algorithm>

#include "base/guard.h"

#include "engine/routines/waits.h"
#include "engine/sdk/reporting.h"
#include "framework/core/assets/weak_reference.h"
#include "framework/core/tasks/routine_helper.h"
#include "game/app/app.h"
#include "game/bundles/bundles.h"

namespace karvex::home {

CompositeBundleSlotAssetLoader::CompositeBundleSlotAssetLoader(bundles::Bundles& bundlesController,
                                                               std::string_view featureName)
    : _id(featureName),
      _routines(App::RoutineHelper()),
      _bundlesController(bundlesController),
      _telemetry(featureName) {}

// The request runs on the application's routine runner, which outlives the card: a request still waiting out its
// retry delay would otherwise wake on a loader that is gone.
CompositeBundleSlotAssetLoader::~CompositeBundleSlotAssetLoader() {
    _routines.StopRoutine(_request);
}

void CompositeBundleSlotAssetLoader::AddBundles(std::span<const std::string> bundleNames) {
    auto& reporter = sdk::Get<sdk::CrashReporter>();
    for (const std::string& name : bundleNames) {
        if (name.empty())
            reporter.AddBreadcrumb("CompositeBundle [" + _id + "] is Requesting a bundle with a null name");
        bundles::IBundle* bundle = _bundlesController.GetBundle(name);
        if (!bundle) {
            reporter.AddBreadcrumb("CompositeBundle [" + _id + "] requested bundle " + name + " but got a null bundle");
            // No empty entry is kept for it: the readiness and cache checks would pass over it, and it is never
            // requested, so the set is the same without it.
            continue;
        }
        if (std::ranges::find(_bundles, bundle) == _bundles.end()) _bundles.push_back(bundle);
    }
}

bool CompositeBundleSlotAssetLoader::IsReady() const {
    return _bundlesController.IsReady(_bundles);
}

bool CompositeBundleSlotAssetLoader::IsCached() const {
    return _bundlesController.IsCached(_bundles);
}

std::int64_t CompositeBundleSlotAssetLoader::GetAvailableSize() const {
    return _bundlesController.GetDownloadState(_bundles).AvailableSize;
}

void CompositeBundleSlotAssetLoader::LoadBundles(std::function<void()> successCallback,
                                                 std::function<void(const std::string&)> failCallback) {
    _successCallback = std::move(successCallback);
    _failCallback = std::move(failCallback);
    if (!IsCached()) _telemetry.StartMeasure();
    if (IsReady()) {
        _requestState = RequestState::Ready;
        if (const auto success = _successCallback) success();
        return;
    }
    if (_request) return;
    _request = _routines.StartRoutine(RequestAfterDelay(_requestState == RequestState::Fail ? requestRetryDelay : 0));
}

void CompositeBundleSlotAssetLoader::DisposeLoadRequest() {
    _successCallback = {};
    _failCallback = {};
}

Routine CompositeBundleSlotAssetLoader::RequestAfterDelay(float delay) {
    if (delay > 0) co_await Seconds(delay);
    Request();
}

void CompositeBundleSlotAssetLoader::Request() {
    _requestState = RequestState::Loading;
    // A copy: a failure may come before the call returns.
    const bundles::BundleSet bundleSet = _bundles;
    for (bundles::IBundle* bundle : bundleSet) {
        core::WeakReferenceController::LoadBundleAsync(bundle->GetName(),
                                                       Guard(this, &CompositeBundleSlotAssetLoader::OnBundleLoaded),
                                                       Guard(this, &CompositeBundleSlotAssetLoader::OnBundleFailed));
    }
    // A set whose names were all unknown is ready at once.
    if (bundleSet.empty()) OnBundleLoaded();
}

void CompositeBundleSlotAssetLoader::OnBundleLoaded() {
    // Two bundles answering once the set is ready finish one request: the measurement is closed once.
    if (_requestState == RequestState::Ready || !IsReady()) return;
    _requestState = RequestState::Ready;
    // The callbacks are forgotten and the measurement closed before the success callback runs: the card it shows may
    // ask this loader again, or let it go.
    const auto success = std::exchange(_successCallback, {});
    _failCallback = {};
    // Only a set that was not all cached at the load started a measurement.
    if (_telemetry.IsMeasuring()) _telemetry.FinishMeasureWithSuccess(GetAvailableSize());
    if (success) success();
}

void CompositeBundleSlotAssetLoader::OnBundleFailed(const std::string& error) {
    _requestState = RequestState::Fail;
    _routines.StopRoutine(_request);
    _telemetry.FinishMeasurementWithFail(error);
    if (const auto fail = _failCallback) fail(error);
}

}  // namespace karvex::home
