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

Routine DummyBundleDownloader::FakeDownload() {
    using Status = BundlesDownloadState::Status;
    for (float elapsed = 0; elapsed < _totalTime; elapsed += Time::DeltaTime()) {
        _downloadState = {Status::Downloading, static_cast<std::int64_t>(elapsed / _totalTime * FakeSize), FakeSize};
        co_await NextFrame();
    }
    _downloadState = {_willFail ? Status::ErrorDownloadFailed : Status::Cached, FakeSize, FakeSize};
    if (_willFail) co_return;
    _isDone = true;
    if (!_id.empty()) finishedIds->insert(_id);
}

}  // namespace karvex::bundles
