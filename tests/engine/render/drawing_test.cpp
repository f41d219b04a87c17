/*
 * Draws small scenes and checks the colour of single points in the picture. At takes coordinates
 * from -1 to 1 with 0 in the middle, and the fixture's flat camera looks along +z from z = -10, so
 * a smaller z is nearer. Most tests place unlit squares of known colour and choose points where a
 * wrong order, mask, transform or blend would show another colour. The lit tests pick angles and
 * greys that give round values, and the last ones check how broken or missing resources are drawn
 * and logged.
 */
#include "support/engine/drawing_test.h"

#include <fmt/core.h>

#include "engine/math/quaternion.h"
#include "engine/render/graphics.h"
#include "engine/render/lod_group.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/render_settings.h"
#include "engine/render/screen_batch.h"

namespace karvex {
namespace {

class Drawing : public DrawingTest {
protected:
    /// An unlit square of side 1.
    MeshRenderer& AddSquare(std::string_view color, Vector3 position, std::string_view shader = "Unlit") {
        return Spawn<MeshRenderer>(fmt::format(
            R"({{"position": {}, "MeshRenderer": {{"mesh": "Meshes/Quad", "material": {{"shader": "{}", "color": "{}"}}}}}})",
            ToJsonText(position), shader, color));
    }

    Camera& camera = AddFlatCamera();
};

TEST_F(Drawing, NearerThingsHideFartherOnesAndBlendedOnesMix) {
    // The green square comes before the red one although it is nearer, so depth has to decide, not
    // the order of drawing.
    AddSquare("#00ff00", {0, 0, 1});
    AddSquare("#ff0000", {0.4F, 0, 2});
    AddSquare("#0000ff80", {-0.6F, 0, 0}, "UnlitAlpha");
    // The nearest of all, but turned away from the camera: a square has one visible side, so this
    // must not appear.
    AddSquare("#ffffff", {0, 0, -1}).GetTransform().Rotate({0, 180, 0});
    Draw();
    EXPECT_TRUE(LooksLike(At(0.2F, 0), Color::Green));
    EXPECT_TRUE(LooksLike(At(0.7F, 0), Color::Red));
    // Half blue over the green behind it, which also shows that the blended square is drawn after
    // the solid ones.
    EXPECT_TRUE(LooksLike(At(-0.3F, 0), {0, 0.5F, 0.5F}));
    EXPECT_TRUE(LooksLike(At(0, 0.8F), Color::Black));
}

TEST_F(Drawing, EveryShapeShowsItsOutsideAlsoWhenMirrored) {
    MeshRenderer& renderer = AddSquare("#ffffff", {});
    // Stands inside the shapes. If the near side were culled instead of the far one, this red
    // would show through. A scale of -1 reverses the triangles' winding, which is where such a
    // mix-up comes from.
    AddSquare("#ff0000", {0, 0, 0.05F});
    for (const Shape shape : {Shape::Box, Shape::Sphere, Shape::Capsule, Shape::Cylinder, Shape::Cone}) {
        for (const float scale : {1.0F, -1.0F}) {
            renderer.SetMesh(&Mesh::Of(shape));
            renderer.GetTransform().SetLocalScale({scale, 1, 1});
            Draw();
            EXPECT_TRUE(LooksLike(At(0, 0), Color::White)) << EnumName(shape);
        }
    }
}

TEST_F(Drawing, CamerasHonourDepthMaskAndViewport) {
    AddSquare("#ff0000", {});
    AddSquare("#00ff00", {0, 0, 1}).GetSceneObject().SetLayer(9);
    camera.cullingMask = LayerMask::Of(0);
    Camera& inset = AddFlatCamera();
    inset.cullingMask = LayerMask::Of(9);
    // The upper right quarter of the picture, so the inset's middle lies at (0.5, 0.5).
    inset.viewport = {0.5F, 0.5F, 0.5F, 0.5F};
    inset.backgroundColor = Color::Blue;
    inset.depth = 1;
    Draw();
    EXPECT_TRUE(LooksLike(At(-0.2F, -0.2F), Color::Red));
    // Only a fifth of the way from the inset's corner to its middle, which is beyond the green
    // square: the inset's own background has to cover the red one here.
    EXPECT_TRUE(LooksLike(At(0.1F, 0.1F), Color::Blue));
    EXPECT_TRUE(LooksLike(At(0.5F, 0.5F), Color::Green));
    // Drawn first now, the inset disappears under the main camera's picture.
    inset.depth = -1;
    Draw();
    EXPECT_TRUE(LooksLike(At(0.1F, 0.1F), Color::Red));
}

TEST_F(Drawing, ScreenRaysHonourTheViewport) {
    camera.orthographic = false;
    camera.fieldOfView = 90;
    camera.viewport = {0.5F, 0, 0.5F, 0.5F};
    // The viewport covers x from 32 to 64 and y from 0 to 32, with its middle at (48, 16). At
    // depth 10 a view of 90 degrees is 10 wide to each side, so x = 5 is half of 16 pixels to the
    // right, at 56. The third value is the depth.
    EXPECT_LT(Vector3::Distance(camera.WorldToScreenPoint({5, 0, 0}), {56, 16, 10}), 1e-3);
    // The right edge of a 90 degree view lies 45 degrees off the axis.
    EXPECT_LT(Vector3::Angle(camera.ScreenPointToRay({64, 16}).direction, {1, 0, 1}), 0.01);
}

TEST_F(Drawing, ARenderTextureHoldsItsCamerasPictureUpright) {
    RenderTexture texture(32, 32, 24, TextureFormat::Rgba, 4);
    Camera& filming = AddFlatCamera();
    // Switched off so that it films only when Render is called, and not once more after the scene
    // has changed.
    filming.SetEnabled(false);
    filming.targetTexture = &texture;
    filming.backgroundColor = Color::Blue;
    // Covers the upper half of the filmed picture only; otherwise an upside-down texture would
    // look the same.
    MeshRenderer& subject = AddSquare("#ff0000", {0, 0.5F, 0});
    filming.Render();
    EXPECT_TRUE(LooksLike(At(texture.ReadPixels(), 0, 0.5F), Color::Red));

    // Hidden before the main camera draws, or its own red would cover the upper half of the screen
    // that shows it.
    subject.SetEnabled(false);
    AddSquare("#ffffff", {}).OwnMaterial().SetMainTexture(&texture);
    Draw();
    EXPECT_TRUE(LooksLike(At(0, 0.25F), Color::Red));
    EXPECT_TRUE(LooksLike(At(0, -0.25F), Color::Blue));
}

TEST_F(Drawing, ScreenBatchesAreClippedAndShareTheirOrderWithMeshes) {
    Mesh mesh;
    // Two quads over the whole picture, red first and blue second. Each takes six indices, so the
    // range {6, 6} below picks the blue one.
    for (const Color32 color : {Color32{255, 0, 0}, Color32{0, 0, 255}}) {
        mesh.AddQuad({{0, 0}, {}, {}, color}, {{0, Side}, {}, {}, color}, {{Side, Side}, {}, {}, color},
                     {{Side, 0}, {}, {}, color});
    }
    mesh.Apply();
    Graphics::FrameStarting().Subscribe(&mesh, [&] {
        // Blue is submitted before red but has the higher order, and the green mesh lies between
        // them. Right of the middle the clip removes blue, so green shows at 0.2, and red at 0.8
        // where the green square has ended.
        Graphics::Submit({.mesh = &mesh, .range = {6, 6}, .clip = Rect{0, 0, Side / 2.0F, Side}, .sortingOrder = 3});
        Graphics::Submit({.mesh = &mesh, .range = {0, 6}, .sortingOrder = 1});
    });
    camera.sortsWithWidgets = true;
    AddSquare("#00ff00", {}).sortingOrder = 2;
    Draw();
    EXPECT_TRUE(LooksLike(At(-0.2F, 0), Color::Blue));
    EXPECT_TRUE(LooksLike(At(0.2F, 0), Color::Green));
    EXPECT_TRUE(LooksLike(At(0.8F, 0), Color::Red));
}

TEST_F(Drawing, ASkinnedMeshFollowsItsBoneAndBlendShape) {
    // A copy, because the built-in quad is shared and must not gain bones and blend shapes.
    const Ref<Mesh> mesh = Instantiate(Ref(&Mesh::Of(Shape::Quad)));
    mesh->boneWeights.resize(4);
    mesh->bindPoses.resize(1);
    mesh->blendShapes.push_back({"Rise", std::vector(4, Vector3::Up)});
    Transform& bone = SceneObject::Create().GetTransform();
    auto& skin = Add<SkinnedMeshRenderer>();
    skin.SetMesh(mesh);
    skin.SetBones({&bone});
    skin.SetSharedMaterial(Material::Create("Unlit"));
    bone.SetPosition({0.6F, 0, 0});
    // Weights are percentages: half of a rise by 1. With the bone at 0.6 the square covers x from
    // 0.1 to 1.1 and y from 0 to 1.
    skin.SetBlendShapeWeight(0, 50);
    Draw();
    EXPECT_TRUE(LooksLike(At(0.8F, 0.8F), Color::White));
    // Would be white without the blend shape, as the next point would be without the bone.
    EXPECT_TRUE(LooksLike(At(0.8F, -0.2F), Color::Black));
    EXPECT_TRUE(LooksLike(At(0, 0.2F), Color::Black));
}

TEST_F(Drawing, StaticMeshesShareADrawCallAndStillFollowChanges) {
    const auto addStatic = [&](std::string_view color, Vector3 position) -> MeshRenderer& {
        MeshRenderer& square = AddSquare(color, position);
        square.GetSceneObject().SetStatic(true);
        return square;
    };
    MeshRenderer& hidden = addStatic("#ff0000", {-0.5F, 0.5F, 0});
    MeshRenderer& recoloured = addStatic("#00ff00", {0.5F, 0.5F, 0});
    MeshRenderer& destroyed = addStatic("#0000ff", {-0.5F, -0.5F, 0});
    Draw();
    // Three colours in one call, so the squares must keep their colours apart without a call each.
    EXPECT_EQ(Graphics::Stats().drawCalls, 1);
    EXPECT_TRUE(LooksLike(At(0.5F, 0.5F), Color::Green));

    // Three kinds of change to squares that were already merged: hidden, recoloured and destroyed.
    // None may leave its old picture behind.
    hidden.SetEnabled(false);
    recoloured.OwnMaterial().SetMainColor(Color::Yellow);
    Destroy(destroyed.GetSceneObject());
    Step();
    Draw();
    EXPECT_TRUE(LooksLike(At(-0.5F, 0.5F), Color::Black));
    EXPECT_TRUE(LooksLike(At(0.5F, 0.5F), Color::Yellow));
    EXPECT_TRUE(LooksLike(At(-0.5F, -0.5F), Color::Black));
    // Hiding must not drop the square for good: it has to come back in its old place and colour.
    hidden.SetEnabled(true);
    Draw();
    EXPECT_TRUE(LooksLike(At(-0.5F, 0.5F), Color::Red));
}

TEST_F(Drawing, MergedStaticMeshesShowWhatTheirOwnOrderWould) {
    // A chunk draws its triangles last first. Of two squares at the same depth the later one must still show, and of
    // two apart the nearer one, whichever came first.
    const auto addStatic = [&](std::string_view color, Vector3 position) {
        AddSquare(color, position).GetSceneObject().SetStatic(true);
    };
    addStatic("#ff0000", {0, 0, 0});
    addStatic("#00ff00", {0.5F, 0, 0});
    addStatic("#0000ff", {-0.5F, 0, 1});
    Draw();
    EXPECT_EQ(Graphics::Stats().drawCalls, 1);
    // Red and green overlap here at the same depth, and green came later. At -0.25 red is nearer
    // than blue, although blue came last.
    EXPECT_TRUE(LooksLike(At(0.25F, 0), Color::Green));
    EXPECT_TRUE(LooksLike(At(-0.25F, 0), Color::Red));
    EXPECT_TRUE(LooksLike(At(0.75F, 0), Color::Green));
    EXPECT_TRUE(LooksLike(At(-0.75F, 0), Color::Blue));
}

TEST_F(Drawing, LinesAndParticlesFaceTheCamera) {
    Spawn(
        R"({"LineRenderer": {"positions": [[-1, 0.5, 0], [1, 0.5, 3]], "startWidth": 0.2, "endWidth": 0.2, "color": "#00ff00"}})");
    Spawn(R"({"position": [0, -0.5, 0], "rotation": [0, 90, 0],
              "ParticleSystem": {"bursts": [{"count": 1}], "startSpeed": 0, "startSize": 0.8, "startColor": "#ff0000"}})");
    Step();
    Draw();
    EXPECT_TRUE(LooksLike(At(0, 0.5F), Color::Green));
    // The line is 0.2 wide, so it covers heights 0.4 to 0.6, also where it runs away from the
    // camera.
    EXPECT_TRUE(LooksLike(At(0, 0.7F), Color::Black));
    // The system itself is turned by 90 degrees and would be seen edge-on if its particles
    // followed it.
    EXPECT_TRUE(LooksLike(At(0, -0.5F), Color::Red));
    // Within a square of half side 0.4, but 0.49 from the middle: a particle looks round by
    // default.
    EXPECT_TRUE(LooksLike(At(0.35F, -0.85F), Color::Black));
}

TEST_F(Drawing, DetailLevelsFollowTheSizeOnScreen) {
    MeshRenderer& fine = AddSquare("#ff0000", {0, 0, 1});
    MeshRenderer& coarse = AddSquare("#00ff00", {});
    // A square of side 1 fills 1 / (2 * size) of the view's height: 0.5 at size 1, which is above
    // 0.4 and shows the fine level; 0.25 at size 2, the coarse one; 0.083 at size 6, below the
    // last limit, so nothing is drawn. The fine square stands behind the coarse one, so red also
    // proves that the coarse one is hidden.
    Add<LodGroup>().SetLevels({{0.4F, {&fine}}, {0.1F, {&coarse}}});
    for (const auto& [size, expected] : {std::pair(1.0F, Color::Red), {2.0F, Color::Green}, {6.0F, Color::Black}}) {
        camera.orthographicSize = size;
        Draw();
        EXPECT_TRUE(LooksLike(At(0, 0), expected)) << size;
    }
}

TEST_F(Drawing, TheSunLightsAndShadowsAndFogCovers) {
    RenderSettings& settings = RenderSettings::Current();
    settings.ambientMode = AmbientMode::Flat;
    // With no ambient light, what is seen comes from the sun alone and a shadow is fully black.
    settings.ambientLight = Color::Black;
    Spawn(R"({"rotation": [0, 60, 0], "Light": {}})");
    AddSquare("#ffffff", {}, "Lit").GetTransform().SetLocalScale({2, 2, 2});
    AddSquare("#ffffff", {-2.5F, 0, -1.732F}, "Lit");  // out of view; its shadow covers x from 0 to 1
    RenderPipeline pipeline;
    pipeline.shadowDistance = 20;
    RenderPipeline::SetActive(&pipeline);
    Draw();
    // The sun meets the square at 60 degrees from its normal, and the cosine of that is 0.5. The
    // other square's shadow is carried sideways by 1.732 * tan 60 = 3, from x = -2.5 to 0.5.
    EXPECT_TRUE(LooksLike(At(-0.5F, 0), Color::Gray));
    EXPECT_TRUE(LooksLike(At(0.5F, 0), Color::Black));

    camera.orthographic = false;
    settings.fog = true;
    settings.fogColor = Color::Red;
    settings.fogStart = 0;
    settings.fogEnd = 20;
    Draw();
    // The square is 10 away, halfway through the fog: half of the grey 0.5 plus half of red gives
    // 0.75, 0.25, 0.25.
    EXPECT_TRUE(LooksLike(At(-0.1F, 0), {0.75F, 0.25F, 0.25F}));
}

TEST_F(Drawing, ANormalMapTurnsTheSunOnEachPixel) {
    RenderSettings& settings = RenderSettings::Current();
    settings.ambientMode = AmbientMode::Flat;
    settings.ambientLight = Color::Black;
    // The sun lights the square, which faces the camera, at 60 degrees: half its light.
    Spawn(R"({"rotation": [0, 60, 0], "Light": {}})");
    MeshRenderer& square = AddSquare("#ffffff", {}, "Lit");
    square.GetTransform().SetLocalScale({2, 2, 2});
    Material& material = square.OwnMaterial();
    // The square's texture runs along x and y; a map's normal of (x, 0, z) in it turns towards the world's (x, 0, -z).
    struct Case {
        const char* name;
        Color32 texel;
        Color seen;
    };
    // A channel maps from 0..255 to -1..1. In the second case 17 gives -0.87 and 191 gives 0.5, a
    // normal of (-0.87, 0, -0.5) in the world, straight at the sun: full light. In the third, 238
    // gives +0.87 and the normal points away from it, so nothing is left.
    const Case cases[] = {
        {"flat", {128, 128, 255, 255}, Color::Gray},
        {"towards-the-sun", {17, 128, 191, 255}, Color::White},
        {"away-from-it", {238, 128, 191, 255}, Color::Black},
    };
    Draw();
    const Color without = At(0, 0);
    EXPECT_TRUE(LooksLike(without, Color::Gray));
    for (const Case& map : cases) {
        Texture texture(4, 4);
        texture.SetBitmap({.width = 4, .height = 4, .pixels = std::vector<Color32>(16, map.texel)});
        material.SetTexture("Normalmap", &texture);
        Draw();
        EXPECT_TRUE(LooksLike(At(0, 0), map.seen, 0.04F)) << map.name;
        EXPECT_TRUE(LooksLike(At(-0.9F, 0.9F), map.seen, 0.04F)) << map.name << ", at a corner";
        Keep(std::string("normal-map-") + map.name);
        // The texture lives for one round only, so the material must let go of it before the round
        // ends.
        material.SetTexture("Normalmap", nullptr);
    }
    Draw();
    EXPECT_TRUE(LooksLike(At(0, 0), without));
}

TEST_F(Drawing, APatternAndADecalRecolourALitSurfaceUnderItsOwnLight) {
    RenderSettings& settings = RenderSettings::Current();
    settings.ambientMode = AmbientMode::Flat;
    settings.ambientLight = Color::Gray;
    // Grey cloth in a grey light: what the paint changes is the cloth's colour, not the light on it.
    MeshRenderer& square = AddSquare("#808080", {}, "Lit");
    Material& cloth = square.OwnMaterial();
    Draw();
    const Color plain = At(0, 0);
    EXPECT_TRUE(cloth.HasProperty("_PatternTex") && cloth.HasProperty("_DecalTex")) << "the clothes take paint";

    // Red on the left texel, blue on the right; the square's own half-metres run across the texture once each.
    Texture stripes(2, 1);
    // Without this the two texels would blend into each other, and the points below would see a
    // mixture.
    stripes.filter = TextureFilter::Point;
    stripes.SetBitmap({.width = 2, .height = 1, .pixels = {{255, 0, 0, 255}, {0, 0, 255, 255}}});
    cloth.SetTexture("_PatternTex", &stripes);
    struct Case {
        float blend;
        float x;
        Color seen;
    };
    // What reaches the square, channel by channel, whatever the square's colour.
    const Color light{plain.r * 255 / 128, plain.g * 255 / 128, plain.b * 255 / 128};
    const Case cases[] = {
        {1, 0.2F, Color{light.r, 0, 0}},   // 0.2 m is 0.4 of a repeat: the red texel, lit as the grey was
        {1, 0.35F, Color{0, 0, light.b}},  // 0.7 of a repeat: the blue one
        {0.5F, 0.2F, Color{light.r * 0.75F, light.g * 0.25F, light.b * 0.25F}},
        {0, 0.2F, plain},
    };
    for (const Case& paint : cases) {
        cloth.SetFloat("_PatternBlend", paint.blend);
        Draw();
        EXPECT_TRUE(LooksLike(At(paint.x, 0), paint.seen, 0.03F)) << paint.blend << " at " << paint.x;
    }
    Keep("pattern");
    cloth.SetTexture("_PatternTex", nullptr);

    // A decal is pressed on the front (+z) of the mesh as it stands: the box's front face, turned to the camera.
    MeshRenderer& box = AddSquare("#808080", {0, 0, -1}, "Lit");
    box.SetMesh(&Mesh::Of(Shape::Box));
    // Turns the box's +z side towards the camera, which looks at the -z side of an unturned mesh.
    box.GetTransform().SetLocalRotation(Quaternion::Euler({0, 180, 0}));
    Material& front = box.OwnMaterial();
    front.SetVector("_DecalPlace", {0, 0, 0.5F, 0.5F});
    Texture ink(1, 1);
    ink.SetBitmap({.width = 1, .height = 1, .pixels = {{255, 255, 255, 255}}});
    front.SetTexture("_DecalTex", &ink);
    // Set already, but without effect until _Colored is 1, which is why the first look at the
    // middle expects the ink's plain white under the light.
    front.SetColor("_DecalColor", Color::Green);
    Draw();
    const Color outside = At(0.4F, 0.4F);
    EXPECT_TRUE(LooksLike(outside, plain, 0.03F)) << "outside the decal";
    EXPECT_TRUE(LooksLike(At(0, 0), light, 0.03F)) << "uncoloured, the decal's own white";
    front.SetFloat("_Colored", 1);
    Draw();
    EXPECT_TRUE(LooksLike(At(0, 0), Color{0, light.g, 0}, 0.03F)) << "coloured green";
    // Tinting the decal must leave the cloth around it alone.
    EXPECT_TRUE(LooksLike(At(0.4F, 0.4F), outside));
    Keep("decal");
}

TEST_F(Drawing, BrokenFilesAreNamedAndDrawAsPlaceholders) {
    AddResource("shaders/Wrong.glsl", "/* {} */ not a program");
    AddResource("Torn.png", "\x89PNG and then nothing");
    AddResource("Shattered.glb", "glTF and then nothing");
    AddSquare("#ffffff", {-0.5F, 0.5F, 0}, "Wrong");
    AddSquare("#ffffff", {0.5F, 0.5F, 0}).OwnMaterial().SetMainTexture(Resources::Load<Texture>("Torn"));
    Spawn(R"({"base": "Shattered", "position": [0, -0.5, 0]})");
    Draw();
    EXPECT_TRUE(LooksLike(At(-0.5F, 0.5F), Color::Magenta));
    EXPECT_TRUE(LooksLike(At(0.75F, 0.75F), Color::Magenta));
    EXPECT_TRUE(LooksLike(At(0, -0.5F), Color::Magenta));
    // Each broken file is reported once and by its name, however often it was needed for drawing.
    for (const char* name : {"Wrong", "Torn.png", "Shattered.glb"}) EXPECT_EQ(TakeLogged(name), 1) << name;
}

TEST_F(Drawing, MissingFilesAreNamedAndLeaveAPlaceholderOrNothing) {
    AddResource("Props.json", R"({"children": {
        "Poster": {"position": [-0.5, 0.5, 0], "MeshRenderer": {"mesh": "Meshes/Quad",
                   "material": {"shader": "Unlit", "texture": "Posters/Gone"}}},
        "Crate": {"position": [0.5, 0.5, 0], "MeshRenderer": {"mesh": "Models/Gone#Crate", "material": {"shader": "Unlit"}}},
        "Lamp": {"position": [0, -0.5, 0], "MeshRenderer": {"mesh": "Meshes/Quad", "material": {"shader": "Gone"}}}}})");
    Spawn(R"({"base": "Props"})");
    Draw();
    EXPECT_TRUE(LooksLike(At(-0.25F, 0.75F), Color::Magenta));
    // A missing mesh still draws something at the crate's place, in the crate's own plain
    // material; a missing texture or shader turns magenta.
    EXPECT_TRUE(LooksLike(At(0.5F, 0.5F), Color::White));
    EXPECT_TRUE(LooksLike(At(0, -0.5F), Color::Magenta));
    // The last text is longer because "Gone" alone also occurs in the other two names.
    for (const char* name : {"Posters/Gone", "Models/Gone", "\"Gone\" names no Shader"})
        EXPECT_EQ(TakeLogged(name), 1) << name;
}

TEST_F(Drawing, EveryShippedShaderCompilesWithNoneAndAllOfItsKeywords) {
    MeshRenderer& square = AddSquare("#ffffff", {});
    RenderTexture target(4, 4);
    for (const Ref<Shader>& shader : Resources::LoadAll<Shader>("shaders")) {
        Material material(*shader);
        square.SetSharedMaterial(&material);
        // The first drawing uses the shader before any keyword is enabled; the keywords then add
        // up, so the blits below run with all of them at once.
        Draw();
        for (const PropertyId keyword : shader->Keywords()) {
            material.EnableKeyword(keyword);
            // Cutting three letters and not four keeps the underscore that texture properties
            // start with: HAS_DecalTex becomes _DecalTex.
            if (keyword.Name().starts_with("HAS_")) material.SetTexture(keyword.Name().substr(3), &Texture::White());
        }
        for (int pass = 0; pass < std::ssize(shader->Passes()); ++pass)
            Graphics::Blit(Texture::White(), target, &material, pass);
    }
}

}  // namespace
}  // namespace karvex
