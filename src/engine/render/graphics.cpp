/*
 * Passes the public drawing calls on to the current GL device and to the shared Frame. The device
 * may come from elsewhere or from the offscreen context kept here. Calls that draw or report
 * figures test IsAvailable first, so without a device they do nothing or return empty values.
 */
#include "engine/render/graphics.h"

#include "base/files.h"
#include "engine/device/screen.h"
#include "engine/render/gl/device.h"
#include "engine/render/gl/objects.h"
#include "engine/render/gl/program.h"
#include "engine/render/pipeline/frame.h"
#include "engine/scene/engine.h"
#include "engine/scene/global.h"
#include "engine/scene/time.h"

namespace karvex {
namespace {

// The order of the members matters: the context is made before the device that uses it and
// destroyed after it.
struct Offscreen {
    gl::OffscreenContext context;
    gl::Device device;
};

Global<std::unique_ptr<Offscreen>> offscreen;
Global<Signal<>> opened;
Global<Signal<>> frameStarting;

void PublishTime() {
    static const PropertyId timeId("_Time");
    const float seconds = Time::TimeSinceLevelLoad();
    // After 40 seconds in a level, shaders see (2, 40, 80, 120).
    Shader::Globals().SetVector(timeId, {seconds / 20, seconds, seconds * 2, seconds * 3});
}

}  // namespace

KARVEX_FRAME_HOOK(phase::Time, PublishTime, 1);

void Graphics::OpenOffscreen() {
    // An open device of either kind is kept, and the signal is not raised again.
    if (IsAvailable()) return;
    *offscreen = std::make_unique<Offscreen>();
    Opened()();
}

bool Graphics::IsAvailable() {
    return gl::Device::Current() != nullptr;
}

const GraphicsInfo& Graphics::Info() {
    // Static, because the function returns a reference that must outlive the call.
    static const GraphicsInfo none;
    return IsAvailable() ? gl::Device::Current()->Info() : none;
}

Signal<>& Graphics::Opened() {
    return *opened;
}

void Graphics::DrawFrame() {
    if (!IsAvailable()) return;
    // Cleared before drawing, so the figures cover one frame and stay readable until the next.
    gl::Device::Current()->stats = {};
    Frame::Get().Draw();
}

void Graphics::Finish() {
    if (IsAvailable()) gl::Device::Current()->Finish();
}

DrawStats Graphics::Stats() {
    return IsAvailable() ? gl::Device::Current()->stats : DrawStats{};
}

int Graphics::CompiledShaderVariants() {
    return IsAvailable() ? gl::Device::Current()->compiledVariants : 0;
}

int Graphics::CompiledShaderVariants(const Shader& shader) {
    return IsAvailable() ? gl::ResourceOf<gl::ShaderObject>(shader).VariantCount() : 0;
}

Bitmap Graphics::ReadScreen() {
    // Needs an open device, which SaveScreenshot makes sure of before it calls this.
    Bitmap picture = Frame::Get().ScreenTarget().ReadPixels();
    // Alpha left over from blending would make the saved picture partly transparent.
    for (Color32& pixel : picture.pixels) pixel.a = 255;
    return picture;
}

void Graphics::SaveScreenshot(const std::filesystem::path& file) {
    OpenOffscreen();
    DrawFrame();
    const Bitmap screen = ReadScreen();
    if (!Screen::IsTurned()) return WriteFileAtomically(file, screen.EncodePng(), {.durable = false});
    // As the window shows it.
    Bitmap window{.width = screen.height, .height = screen.width};
    window.pixels.resize(screen.pixels.size());
    for (int y = 0; y < window.height; ++y) {
        for (int x = 0; x < window.width; ++x) {
            // A quarter turn: a 1920 by 1080 screen becomes a 1080 by 1920 window, whose pixel (0,
            // 0) comes from (1919, 0) and whose last row comes from column 0.
            window.pixels[static_cast<std::size_t>(y * window.width + x)] = screen.At(window.height - 1 - y, x);
        }
    }
    WriteFileAtomically(file, window.EncodePng(), {.durable = false});
}

Signal<>& Graphics::FrameStarting() {
    return *frameStarting;
}

void Graphics::Submit(const ScreenBatch& batch) {
    // Without a device the batch is dropped, not kept for later.
    if (IsAvailable()) Frame::Get().Submit(batch);
}

void Graphics::Blit(const Texture& source, RenderTexture& destination, const Material* material, int pass) {
    if (IsAvailable()) Frame::Get().Blit(source, destination, material, pass);
}

void Graphics::Clear(RenderTexture& target, Color color) {
    if (!IsAvailable()) return;
    // The device's target stays on this texture afterwards.
    gl::Device::Current()->SetTarget(target);
    gl::Device::Current()->Clear(color, false);
}

}  // namespace karvex
