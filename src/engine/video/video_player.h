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

    /// The texture that the frames are drawn into, from the first frame on.
    const Ref<Texture>& Target() const { return _texture; }
    /// Frames put on the image since `Play`.
    int FramesShown() const { return _shown; }
    const std::string& Error() const { return _error; }

    class Decoder;

private:
    void OnUpdate() override;
    void OnDestroy() override;

    std::shared_ptr<Decoder> _decoder;
    Ref<Texture> _texture;
    double _clock = 0;
    int _shown = 0;
    std::string _error;
};

}  // namespace karvex
