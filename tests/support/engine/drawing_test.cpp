/*
 * Renders the test's scene into an offscreen context and reads the frame back as a bitmap. Draw
 * stores that bitmap, and the lookups by place sample the stored copy, so a change to the scene
 * shows in them only after another Draw.
 */
#include "support/engine/drawing_test.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "engine/device/screen.h"
#include "engine/render/graphics.h"

namespace karvex {

DrawingTest::DrawingTest() {
    Screen::SetSize(Side, Side);
    Graphics::OpenOffscreen();
}

// This body runs before the base destructor, so the log recorder is still there to ask. An error
// that a test expects must be claimed with TakeLogged before the test ends.
DrawingTest::~DrawingTest() {
    EXPECT_EQ(LoggedErrors(), std::vector<std::string>());
}

Camera& DrawingTest::AddFlatCamera() {
    return Spawn<Camera>(R"({"position": [0, 0, -10], "tag": "MainCamera",
                             "Camera": {"orthographic": true, "orthographicSize": 1, "clearMode": "Color"}})");
}

void DrawingTest::Draw() {
    Graphics::DrawFrame();
    _picture = Graphics::ReadScreen();
}

Color DrawingTest::At(float x, float y) const {
    return At(_picture, x, y);
}

float DrawingTest::DrawnShare(float x) const {
    int drawn = 0;
    for (int row = 0; row < 16; ++row) {
        for (int column = 0; column < 16; ++column) {
            // One pixel is 2 / 64 wide in these units, so columns 0 to 15 run from x - 0.25 to x +
            // 0.21875.
            const Color seen =
                At(x + (static_cast<float>(column) - 8) * 2 / Side, (static_cast<float>(row) - 8) * 2 / Side);
            if (seen.r + seen.g > 0.5F) ++drawn;
        }
    }
    return static_cast<float>(drawn) / 256;
}

Color DrawingTest::At(const Bitmap& picture, float x, float y) {
    // Maps -1 to pixel 0 and 0 to pixel 32 of 64. A place of 1 would give 64, past the last index,
    // so places stay below 1.
    const auto pixel = [](float place, int size) {
        return static_cast<int>((place + 1) / 2 * static_cast<float>(size));
    };
    return picture.At(pixel(x, picture.width), pixel(y, picture.height)).ToColor();
}

void DrawingTest::Keep(const std::string& name) {
    if (const char* folder = std::getenv("KARVEX_PICTURES"))
        Graphics::SaveScreenshot(std::filesystem::path(folder) / (name + ".png"));
}

testing::AssertionResult LooksLike(Color seen, Color expected, float tolerance) {
    const Color difference = seen - expected;
    if (std::max({std::abs(difference.r), std::abs(difference.g), std::abs(difference.b)}) <= tolerance)
        return testing::AssertionSuccess();
    return testing::AssertionFailure() << "saw #" << seen.ToHex() << " instead of #" << expected.ToHex();
}

}  // namespace karvex
