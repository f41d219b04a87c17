#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/render/texture.h"

namespace karvex {

/// A video of a WebM file, VP8 or VP9, read frame after frame into pixels. Its sound, if any, is left out. Safe to use
/// on any one thread at a time, which is what a decoding thread wants.
class VideoClip {
public:
    /// Throws FormatError for bytes that are no WebM video, or whose video is neither VP8 nor VP9.
    explicit VideoClip(std::string bytes);
    ~VideoClip();
    VideoClip(const VideoClip&) = delete;
    VideoClip& operator=(const VideoClip&) = delete;

    int Width() const { return _width; }
    int Height() const { return _height; }
    std::size_t FrameCount() const { return _frames.size(); }
    /// From the first frame's start to the last one's end, in seconds.
    double Duration() const;

    /// The next frame and when it shows, from the start of the video; none after the last, until `Rewind`.
    struct Frame {
        double time = 0;
        Bitmap pixels;
    };
    /// Throws FormatError for a frame that does not decode.
    std::optional<Frame> Next();
    void Rewind();

private:
    struct Packet {
        double time = 0;
        std::size_t offset = 0;
        std::size_t size = 0;
    };
    struct Codec;

    void Read();
    Bitmap Convert(const void* image) const;

    std::string _bytes;
    std::vector<Packet> _frames;
    std::size_t _next = 0;
    int _width = 0;
    int _height = 0;
    std::string _codecId;
    double _frameSeconds = 0;
    std::unique_ptr<Codec> _codec;
};

}  // namespace karvex
