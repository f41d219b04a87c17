#pragma once

#include <cstdint>
#include <functional>
#include <span>
#include <string>
#include <string_view>

#include "base/enum.h"
#include "base/tracked.h"
#include "engine/routines/routine.h"
#include "engine/routines/routine_handle.h"
#include "framework/core/logging/tag_logger.h"
#include "game/bundles/feature_bundle_telemetry.h"
#include "game/bundles/manifest.h"
#include "game/home/slots/slot_container.h"

namespace karvex::bundles {
class Bundles;
}

namespace karvex::core {
class IRoutineHelper;
}

namespace karvex::home {

/// Makes a set of bundles ready for one card or the background, and waits a while before it asks again after a failure.
class CompositeBundleSlotAssetLoader final : public Tracked, public ISlotAssetLoader {
public:
    KARVEX_ENUM(RequestState, None = -2, Fail = -1, Loading = 0, Ready = 1);

    /// Seconds.
    static constexpr float requestRetryDelay = 5;

    /// The feature's name names its telemetry, and is also the id that the loader's breadcrumbs show.
    CompositeBundleSlotAssetLoader(bundles::Bundles& bundlesController, std::string_view featureName);
    CompositeBundleSlotAssetLoader(const CompositeBundleSlotAssetLoader&) = delete;
    ~CompositeBundleSlotAssetLoader() override;

    void LoadBundles(std::function<void()> successCallback,
                     std::function<void(const std::string&)> failCallback) override;
    bool IsReady() const override;
    bool IsCached() const override;
    void DisposeLoadRequest() override;
    void AddBundles(std::span<const std::string> bundleNames) override;
    std::int64_t GetAvailableSize() const;

    /// The request's state and the set, as the tests read them.
    RequestState State() const { return _requestState; }
    const bundles::BundleSet& Bundles() const { return _bundles; }

private:
    Routine RequestAfterDelay(float delay);
    void Request();
    void OnBundleLoaded();
    void OnBundleFailed(const std::string& error);

    std::string _id;
    core::IRoutineHelper& _routines;
    core::TagLogger _logger{"CompositeBundleSlotAssetLoader"};
    bundles::BundleSet _bundles;
    bundles::Bundles& _bundlesController;
    std::function<void()> _successCallback;
    std::function<void(const std::string&)> _failCallback;
    RequestState _requestState = RequestState::None;
    RoutineHandle _request;
    bundles::FeatureBundleTelemetry _telemetry;
};

}  // namespace karvex::home
