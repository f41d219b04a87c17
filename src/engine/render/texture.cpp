/*
 * Turns image bytes into pixels in memory and keeps them for the device to draw. Decoders yield
 * bitmaps whose rows run from the bottom up, and a texture takes over such a bitmap or is written
 * row by row or pixel by pixel. Partial writes widen one range of changed rows, while a whole new
 * bitmap drops the device's copy. Render textures add a shared pool, from which they are lent and
 * to which they must be given back.
 */
#include "engine/render/texture.h"

#include <stb/stb_image.h>
#include <stb/stb_image_write.h>

#include <algorithm>
#include <cstring>
#include <memory>

#include "base/errors.h"
#include "base/log.h"
#include "engine/content/loader.h"
#include "engine/render/gl/device.h"
#include "engine/scene/global.h"

namespace karvex {
namespace {

constexpr int LargestSide = 8192;

// The texture is held by pointer so that references handed out stay valid while the pool's vector
// grows or closes gaps.
struct PooledTexture {
    std::unique_ptr<RenderTexture> texture;
    bool lent = false;
};

/// Beyond this many, idle textures are dropped: resizing the window would otherwise pile them up.
constexpr std::size_t PoolLimit = 12;
Global<std::vector<PooledTexture>> pool;

void PaintChecker(Texture& texture) {
    constexpr Color32 Magenta{255, 0, 255};
    constexpr Color32 Black{0, 0, 0};
    // Two by two pixels, with equal colours on the diagonal; point filtering keeps their edges
    // hard.
    texture.SetBitmap({2, 2, {Magenta, Black, Black, Magenta}});
    texture.filter = TextureFilter::Point;
}

// The static getters hand out these same objects, so a change made through one of them shows
// wherever it is used.
struct PlainTextures {
    PlainTextures() {
        white.SetPixel(0, 0, Color::White);
        black.SetPixel(0, 0, Color::Black);
        // Unwritten pixels read as clear anyway, but writing one gives the texture actual bytes.
        clear.SetPixel(0, 0, Color::Clear);
        PaintChecker(missing);
    }

