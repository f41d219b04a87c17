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

    weapons::WeaponStore* weapon = nullptr;
};

TEST_F(RifleViewTransparencyTest, FadesEverythingOrOnePartAndRestoresIt) {
    Draw();
    EXPECT_EQ(DrawnShare(-0.5F), 1);
    EXPECT_EQ(DrawnShare(0.5F), 1);

    // A faded surface leaves out all but one pixel in sixteen.
    RifleViewTransparency::SetAllTransparent();
    Draw();
    EXPECT_FLOAT_EQ(DrawnShare(-0.5F), 1.0F / 16);
    EXPECT_FLOAT_EQ(DrawnShare(0.5F), 1.0F / 16);
    RifleViewTransparency::SetAllOpaque();
    Draw();
    EXPECT_EQ(DrawnShare(-0.5F), 1);

    const RifleViewTransparency transparency(*weapon);
    transparency.SetTransparencyForPart("Scope", true);
    Draw();
    Keep("rifle_scope_faded");
    EXPECT_EQ(DrawnShare(-0.5F), 1);
    EXPECT_FLOAT_EQ(DrawnShare(0.5F), 1.0F / 16);
    transparency.SetTransparencyForPart("Laser", true);  // no such part: nothing changes
    transparency.SetTransparencyForPart("Scope", false);
    Draw();
    EXPECT_EQ(DrawnShare(-0.5F), 1);
    EXPECT_EQ(DrawnShare(0.5F), 1);

    // A part's own value holds over the global one: the rest fades, the part stays.
    RifleViewTransparency::SetAllTransparent();
    Draw();
    EXPECT_FLOAT_EQ(DrawnShare(-0.5F), 1.0F / 16);
    EXPECT_EQ(DrawnShare(0.5F), 1);
}

}  // namespace
}  // namespace karvex::home
