/*
 * Renders a coloured wall through weapon optics and reads back the picture on the lens. The wall's
 * colour tells when a picture was taken, and the lens material's texture offset tells whether it
 * follows the optic's turning. One test draws with a device from the start, the other opens one
 * only after the optic exists.
 */
#include "engine/render/graphics.h"
#include "engine/render/material.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/texture.h"
#include "support/engine/drawing_test.h"

namespace karvex::weapons {
namespace {

class ScopeLens : public DrawingTest {
protected:
    /// The colour at the middle of a lens's picture.
    static Color Middle(const Material& lens) {
        // A lens whose texture is missing or is not a render texture gives the clear colour, so
        // the caller's colour check fails instead of a null picture being read.
        const auto* picture = dynamic_cast<const RenderTexture*>(lens.MainTexture().Get());
        return picture ? At(picture->ReadPixels(), 0, 0) : Color::Clear;
    }
};

TEST_F(ScopeLens, EveryOpticShowsOnceWhatLiesAheadAndShiftsItAsItTurns) {
    MeshRenderer& wall = Spawn<MeshRenderer>(R"({"position": [0, 0, 4], "scale": [20, 20, 1],
        "MeshRenderer": {"mesh": "Meshes/Box", "material": {"shader": "Unlit", "color": "#ff0000"}}})");
    for (const char* optic : {"Scope0", "Scope5", "Sight0", "Sight5"}) {
        SCOPED_TRACE(optic);
        wall.SharedMaterial()->SetMainColor(Color::Red);
        SceneObject& part = *Instantiate(Resources::Load<SceneObject>(std::string("weapons/parts/") + optic));
        Step();
        const Ref<Transform> lensObject = part.GetTransform().Find("Lens");
        ASSERT_TRUE(lensObject);
        const Material& lens = *lensObject->GetComponent<Renderer>()->SharedMaterial();
        EXPECT_TRUE(LooksLike(Middle(lens), Color::Red));

        // The picture stays the one taken at the start, and moves when the optic turns.
        wall.SharedMaterial()->SetMainColor(Color::Blue);
        // The offset is read before the turn and compared after it. The wall is blue by then, so a
        // picture taken afresh would no longer be red.
        const Vector2 offset = lens.MainTextureOffset();
        part.GetTransform().Rotate({0, 10, 0});
        Step();
        EXPECT_TRUE(LooksLike(Middle(lens), Color::Red));
        EXPECT_NE(lens.MainTextureOffset().x, offset.x);
        Destroy(part);
        Step();
    }
}

using ScopeLensBeforeADevice = EngineTest;

TEST_F(ScopeLensBeforeADevice, TakesItsPictureOnceOneOpens) {
    ASSERT_FALSE(Graphics::IsAvailable());
    Spawn(R"({"position": [0, 0, 4], "scale": [20, 20, 1],
        "MeshRenderer": {"mesh": "Meshes/Box", "material": {"shader": "Unlit", "color": "#00ff00"}}})");
    SceneObject& part = *Instantiate(Resources::Load<SceneObject>("weapons/parts/Scope2"));
    Step();

    // No step runs between opening the device and reading the lens, so the picture has to be there
    // without one.
    Graphics::OpenOffscreen();
    const Material& lens = *part.GetTransform().Find("Lens")->GetComponent<Renderer>()->SharedMaterial();
    const auto* picture = dynamic_cast<const RenderTexture*>(lens.MainTexture().Get());
    ASSERT_TRUE(picture);
    const Bitmap pixels = picture->ReadPixels();
    // Pixels lie row by row: in a picture 4 wide and 4 high the middle is 2 * 4 + 2, the pixel at
    // index 10.
    EXPECT_TRUE(LooksLike(pixels.pixels[pixels.height / 2 * pixels.width + pixels.width / 2].ToColor(), Color::Green));
}

}  // namespace
}  // namespace karvex::weapons
