#pragma once

#include <filesystem>
#include <string>

#include "base/signal.h"
#include "engine/render/texture.h"

namespace karvex {

class Material;
class Shader;
struct ScreenBatch;

/// What the last frame cost.
struct DrawStats {
    int drawCalls = 0;
    int triangles = 0;
};

/// Facts about the graphics device; empty and zero without a GL context.
struct GraphicsInfo {
    /// Without driver details: "llvmpipe".
    std::string deviceName;
    std::string vendor;
    std::string version;
    int maxTextureSize = 0;
    int maxCubemapSize = 0;
    int maxRenderTargets = 0;
    bool supportsComputeShaders = false;
};

/// Draws frames. With a window that happens in every frame's draw phase; without one, only when asked.
class Graphics {
public:
    /// Opens a context that needs no display, unless one is open. Throws Error when the machine has no OpenGL ES 3.
    static void OpenOffscreen();
    static bool IsAvailable();
    static const GraphicsInfo& Info();
    /// For what is drawn once and could not be before.
    static Signal<>& Opened();

    /// Draws all cameras and widgets at the size of `Screen`. Does nothing without a context.
    static void DrawFrame();
    /// Waits until the device has done all it was given; for measuring.
    static void Finish();
    static DrawStats Stats();
    /// How many shader variants the context has compiled since it opened, for a draw or a warm-up; 0 without one.
    static int CompiledShaderVariants();
    /// Those of one shader.
    static int CompiledShaderVariants(const Shader& shader);
    /// The picture of the last `DrawFrame`.
    static Bitmap ReadScreen();
    /// Opens a context if need be, draws a frame and writes it as PNG, turned as the window shows it.
    static void SaveScreenshot(const std::filesystem::path& file);

    /// Raised at the start of each frame that is drawn: the moment to draw into textures, and to `Submit`.
    static Signal<>& FrameStarting();
    /// Adds a batch to the frame that is starting. What it points to must last until that frame is drawn.
    static void Submit(const ScreenBatch& batch);

    /// Covers `destination` with `source`, which a material gets as its "_MainTex".
    static void Blit(const Texture& source, RenderTexture& destination, const Material* material = nullptr,
                     int pass = 0);
    static void Clear(RenderTexture& target, Color color);
};

}  // namespace karvex
