#pragma once

#include <memory>
#include <string>

#include "base/ref.h"
#include "engine/scene/component.h"

namespace karvex {

class Texture;

/// Plays a video on its object's image, over and over and without sound, decoding a few frames ahead on a thread of
/// its own. A driver that steps time waits for those frames between its frames.
class VideoPlayer : public Component {
public:
    /// Starts with these bytes of a WebM file, from the first frame. A video that does not read leaves the image as it
    /// is, and `Error` says why.
    void Play(std::string bytes);
    void Stop();
    /// Draws every frame into a render texture of this size, stretched, in place of a texture of the clip's own size.
    /// Set before `Play`.
    void SetTargetSize(int width, int height);

    /// The texture that the frames are drawn into, from the first frame on: a render texture once a size is set.
    const Ref<Texture>& Target() const { return _texture; }
    /// Frames put on the image since `Play`.
    int FramesShown() const { return _shown; }
    const std::string& Error() const { return _error; }

    class Decoder;

private:
    void OnUpdate() override;
    void OnDestroy() override;
    /// At the start of a drawn frame: the newest frame drawn into the render texture.
    void DrawIntoTarget();

    std::shared_ptr<Decoder> _decoder;
    Ref<Texture> _texture;
    /// With a target size: the frame as decoded, before it is drawn into `_texture`.
    Ref<Texture> _frame;
    int _targetWidth = 0;
    int _targetHeight = 0;
    bool _frameChanged = false;
    double _clock = 0;
    int _shown = 0;
    std::string _error;
};

}  // namespace karvex
