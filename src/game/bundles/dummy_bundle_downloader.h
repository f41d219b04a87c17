#pragma once

#include <string>

#include "game/app/services/routine_runner.h"
#include "game/bundles/bundle_downloader.h"

namespace karvex::bundles {

/// Downloads nothing, for a given time: for working on download views without a content host.
class DummyBundleDownloader : public Tracked, public IBundleDownloader {
public:
    /// With `reuseCache`, an id whose download has succeeded before is ready at once.
    DummyBundleDownloader(std::string id, bool reuseCache, float totalTime, bool willFail);

    bool IsReady() const override { return _isDone || IsRemembered(); }
    bool IsCached() const override { return _isDone; }
    BundlesDownloadState DownloadState() const override { return _downloadState; }
    void SetDownloadState(const BundlesDownloadState& state) { _downloadState = state; }
    void UserCache() override;
    void Cache() override;
    bool Request() override;
    std::int64_t GetAvailableSize() const override { return 0; }
    /// The fake download itself, which a request starts.
    Routine FakeDownload();

private:
    bool IsRemembered() const;

    std::string _id;
    bool _reuseCache;
    float _totalTime;
    bool _willFail;
    /// Cached and ready: here they always change together, so one flag stands for both.
    bool _isDone = false;
    /// Downloading, with nothing yet, until a fake download moves it: a view bound to it waits rather than fails.
    BundlesDownloadState _downloadState{BundlesDownloadState::Status::Downloading};
    app::RoutineRunner _routineRunner{"EditorOnly"};
};

}  // namespace karvex::bundles
