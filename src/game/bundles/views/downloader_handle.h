#pragma once

#include <cstddef>
#include <memory>

#include "game/bundles/bundle_downloader.h"

namespace karvex::bundles {

/// A downloader as a view holds it: shared when it was made for the occasion, weakly when it is a city or a weapon.
class DownloaderHandle {
public:
    DownloaderHandle() = default;
    DownloaderHandle(std::nullptr_t) {}

    template <class T>
    DownloaderHandle(std::shared_ptr<T> downloader) : _shared(std::move(downloader)) {}

    template <class T>
    DownloaderHandle(const Ref<T>& downloader) : _tracked(downloader.Get()) {}

    template <class T>
    DownloaderHandle(T* downloader) : _tracked(downloader) {}

    IBundleDownloader* Get() const { return _shared ? _shared.get() : _tracked.Get(); }
    IBundleDownloader* operator->() const { return _shared ? _shared.get() : &*_tracked; }
    explicit operator bool() const { return Get() != nullptr; }

private:
    std::shared_ptr<IBundleDownloader> _shared;
    Ref<IBundleDownloader> _tracked;
};

}  // namespace karvex::bundles
