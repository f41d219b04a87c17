#include "game/graphics/effects/highlight_color.h"

#include "engine/render/material.h"
#include "support/engine/engine_test.h"

namespace karvex::graphics {
namespace {

class Highlight : public EngineTest {};

TEST_F(Highlight, AddsColourWhereTheShaderCanAndOtherwiseOnlyStrengthensTheReflection) {
    const Color flash{0.8F, 0.6F, 0.2F, 0.5F};

    // The lit shader adds a colour of its own.
    const Ref<Material> lit = Material::Create("Lit");
    SetHighlight(*lit, flash);
    EXPECT_EQ(lit->GetColor("_AddColor"), flash);

    // A reflecting surface keeps the colour of its reflection and takes only its strength.
    const Ref<Material> reflecting = Material::Create("Unlit");
    reflecting->SetColor("_ReflectColor", {0.1F, 0.2F, 0.3F, 1});
    SetHighlight(*reflecting, flash);
    EXPECT_EQ(reflecting->GetColor("_ReflectColor"), (Color{0.1F, 0.2F, 0.3F, 0.5F}));
    EXPECT_FALSE(reflecting->HasProperty("_AddColor"));

    // Anything else is left as it was.
    const Ref<Material> plain = Material::Create("Unlit");
    SetHighlight(*plain, flash);
    EXPECT_FALSE(plain->HasProperty("_AddColor"));
    EXPECT_FALSE(plain->HasProperty("_ReflectColor"));

    ClearHighlight(*lit);
    ClearHighlight(*reflecting);
    EXPECT_EQ(lit->GetColor("_AddColor"), Color::Clear);
    EXPECT_EQ(reflecting->GetColor("_ReflectColor"), (Color{0.1F, 0.2F, 0.3F, 0}));
}

}  // namespace
}  // namespace karvex::graphics
