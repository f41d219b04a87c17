#pragma once

#include <functional>
#include <istream>
#include <memory>
#include <mutex>

#include "framework/ui/html/value_types.h"

namespace karvex::ui::html {

/// Loads the image of a box and hands it on when it is ready. A box releases the one it holds when it is disposed;
/// nothing in the popups gives a box one.
class ImageLoadHandler {
public:
    /// The image, the part of it to draw, and whether it came later than asked.
    using LoadCompleteCallback = std::function<void(RImage* image, RRect rectangle, bool async)>;

    explicit ImageLoadHandler(LoadCompleteCallback loadCompleteCallback)
        : _loadCompleteCallback(std::move(loadCompleteCallback)) {}

    /// Marks the handler disposed and lets go of what it holds.
    void Dispose();
    bool IsDisposed() const { return _disposed; }

private:
    /// The image, when the handler was told to release it, and the file it reads.
    void ReleaseObjects();

    LoadCompleteCallback _loadCompleteCallback;
    std::unique_ptr<std::istream> _imageFileStream;
    std::shared_ptr<RImage> _image;
    bool _releaseImageObject = false;
    bool _disposed = false;
    std::mutex _lock;
};

}  // namespace karvex::ui::html
