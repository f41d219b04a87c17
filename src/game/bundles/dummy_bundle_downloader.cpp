#include "game/bundles/dummy_bundle_downloader.h"

#include <set>

#include "base/errors.h"
#include "engine/scene/global.h"
#include "engine/scene/time.h"

namespace karvex::bundles {

namespace {

constexpr std::int64_t FakeSize = 30000;

Global<std::set<std::string>> finishedIds;

}  // namespace

DummyBundleDownloader::DummyBundleDownloader(std::string id, bool reuseCache, float totalTime, bool willFail)
    : _id(std::move(id)), _reuseCache(reuseCache), _totalTime(totalTime), _willFail(willFail) {}

void DummyBundleDownloader::UserCache() {
    throw NotSupportedError("A dummy download cannot be started by the player");
}

// Asked of a remembered id that is ready but was never asked for, it asks now, so that it reads as cached too: left
// alone, it would stay ready but not cached for good, and a view or a background download that waits for it to be
// cached would wait for ever.
void DummyBundleDownloader::Cache() {
    if (!_isDone) Request();
}

bool DummyBundleDownloader::Request() {
    if (IsRemembered()) {
        _isDone = true;
    } else {
        _routineRunner.StartRoutine(FakeDownload());
    }
    return true;
}

bool DummyBundleDownloader::IsRemembered() const {
    return _reuseCache && finishedIds->contains(_id);
}

// Whoever sets the state to anything but a download ends the fake one at once, as if it had come to its end.
Routine DummyBundleDownloader::FakeDownload() {
    using Status = BundlesDownloadState::Status;
    _downloadState = {Status::Downloading, 0, FakeSize};
    float elapsed = 0;
    while (_downloadState.CurrentStatus == Status::Downloading) {
        elapsed += Time::DeltaTime();
        const float progress = elapsed / _totalTime;
        _downloadState = progress < 1 ? BundlesDownloadState{Status::Downloading,
                                                             static_cast<std::int64_t>(progress * FakeSize), FakeSize}
                                      : BundlesDownloadState{Status::Cached, FakeSize, FakeSize};
        co_await NextFrame();
    }
    if (_willFail) {
        _downloadState = {Status::ErrorDownloadFailed, FakeSize, FakeSize};
        co_return;
    }
    _isDone = true;
    if (!_id.empty()) finishedIds->insert(_id);
}

}  // namespace karvex::bundles
