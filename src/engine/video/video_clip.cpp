/*
 * Indexes a WebM file held in memory and turns its video frames into bitmaps. The constructor
 * walks the elements once in Read, which notes the time, offset and size of each packet of one
 * video track, and Rewind then starts a libvpx decoder. Next feeds the packets to that decoder in
 * file order and hands each shown picture to Convert. Packets are only offsets into _bytes, so
 * those bytes have to stay unchanged for the clip's whole life.
 */
#include "engine/video/video_clip.h"

#include <vpx/vp8dx.h>
#include <vpx/vpx_decoder.h>

#include <algorithm>

#include "base/errors.h"

namespace karvex {
namespace {

// The elements of a WebM file that matter here.
constexpr std::uint32_t Segment = 0x18538067;
constexpr std::uint32_t Info = 0x1549A966;
constexpr std::uint32_t TimecodeScale = 0x2AD7B1;
constexpr std::uint32_t Tracks = 0x1654AE6B;
constexpr std::uint32_t TrackEntry = 0xAE;
constexpr std::uint32_t TrackNumber = 0xD7;
constexpr std::uint32_t TrackType = 0x83;
constexpr std::uint32_t CodecId = 0x86;
constexpr std::uint32_t DefaultDuration = 0x23E383;
constexpr std::uint32_t Video = 0xE0;
constexpr std::uint32_t PixelWidth = 0xB0;
constexpr std::uint32_t PixelHeight = 0xBA;
constexpr std::uint32_t Cluster = 0x1F43B675;
constexpr std::uint32_t Timecode = 0xE7;
constexpr std::uint32_t BlockGroup = 0xA0;
constexpr std::uint32_t Block = 0xA1;
constexpr std::uint32_t SimpleBlock = 0xA3;
constexpr std::uint32_t EbmlHeader = 0x1A45DFA3;

// No stated size can equal this, since the longest form that Size reads carries 56 bits.
constexpr std::uint64_t UnknownSize = ~std::uint64_t{0};

/// Reads the numbers of variable length that make up the file.
class Reader {
public:
    explicit Reader(std::string_view bytes) : _bytes(bytes) {}

    bool AtEnd() const { return _at >= _bytes.size(); }
    std::size_t At() const { return _at; }
    void Skip(std::uint64_t count) {
        // Compares with what is left instead of adding to _at, which could wrap for a huge count.
        // UnknownSize is refused here as well.
        if (count > _bytes.size() - _at) throw FormatError("the video ends inside an element");
        _at += static_cast<std::size_t>(count);
    }

    /// An element's id keeps its length marker; its size does not, and all ones stands for an unknown size.
    std::uint32_t Id() {
        // The first byte 0x1A has its highest set bit in fourth place, so four bytes are read and
        // 0x1A45DFA3 comes out marker and all, as the constants above are written.
        const int length = Length(4);
        std::uint32_t id = 0;
        for (int i = 0; i < length; ++i) id = (id << 8) | Byte();
        return id;
    }
    std::uint64_t Size() {
        const int length = Length(8);
        // The mask drops the length marker: 0x40 0x02 has length 2, leaves 0 of the first byte and
        // gives 2. A lone 0xFF leaves 0x7F, all ones, so its size is unknown.
        std::uint64_t size = Byte() & (0xFF >> length);
        bool allOnes = size == (0xFFu >> length);
        for (int i = 1; i < length; ++i) {
            const std::uint8_t next = Byte();
            allOnes = allOnes && next == 0xFF;
            size = (size << 8) | next;
        }
        return allOnes ? UnknownSize : size;
    }
    // Reads big-endian. A size of 0 consumes nothing and gives 0, and an unknown size fails the
    // test for length.
    std::uint64_t Unsigned(std::uint64_t size) {
        if (size > 8) throw FormatError("a number of the video is too long");
        std::uint64_t value = 0;
        for (std::uint64_t i = 0; i < size; ++i) value = (value << 8) | Byte();
        return value;
    }
    std::string Text(std::uint64_t size) {
        if (size > _bytes.size() - _at) throw FormatError("the video ends inside an element");
        std::string text(_bytes.substr(_at, static_cast<std::size_t>(size)));
        _at += static_cast<std::size_t>(size);
        // Text may be padded with zero bytes, so it ends at the first one; without any, the whole
        // is kept.
        return text.substr(0, text.find('\0'));
    }

private:
    std::uint8_t Peek() const {
        if (AtEnd()) throw FormatError("the video ends inside an element");
        return static_cast<std::uint8_t>(_bytes[_at]);
    }
    std::uint8_t Byte() {
        const std::uint8_t byte = Peek();
        ++_at;
        return byte;
    }
    // The place of the first set bit is the length in bytes. Peek leaves the byte unread, because
    // the callers still need its value bits.
    int Length(int longest) const {
        const std::uint8_t first = Peek();
        for (int length = 1; length <= longest; ++length) {
            if (first & (0x80 >> (length - 1))) return length;
        }
        throw FormatError("the video holds a malformed number");
    }