    Texture white, black, clear, missing;
};

Global<PlainTextures> plainTextures;

// Swaps each row with its mirror image. With 5 rows, 0 trades with 4 and 1 with 3, while row 2
// stays.
void FlipRows(Bitmap& bitmap) {
    const auto row = [&](int y) { return bitmap.pixels.begin() + y * bitmap.width; };
    for (int y = 0; y < bitmap.height / 2; ++y) std::swap_ranges(row(y), row(y + 1), row(bitmap.height - 1 - y));
}

// An unreadable image is logged and becomes the checker, so that loading still yields a texture.
void LoadTexture(LoadContext& context) {
    Texture& texture = context.Create<Texture>();
    if (!texture.LoadImage(context.Bytes())) {
        Log::Error("{} is not a readable image", context.Path());
        return PaintChecker(texture);
    }
    // These defaults for files come before the settings are read, so that the ".meta" can override
    // them.
    texture.filter = TextureFilter::Trilinear;
    texture.wrap = TextureWrap::Repeat;
    // Without a slash rfind gives npos, which wraps to 0 when 1 is added, so the whole path is the
    // name.
    const std::string fileName = context.Path().substr(context.Path().rfind('/') + 1);
    if (const auto settings = context.ReadSibling(fileName + ".meta")) ReadJson(JsonValue::Parse(*settings), texture);
}

}  // namespace

KARVEX_ASSET(Texture);
KARVEX_LOADER(".png", LoadTexture);
KARVEX_PLACEHOLDER(Texture, []() -> Object& { return Texture::Missing(); });
KARVEX_LOADER(".jpg", LoadTexture);

Bitmap Bitmap::Decode(std::string_view bytes) {
    const auto* data = reinterpret_cast<const stbi_uc*>(bytes.data());
    const int size = static_cast<int>(bytes.size());
    Bitmap bitmap;
    const bool knownFormat = bytes.starts_with("\x89PNG") || bytes.starts_with("\xFF\xD8");
    // The header alone gives the size, so an oversized image is refused before memory is taken for
    // its pixels.
    if (!knownFormat || !stbi_info_from_memory(data, size, &bitmap.width, &bitmap.height, nullptr) ||
        std::max(bitmap.width, bitmap.height) > LargestSide) {
        throw FormatError("Not a PNG or JPEG image of a usable size");
    }
    // The 4 asks for four channels whatever the file has, which is what the copy into Color32
    // relies on.
    const std::unique_ptr<stbi_uc, void (*)(void*)> decoded(
        stbi_load_from_memory(data, size, &bitmap.width, &bitmap.height, nullptr, 4), &stbi_image_free);
    if (!decoded) throw FormatError("The image is damaged");
    bitmap.pixels.resize(static_cast<std::size_t>(bitmap.width) * bitmap.height);
    std::memcpy(bitmap.pixels.data(), decoded.get(), bitmap.pixels.size() * sizeof(Color32));
    // The decoder puts the top row first.
    FlipRows(bitmap);
    return bitmap;
}

namespace {

/// All the frames of one GIF together, as the decoder holds them: it keeps one more copy of a frame while it works.
constexpr std::size_t LargestAnimation = 128u << 20;

/// The logical screen's size and the number of images, read from the blocks without decoding any. Stops where the
/// decoder would: at the trailer, at a byte that starts no block, or at the end of the bytes.
struct GifOutline {
    int width = 0;
    int height = 0;
    std::size_t frames = 0;
};

GifOutline OutlineGif(std::string_view bytes) {
    GifOutline outline;
    // Skips the six bytes of signature and version.
    std::size_t at = 6;
    // Past the end this reads 0 and stays put, so a file that is cut short ends the walk instead
    // of reading beyond it.
    const auto byte = [&]() -> std::uint8_t { return at < bytes.size() ? static_cast<std::uint8_t>(bytes[at++]) : 0; };
    const auto word = [&] {
        // A statement of its own, because the operands of | may be evaluated in either order and
        // the low byte comes first.
        const int low = byte();
        return low | byte() << 8;
    };
    const auto skipColourTable = [&](std::uint8_t flags) {
        // The low three bits give the number of colours, at three bytes each: 7 means 3 << 8 = 768
        // bytes for 256 colours.
        if (flags & 0x80) at += std::size_t{3} << ((flags & 7) + 1);
    };
    const auto skipSubBlocks = [&] {
        while (at < bytes.size()) {
            const std::uint8_t length = byte();
            if (length == 0) return;
            at += length;
        }
    };
    outline.width = word();
    outline.height = word();
    skipColourTable(byte());
    // The background colour and the aspect ratio.
    at += 2;
    while (at < bytes.size()) {
        const std::uint8_t code = byte();
        if (code == 0x2C) {
            ++outline.frames;
            // The frame's position and size, two bytes each.
            at += 8;
            skipColourTable(byte());
            // The code size that precedes the compressed data.
            byte();
            skipSubBlocks();
        } else if (code == 0x21) {
            byte();
            skipSubBlocks();
        } else {
            break;
        }
    }
    return outline;
}

}  // namespace

AnimatedBitmap AnimatedBitmap::DecodeGif(std::string_view bytes) {
    if (!bytes.starts_with("GIF8")) throw FormatError("Not a GIF image");
    // The decoder sizes its buffers with int arithmetic and reads every frame before it returns, so what it would hold
    // is checked first.
    const GifOutline outline = OutlineGif(bytes);
    // Dividing the limit by the frames avoids a product that could overflow. A 1000 by 1000 GIF
    // takes 4,000,000 bytes a frame, so 33 frames pass and 34 do not.
    if (outline.width <= 0 || outline.height <= 0 || std::max(outline.width, outline.height) > LargestSide ||
        outline.frames == 0 ||
        static_cast<std::size_t>(outline.width) * outline.height * sizeof(Color32) >
            LargestAnimation / outline.frames) {
        throw FormatError("The GIF is damaged");
    }
    int width = 0;
    int height = 0;
    int count = 0;
    int* delays = nullptr;
    const std::unique_ptr<stbi_uc, void (*)(void*)> decoded(
        stbi_load_gif_from_memory(reinterpret_cast<const stbi_uc*>(bytes.data()), static_cast<int>(bytes.size()),
                                  &delays, &width, &height, &count, nullptr, 4),
        &stbi_image_free);
    // A decoder that fails has freed the delays itself.
    const std::unique_ptr<int, void (*)(void*)> delaysOwned(decoded ? delays : nullptr, &stbi_image_free);
    // The result has to agree with the outline that the memory check was based on.
    if (!decoded || count <= 0 || width != outline.width || height != outline.height ||
        static_cast<std::size_t>(count) > outline.frames) {
        throw FormatError("The GIF is damaged");
    }
    AnimatedBitmap animation;
    const std::size_t framePixels = static_cast<std::size_t>(width) * height;
    for (int frame = 0; frame < count; ++frame) {
        Bitmap bitmap{width, height, {}};
        bitmap.pixels.resize(framePixels);
        // The frames lie one after another in a single block.
        std::memcpy(bitmap.pixels.data(), decoded.get() + frame * framePixels * 4, framePixels * sizeof(Color32));
        FlipRows(bitmap);
        animation.frames.push_back(std::move(bitmap));
        // The decoder gives milliseconds: 40 becomes 0.04 seconds.
        animation.delays.push_back(delays ? static_cast<float>(delays[frame]) / 1000 : 0.1f);
    }
    return animation;
}

// Flips a copy, since the PNG writer wants the top row first and this bitmap must stay as it is.
std::string Bitmap::EncodePng() const {
    Bitmap topDown = *this;
    FlipRows(topDown);
    std::string png;
    const auto append = [](void* text, void* data, int size) {
        static_cast<std::string*>(text)->append(static_cast<char*>(data), size);
    };
    stbi_write_png_to_func(append, &png, width, height, 4, topDown.pixels.data(), width * 4);
    return png;
}

Color32 Bitmap::At(int x, int y) const {
    if (x < 0 || x >= width || y < 0 || y >= height) throw OutOfRangeError("The pixel is outside the bitmap");
    return pixels[y * width + x];
}

// Sides are clamped to 1 and the largest side. No bytes are taken until the first write.
Texture::Texture(int width, int height, TextureFormat format)
    : _width(std::clamp(width, 1, LargestSide)), _height(std::clamp(height, 1, LargestSide)), _format(format) {}

Texture& Texture::Missing() {
    return plainTextures->missing;
}

Texture& Texture::White() {
    return plainTextures->white;
}
Texture& Texture::Black() {
    return plainTextures->black;
}
Texture& Texture::Clear() {
    return plainTextures->clear;
}

void Texture::Describe(Fields& fields) {
    fields("filter", filter);
    fields("wrap", wrap);
}

// The described fields cover only filter and wrap, so the size, format and pixels are carried over
// here.
void Texture::OnCloned(const Asset& original) {
    const auto& source = static_cast<const Texture&>(original);
    _width = source._width;
    _height = source._height;
    _format = source._format;
    _bytes = source._bytes;
}

void Texture::SetBitmap(const Bitmap& bitmap) {
    if (bitmap.pixels.empty()) throw ArgumentError("The bitmap is empty");
    _width = bitmap.width;
    _height = bitmap.height;
    _format = TextureFormat::Rgba;
    const auto* first = reinterpret_cast<const std::uint8_t*>(bitmap.pixels.data());
    _bytes.assign(first, first + bitmap.pixels.size() * sizeof(Color32));
    // Makes the bytes match the stated size: missing pixels become transparent black and surplus
    // ones are cut.
    _bytes.resize(static_cast<std::size_t>(_width) * _height * sizeof(Color32));
    // The device's copy may have another size or format.
    _gpu.reset();
}

bool Texture::LoadImage(std::string_view bytes) {
    try {
        // Decoding finishes before anything is assigned, so a failure leaves the old picture
        // whole.
        SetBitmap(Bitmap::Decode(bytes));
        return true;
    } catch (const FormatError&) {
        return false;
    }
}

void Texture::SetRows(int firstRow, std::span<const std::uint8_t> rows) {
    const std::size_t pitch = static_cast<std::size_t>(_width) * BytesPerPixel();
    const int endRow = firstRow + static_cast<int>(rows.size() / pitch);
    if (firstRow < 0 || endRow > _height || rows.size() % pitch != 0)
        throw OutOfRangeError("The rows do not fit the texture");
    // Has to precede the copy, because on the first write it is what gives the bytes their full
    // size. The checks above come earlier still, so rejected rows change nothing.
    MarkChanged(firstRow, endRow);
    std::ranges::copy(rows, _bytes.data() + firstRow * pitch);
}

// Pixels outside are ignored, whereas GetPixel clamps to the nearest edge and Bitmap::At throws.
void Texture::SetPixel(int x, int y, Color color) {
    if (x < 0 || x >= _width || y < 0 || y >= _height) return;
    MarkChanged(y, y + 1);
    const Color32 pixel = Color32::From(color);
    if (_format == TextureFormat::Rgba) {
        std::memcpy(&_bytes[(y * _width + x) * sizeof(pixel)], &pixel, sizeof(pixel));
    } else {
        // One-byte formats keep a single channel: opacity for Alpha, red for the others.
        _bytes[y * _width + x] = _format == TextureFormat::Alpha ? pixel.a : pixel.r;
    }
}

Color Texture::GetPixel(int x, int y) const {
    if (_bytes.empty()) return Color::Clear;
    const std::uint8_t* pixel =
        &_bytes[(std::clamp(y, 0, _height - 1) * _width + std::clamp(x, 0, _width - 1)) * BytesPerPixel()];
    if (_format == TextureFormat::Rgba) return Color::FromBytes(pixel[0], pixel[1], pixel[2], pixel[3]);
    return _format == TextureFormat::Alpha ? Color::FromBytes(255, 255, 255, *pixel) : Color::FromBytes(*pixel, 0, 0);
}

// Keeps one range that covers all writes since it was last taken, where equal ends mean none. Rows
// [2, 3) and then [7, 8) give [2, 8), so the untouched rows between are reported too.
void Texture::MarkChanged(int firstRow, int endRow) {
    _bytes.resize(static_cast<std::size_t>(_width) * _height * BytesPerPixel());
    const auto [first, end] = _changedRows;
    _changedRows =
        first == end ? std::pair(firstRow, endRow) : std::pair(std::min(first, firstRow), std::max(end, endRow));
}

RenderTexture::RenderTexture(int width, int height, int depthBits, TextureFormat format, int samples)
    : Texture(width, height, format), _depthBits(depthBits), _samples(std::max(samples, 1)) {}

// Lends an idle texture only if size, depth and samples match exactly. Format is not compared,
// since the pool makes nothing but Rgba.
RenderTexture& RenderTexture::GetTemporary(int width, int height, int depthBits, int samples) {
    for (auto& [texture, lent] : *pool) {
        if (!lent && texture->Width() == width && texture->Height() == height && texture->DepthBits() == depthBits &&
            texture->Samples() == samples) {
            lent = true;
            return *texture;
        }
    }
    // Lent textures are kept even at the limit, as their borrowers still hold references; the pool
    // can therefore grow past it.
    if (pool->size() >= PoolLimit) std::erase_if(*pool, [](const PooledTexture& entry) { return !entry.lent; });
    pool->push_back({std::make_unique<RenderTexture>(width, height, depthBits, TextureFormat::Rgba, samples), true});
    return *pool->back().texture;
}

// Only marks the texture as idle, so that a later request can reuse it. One that is not from the
// pool is ignored.
void RenderTexture::ReleaseTemporary(RenderTexture& texture) {
    for (PooledTexture& entry : *pool) {
        if (entry.texture.get() == &texture) entry.lent = false;
    }
}

Bitmap RenderTexture::ReadPixels() const {
    Bitmap bitmap{Width(), Height(), std::vector(static_cast<std::size_t>(Width()) * Height(), Color32{0, 0, 0, 0})};
    if (gl::Device* device = gl::Device::Current()) device->Read(*this, bitmap);
    return bitmap;
}

}  // namespace karvex
