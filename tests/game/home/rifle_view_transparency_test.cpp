#include "game/home/rifle_view_transparency.h"

#include "engine/render/shader.h"
#include "game/weapons/views/weapon_store.h"
#include "support/engine/drawing_test.h"

namespace karvex::home {
namespace {

/// A weapon of two lit parts drawn by a real renderer: the body on the left, the scope on the right.
class RifleViewTransparencyTest : public DrawingTest {
protected:
    RifleViewTransparencyTest() {
        AddFlatCamera();
        weapon = &Spawn<weapons::WeaponStore>(R"({
            "WeaponStore": { "_body": "Body", "_scopeSlot": "Scope" },
            "children": {
                "Body": { "position": [-0.5, 0, 0], "children": { "Mesh": { "scale": [0.9, 1.8, 1], "MeshRenderer": {
                    "mesh": "Meshes/Quad", "material": { "shader": "Lit", "values": { "_Emission": "#ff0000" } } } } } },
                "Scope": { "position": [0.5, 0, 0], "children": { "Mesh": { "scale": [0.9, 1.8, 1], "MeshRenderer": {
                    "mesh": "Meshes/Quad", "material": { "shader": "Lit", "values": { "_Emission": "#00ff00" } } } } } }
            }
        })");
    }

    ~RifleViewTransparencyTest() override { RifleViewTransparency::SetAllOpaque(); }

    /// The share of a part's pixels that were drawn, over a patch of 16 x 16 pixels in its middle.
    float Drawn(float x) {
        int drawn = 0;
        for (int row = 0; row < 16; ++row) {
            for (int column = 0; column < 16; ++column) {
                const Color seen =
                    At(x + (static_cast<float>(column) - 8) * 2 / Side, (static_cast<float>(row) - 8) * 2 / Side);
                if (seen.r + seen.g > 0.5F) ++drawn;
            }
        }
        return static_cast<float>(drawn) / 256;
    }

    weapons::WeaponStore* weapon = nullptr;
};

TEST_F(RifleViewTransparencyTest, FadesEverythingOrOnePartAndRestoresIt) {
    Draw();
    EXPECT_EQ(Drawn(-0.5F), 1);
    EXPECT_EQ(Drawn(0.5F), 1);

    // A faded surface leaves out all but one pixel in sixteen.
    RifleViewTransparency::SetAllTransparent();
    Draw();
    EXPECT_FLOAT_EQ(Drawn(-0.5F), 1.0F / 16);
    EXPECT_FLOAT_EQ(Drawn(0.5F), 1.0F / 16);
    RifleViewTransparency::SetAllOpaque();
    Draw();
    EXPECT_EQ(Drawn(-0.5F), 1);

    const RifleViewTransparency transparency(*weapon);
    transparency.SetTransparencyForPart("Scope", true);
    Draw();
    Keep("rifle_scope_faded");
    EXPECT_EQ(Drawn(-0.5F), 1);
    EXPECT_FLOAT_EQ(Drawn(0.5F), 1.0F / 16);
    transparency.SetTransparencyForPart("Laser", true);  // no such part: nothing changes
    transparency.SetTransparencyForPart("Scope", false);
    Draw();
    EXPECT_EQ(Drawn(-0.5F), 1);
    EXPECT_EQ(Drawn(0.5F), 1);

    // A part's own value holds over the global one: the rest fades, the part stays.
    RifleViewTransparency::SetAllTransparent();
    Draw();
    EXPECT_FLOAT_EQ(Drawn(-0.5F), 1.0F / 16);
    EXPECT_EQ(Drawn(0.5F), 1);
}

}  // namespace
}  // namespace karvex::home
