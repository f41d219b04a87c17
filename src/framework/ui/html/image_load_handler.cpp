/*
 * Disposing sets the flag first, then, under the lock, disposes the image only if told to and
 * drops the stream.
 */
#include "framework/ui/html/image_load_handler.h"

namespace karvex::ui::html {

void ImageLoadHandler::Dispose() {
    _disposed = true;
    ReleaseObjects();
}

void ImageLoadHandler::ReleaseObjects() {
    const std::lock_guard lock(_lock);
    if (_releaseImageObject && _image) {
        _image->Dispose();
        _image.reset();
    }
    _imageFileStream.reset();
}

}  // namespace karvex::ui::html
