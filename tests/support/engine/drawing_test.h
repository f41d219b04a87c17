#pragma once

#include <gtest/gtest.h>

#include "engine/math/color.h"
#include "engine/math/vector.h"
#include "engine/render/camera.h"
#include "engine/render/texture.h"
#include "support/engine/engine_test.h"

namespace karvex {

/// An engine with a real offscreen context and a small screen, for tests that look at pixels. A logged error fails it.
class DrawingTest : public EngineTest {
protected:
    static constexpr int Side = 64;

    DrawingTest();
    ~DrawingTest() override;

    /// A main camera at z = -10 that sees x and y from -1 to 1 without perspective, over black.
    Camera& AddFlatCamera();
    void Draw();
    /// The last drawn colour at a place given from -1 to 1 on both axes.
    Color At(float x, float y) const;
    static Color At(const Bitmap& picture, float x, float y);
    /// The share of a 16 x 16 pixel patch centred at (x, 0) whose red and green together pass one half: how much of a
    /// lit square drawn there is left after a fade.
    float DrawnShare(float x) const;
    /// Writes the screen to "$KARVEX_PICTURES/<name>.png" when that variable is set, for a person to look at.
    static void Keep(const std::string& name);

private:
    Bitmap _picture;
};

/// Compares red, green and blue.
testing::AssertionResult LooksLike(Color seen, Color expected, float tolerance = 0.02F);

}  // namespace karvex
