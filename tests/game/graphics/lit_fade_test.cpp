#include "game/graphics/rendering/lit_fade.h"

#include <fmt/core.h>

#include "engine/render/mesh_renderer.h"
#include "engine/render/shader.h"
#include "support/engine/drawing_test.h"

namespace karvex::graphics {
namespace {

/// Two lit squares side by side, red on the left and green on the right, over black.
class LitFade : public DrawingTest {
protected:
    LitFade() {
        AddFlatCamera();
        left = &AddSquare("#ff0000", -0.5F);
        right = &AddSquare("#00ff00", 0.5F);
    }

    MeshRenderer& AddSquare(std::string_view emission, float x) {
        return Spawn<MeshRenderer>(fmt::format(
            R"({{"position": [{}, 0, 0], "scale": [0.9, 1.8, 1], "MeshRenderer": {{"mesh": "Meshes/Quad",
                "material": {{"shader": "Lit", "values": {{"_Emission": "{}"}}}}}}}})",
            x, emission));
    }

    MeshRenderer* left = nullptr;
    MeshRenderer* right = nullptr;
};

TEST_F(LitFade, LeavesOutItsShareOfPixelsOnTheSurfaceItIsSetOnAndDrawsWholeAtNoneOrAll) {
    const struct {
        float fade;
        float drawn;
    } cases[] = {{0.05F, 1.0F / 16}, {0.5F, 0.5F}, {0.8F, 13.0F / 16}, {1, 1}, {0, 1}, {1.5F, 1}, {-0.5F, 1}};
    for (const auto& [fade, drawn] : cases) {
        SetLitFade(left->Properties(), fade);
        Draw();
        EXPECT_FLOAT_EQ(DrawnShare(-0.5F), drawn) << fade;
        EXPECT_EQ(DrawnShare(0.5F), 1) << fade;
    }
}

TEST_F(LitFade, ABlockThatSetsItWholeHoldsOverAFadeElsewhere) {
    // The renderer's own value comes before the material's and the global one.
    SetLitFade(Shader::Globals(), 0.05F);
    SetLitFade(right->Properties(), 1);
    Draw();
    SetLitFade(Shader::Globals(), 1);
    EXPECT_FLOAT_EQ(DrawnShare(-0.5F), 1.0F / 16);
    EXPECT_EQ(DrawnShare(0.5F), 1);
}

}  // namespace
}  // namespace karvex::graphics