    std::string_view _bytes;
    std::size_t _at = 0;
};

// Gathered from one track entry. What the file leaves out stays zero or empty.
struct Track {
    std::uint64_t number = 0;
    std::uint64_t type = 0;
    std::string codec;
    int width = 0;
    int height = 0;
    std::uint64_t frameNanoseconds = 0;
};

// The sums in Convert can leave the range of a byte: a luma of 255 with neutral chroma comes to
// 278.
std::uint8_t Clamp(int value) {
    return static_cast<std::uint8_t>(std::clamp(value, 0, 255));
}

}  // namespace

// Owns the decoder's context. `open` is set only after a successful start, so a context that never
// started is not destroyed.
struct VideoClip::Codec {
    vpx_codec_ctx_t context{};
    bool open = false;

    ~Codec() {
        if (open) vpx_codec_destroy(&context);
    }
};

// Read goes first, because Rewind picks the decoder by the codec name that it stores.
VideoClip::VideoClip(std::string bytes) : _bytes(std::move(bytes)) {
    Read();
    Rewind();
}

// Defined here, where Codec is complete, as the unique_ptr needs in order to delete it.
VideoClip::~VideoClip() = default;

// One flat pass without a stack of parents: to enter a container is just to read on at its first
// child. Values met earlier, such as the cluster's time or the last track entry, apply to what
// follows.
void VideoClip::Read() {
    Reader reader(_bytes);
    if (reader.AtEnd() || reader.Id() != EbmlHeader) throw FormatError("the bytes are no WebM file");
    reader.Skip(reader.Size());

    std::vector<Track> tracks;
    // Nanoseconds in one tick. Unless the file says otherwise, a tick is a millisecond.
    std::uint64_t scale = 1'000'000;
    std::int64_t clusterTime = 0;
    std::optional<Track> video;
    struct Raw {
        std::int64_t time;
        std::size_t offset;
        std::size_t size;
    };
    std::vector<Raw> packets;
    while (!reader.AtEnd()) {
        const std::uint32_t id = reader.Id();
        const std::uint64_t size = reader.Size();
        switch (id) {
            // Containers are entered, whatever their size says, so that an unknown size does no harm.
            case Segment:
            case Info:
            case Tracks:
            case Video:
            case Cluster:
            case BlockGroup: break;
            case TrackEntry: tracks.emplace_back(); break;
            case TimecodeScale: scale = reader.Unsigned(size); break;
            case Timecode: clusterTime = static_cast<std::int64_t>(reader.Unsigned(size)); break;
            case TrackNumber:
            case TrackType:
            case DefaultDuration:
            case PixelWidth:
            case PixelHeight: {
                const std::uint64_t value = reader.Unsigned(size);
                // The value is read even when no track is open, so that the reader moves past it.
                if (tracks.empty()) break;
                Track& track = tracks.back();
                if (id == TrackNumber) track.number = value;
                if (id == TrackType) track.type = value;
                if (id == DefaultDuration) track.frameNanoseconds = value;
                if (id == PixelWidth) track.width = static_cast<int>(value);
                if (id == PixelHeight) track.height = static_cast<int>(value);
                break;
            }
            case CodecId: {
                std::string codec = reader.Text(size);
                if (!tracks.empty()) tracks.back().codec = std::move(codec);
                break;
            }
            case Block:
            case SimpleBlock: {
                if (size == UnknownSize) throw FormatError("a frame of the video has no size");
                // The track is chosen at the first block of any track and kept as a copy, so its
                // entry has to come before the first cluster's blocks. Type 1 is video.
                if (!video) {
                    const auto found = std::ranges::find_if(tracks, [](const Track& track) {
                        return track.type == 1 && (track.codec == "V_VP8" || track.codec == "V_VP9");
                    });
                    if (found == tracks.end()) throw FormatError("the file holds no VP8 or VP9 video");
                    video = *found;
                }
                // A block starts with its track number, a time of two bytes and a byte of flags.
                // With a number of one byte the header takes 4, so a block of 1000 bytes holds 996
                // of frame data.
                const std::size_t start = reader.At();
                const std::uint64_t track = reader.Size();
                // The time is signed and relative to the cluster: 0xFFFE means two ticks before
                // it.
                const auto relative = static_cast<std::int16_t>(reader.Unsigned(2));
                const std::uint64_t flags = reader.Unsigned(1);
                const std::size_t header = reader.At() - start;
                // Tested before the unsigned subtractions below, which would wrap.
                if (header > size) throw FormatError("a frame of the video is cut short");
                if (track == video->number) {
                    // These bits say that several frames share the block, while each packet here
                    // is decoded as a single frame.
                    if (flags & 0x06) throw FormatError("the video's frames are laced");
                    packets.push_back({clusterTime + relative, reader.At(), static_cast<std::size_t>(size - header)});
                }
                // Throws when the block reaches past the end, so no packet of a constructed clip
                // points outside _bytes.
                reader.Skip(size - header);
                break;
            }
            default:
                if (size == UnknownSize) throw FormatError("an element of the video has no size");
                reader.Skip(size);
        }
    }
    if (!video || packets.empty()) throw FormatError("the video has no frames");
    _codecId = video->codec;
    _width = video->width;
    _height = video->height;
    const double seconds = static_cast<double>(scale) / 1e9;
    // Times count from the first packet: at a millisecond a tick, ticks 40 and 73 become 0 and
    // 0.033 seconds.
    for (const Raw& packet : packets) {
        _frames.push_back(
            {static_cast<double>(packet.time - packets.front().time) * seconds, packet.offset, packet.size});
    }
    // How long the last frame shows, since no later one ends it: the track's stated frame time,
    // else the gap between the first two frames, else 0.04 seconds.
    _frameSeconds = video->frameNanoseconds > 0 ? static_cast<double>(video->frameNanoseconds) / 1e9
                    : _frames.size() > 1        ? _frames[1].time - _frames[0].time
                                                : 0.04;
}

double VideoClip::Duration() const {
    return _frames.empty() ? 0 : _frames.back().time + _frameSeconds;
}

void VideoClip::Rewind() {
    // A fresh decoder: the first frame is a key frame, and the next ones build on it.
    _codec = std::make_unique<Codec>();
    // Read admits only two codec names, so whatever is not VP9 is VP8.
    vpx_codec_iface_t* interface = _codecId == "V_VP9" ? vpx_codec_vp9_dx() : vpx_codec_vp8_dx();
    if (vpx_codec_dec_init(&_codec->context, interface, nullptr, 0) != VPX_CODEC_OK)
        throw FormatError("the video's decoder did not start");
    _codec->open = true;
    _next = 0;
}

std::optional<VideoClip::Frame> VideoClip::Next() {
    while (_next < _frames.size()) {
        // Moves on before decoding, so a packet that fails is not tried again by the next call.
        const Packet& packet = _frames[_next++];
        const auto* data = reinterpret_cast<const std::uint8_t*>(_bytes.data() + packet.offset);
        if (vpx_codec_decode(&_codec->context, data, static_cast<unsigned>(packet.size), nullptr, 0) != VPX_CODEC_OK)
            throw FormatError(std::string("a frame of the video does not decode: ") +
                              vpx_codec_error(&_codec->context));
        vpx_codec_iter_t iterator = nullptr;
        // The image belongs to the decoder, so Convert copies its pixels out before another packet
        // is decoded.
        if (const vpx_image_t* image = vpx_codec_get_frame(&_codec->context, &iterator))
            return Frame{packet.time, Convert(image)};
        // A frame that is not shown (an alternate reference) is only kept by the decoder.
    }
    return std::nullopt;
}

Bitmap VideoClip::Convert(const void* decoded) const {
    const auto& image = *static_cast<const vpx_image_t*>(decoded);
    if (image.fmt != VPX_IMG_FMT_I420) throw FormatError("the video's pixels are not in 4:2:0");
    Bitmap bitmap;
    // The size comes from the decoded image, which need not match the one stated in the track.
    bitmap.width = static_cast<int>(image.d_w);
    bitmap.height = static_cast<int>(image.d_h);
    bitmap.pixels.resize(static_cast<std::size_t>(bitmap.width) * bitmap.height);
    for (int y = 0; y < bitmap.height; ++y) {
        // Rows are found by stride, which may exceed the width. Chroma has half the resolution
        // each way, so rows 6 and 7 share chroma row 3.
        const std::uint8_t* luma = image.planes[0] + static_cast<std::ptrdiff_t>(y) * image.stride[0];
        const std::uint8_t* blue = image.planes[1] + static_cast<std::ptrdiff_t>(y / 2) * image.stride[1];
        const std::uint8_t* red = image.planes[2] + static_cast<std::ptrdiff_t>(y / 2) * image.stride[2];
        // The bitmap's rows run from the bottom.
        Color32* row = bitmap.pixels.data() + static_cast<std::size_t>(bitmap.height - 1 - y) * bitmap.width;
        for (int x = 0; x < bitmap.width; ++x) {
            // Limited-range YCbCr to RGB in integers scaled by 256, where adding 128 rounds. Luma
            // 235 with neutral chroma gives 298 * 219 = 65262, and (65262 + 128) >> 8 is 255, full
            // white.
            const int c = 298 * (luma[x] - 16);
            const int d = blue[x / 2] - 128;
            const int e = red[x / 2] - 128;
            row[x] = Color32{Clamp((c + 409 * e + 128) >> 8), Clamp((c - 100 * d - 208 * e + 128) >> 8),
                             Clamp((c + 516 * d + 128) >> 8), 255};
        }
    }
    return bitmap;
}

}  // namespace karvex
