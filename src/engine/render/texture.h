#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/content/asset.h"
#include "engine/math/color.h"
#include "engine/render/gpu_resource.h"

namespace karvex {

/// Pixels in memory, row by row from the bottom.
struct Bitmap {
    int width = 0;
    int height = 0;
    std::vector<Color32> pixels;

    /// Reads PNG or JPEG bytes. Throws FormatError.
    static Bitmap Decode(std::string_view bytes);
    std::string EncodePng() const;
    Color32 At(int x, int y) const;
};

/// The frames of an animated GIF, each with how long it shows, in seconds.
struct AnimatedBitmap {
    std::vector<Bitmap> frames;
    std::vector<float> delays;

    /// Throws FormatError for bytes that are no GIF, a damaged one, or one whose frames together would pass 128 MB.
    static AnimatedBitmap DecodeGif(std::string_view bytes);
};

/// `Alpha` has one byte a pixel and draws as white with that opacity. `Red` and `Depth` are for render textures.
KARVEX_ENUM(TextureFormat, Rgba, Alpha, Red, Depth);
KARVEX_ENUM(TextureFilter, Point, Bilinear, Trilinear);
KARVEX_ENUM(TextureWrap, Clamp, Repeat);

/// A picture to draw with. Row 0, and v = 0, is the bottom. A file's "name.png.meta" may set "filter" and "wrap".
class Texture : public Asset {
public:
    /// Transparent black.
    explicit Texture(int width = 1, int height = 1, TextureFormat format = TextureFormat::Rgba);

    static Texture& White();
    static Texture& Black();
    /// Transparent black.
    static Texture& Clear();
    /// The checker that stands for a picture that cannot be read or found.
    static Texture& Missing();

    void Describe(Fields& fields) override;
    void OnCloned(const Asset& original) override;

    int Width() const { return _width; }
    int Height() const { return _height; }
    TextureFormat Format() const { return _format; }

    void SetBitmap(const Bitmap& bitmap);
    /// Takes PNG or JPEG bytes; false, and unchanged, when they are neither.
    bool LoadImage(std::string_view bytes);
    /// Overwrites whole rows from `firstRow` upwards, in the texture's own format.
    void SetRows(int firstRow, std::span<const std::uint8_t> rows);
    void SetPixel(int x, int y, Color color);
    Color GetPixel(int x, int y) const;
    /// Empty until something is written.
    std::span<const std::uint8_t> Bytes() const { return _bytes; }
    int BytesPerPixel() const { return _format == TextureFormat::Rgba ? 4 : 1; }

    /// `Trilinear` also makes smaller copies for drawing from afar.
    TextureFilter filter = TextureFilter::Bilinear;
    TextureWrap wrap = TextureWrap::Clamp;

    // For the GL layer.
    GpuSlot& Gpu() const { return _gpu; }
    /// The rows [first, second) written since the last call.
    std::pair<int, int> TakeChangedRows() const { return std::exchange(_changedRows, {0, 0}); }
    virtual bool IsRenderTarget() const { return false; }

private:
    void MarkChanged(int firstRow, int endRow);

    int _width;
    int _height;
    TextureFormat _format;
    std::vector<std::uint8_t> _bytes;
    mutable std::pair<int, int> _changedRows;
    mutable GpuSlot _gpu;
};

/// A texture that cameras draw into. It takes memory on the device only once it is used.
class RenderTexture : public Texture {
public:
    RenderTexture(int width, int height, int depthBits = 24, TextureFormat format = TextureFormat::Rgba,
                  int samples = 1);

    /// Borrows one from a pool, until `ReleaseTemporary`. Its contents are undefined.
    static RenderTexture& GetTemporary(int width, int height, int depthBits = 0, int samples = 1);
    static void ReleaseTemporary(RenderTexture& texture);

    int DepthBits() const { return _depthBits; }
    int Samples() const { return _samples; }
    /// Transparent black without a GL context.
    Bitmap ReadPixels() const;

    bool IsRenderTarget() const override { return true; }

private:
    int _depthBits;
    int _samples;
};

}  // namespace karvex
