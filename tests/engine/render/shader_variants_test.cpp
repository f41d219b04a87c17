/*
 * Checks that a shader variant collection compiles its variants ahead of drawing, by reading the
 * compile counters before and after each step. A collection is written as JSON, registered and
 * loaded; warming it up must raise the counters once per distinct variant, and later draws with
 * those variants must leave them alone. Faulty variants must be both reported by the content check
 * and logged by the warm-up, without compiling anything.
 */
#include "engine/render/shader_variants.h"

#include "engine/content/content_check.h"
#include "engine/render/graphics.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/shader.h"
#include "support/engine/drawing_test.h"

namespace karvex {
namespace {

class ShaderWarmUp : public DrawingTest {
protected:
    Camera& camera = AddFlatCamera();

    // Registers under the same path at each call, so a test that calls it again counts on getting
    // the new variants, not those loaded before.
    Ref<ShaderVariantCollection> Collection(std::string_view variants) {
        AddResource("shaders/Warm",
                    R"({"type": "ShaderVariantCollection", "variants": )" + std::string(variants) + "}");
        return Resources::Load<ShaderVariantCollection>("shaders/Warm");
    }
};

TEST_F(ShaderWarmUp, CompilesEachNamedVariantOnceSoThatItsFirstDrawCompilesNothing) {
    Shader& unlit = Shader::Find("Unlit");
    const Ref<ShaderVariantCollection> collection = Collection(R"([
        {"shader": "Unlit", "keywords": ["HAS_MainTex"]},
        {"shader": "Unlit", "keywords": []},
        {"shader": "Unlit", "keywords": []},
        {"shader": "Unlit", "keywords": ["SKINNED"]}])");
    // The total may include other shaders, so it is compared as a difference, while the count for
    // this one shader must start at zero.
    const int before = Graphics::CompiledShaderVariants();
    EXPECT_EQ(Graphics::CompiledShaderVariants(unlit), 0);
    EXPECT_FALSE(collection->IsWarmedUp());

    collection->WarmUp();
    EXPECT_TRUE(collection->IsWarmedUp());
    // Four entries make three variants, as the one without keywords is listed twice.
    EXPECT_EQ(Graphics::CompiledShaderVariants(unlit), 3);
    EXPECT_EQ(Graphics::CompiledShaderVariants() - before, 3);
    // Again: all are there.
    collection->WarmUp();
    EXPECT_EQ(Graphics::CompiledShaderVariants(unlit), 3);

    // A textured and a plain square draw with what the warm-up made, and draw what they should.
    Spawn(R"({"position": [-0.5, 0, 0], "MeshRenderer": {"mesh": "Meshes/Quad",
              "material": {"shader": "Unlit", "color": "#00ff00"}}})");
    // The texture is what makes this square need `HAS_MainTex`; being white, it leaves the red as
    // it is.
    Spawn<MeshRenderer>(R"({"position": [0.5, 0, 0], "MeshRenderer": {"mesh": "Meshes/Quad",
                            "material": {"shader": "Unlit", "color": "#ff0000"}}})")
        .SharedMaterial()
        ->SetMainTexture(&Texture::White());
    Draw();
    EXPECT_EQ(Graphics::CompiledShaderVariants(unlit), 3);
    EXPECT_TRUE(LooksLike(At(-0.5F, 0), Color::Green));
    EXPECT_TRUE(LooksLike(At(0.5F, 0), Color::Red));

    // Another variant is still made at its first draw.
    Spawn(R"({"position": [0, 0.8, 0], "MeshRenderer": {"mesh": "Meshes/Quad",
              "material": {"shader": "Unlit", "color": "#0000ff", "keywords": ["_COLOR_GRADING"]}}})");
    Draw();
    EXPECT_EQ(Graphics::CompiledShaderVariants(unlit), 4);
}

// The second case mixes a known keyword with an unknown one: the whole variant is dropped, not
// compiled with the keyword that exists.
TEST_F(ShaderWarmUp, AVariantThatNamesWhatItsShaderLacksIsReportedAndLeftOut) {
    const struct {
        const char* variant;
        const char* fault;
    } cases[] = {
        {R"({"shader": "Unlit", "pass": "Outline"})", "no pass \"Outline\""},
        {R"({"shader": "Unlit", "keywords": ["HAS_MainTex", "GLITTER"]})", "no keyword \"GLITTER\""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.variant);
        const Ref<ShaderVariantCollection> collection = Collection(std::string("[") + c.variant + "]");
        ContentReport report;
        collection->CheckContent(report);
        ASSERT_EQ(report.Problems().size(), 1U);
        EXPECT_NE(report.Problems()[0].find(c.fault), std::string::npos) << report.Problems()[0];

        const int before = Graphics::CompiledShaderVariants();
        collection->WarmUp();
        // The warm-up logs the same fault that the content check reported, once.
        EXPECT_EQ(TakeLogged(c.fault), 1);
        EXPECT_EQ(Graphics::CompiledShaderVariants(), before);
    }
}

}  // namespace
}  // namespace karvex
