#include "base/files.h"
#include "bundles_fixture.h"
#include "engine/content/content_source.h"
#include "engine/content/resources.h"
#include "engine/text/font.h"
#include "game/bundles/bundled_font.h"

namespace karvex::bundles {
namespace {

using BundledFonts = BundlesTest;

/// A font asset among the shipped content, as the game's own are written.
Ref<BundledFont> MakeFont(const std::string& name) {
    const std::string path = "fonts/Bundled" + name + ".json";
    ContentLibrary::Shipped().AddSource(std::make_unique<MemorySource>(
        std::map<std::string, std::string>{{path, R"({"type": "BundledFont", "_fontName": ")" + name + R"("})"}}));
    return Resources::Load<BundledFont>("fonts/Bundled" + name);
}

TEST_F(BundledFonts, AFontArrivesWithItsOwnBundleAndIsKept) {
    host.Add("FontBundle_Heading", {{"Heading.ttf", ReadFile("/usr/share/fonts/truetype/noto/NotoSans-Regular.ttf")}});
    Start();
    const Ref<BundledFont> font = MakeFont("Heading");
    font->Setup();
    EXPECT_FALSE(font->IsLoaded());

    ASSERT_TRUE(Game().RunUntil([&] { return font->IsLoaded(); }));
    const Ref<Font> loaded = font->Font();
    EXPECT_TRUE(loaded->IsUsable());
    EXPECT_FALSE(loaded->Family().empty());

    // Once held, the font stays the one first read, whatever is announced later.
    Manager().BundleReady("FontBundle_Heading");
    EXPECT_EQ(font->Font(), loaded);
}

TEST_F(BundledFonts, AFontWithoutABundleIsNeverLoaded) {
    Start();
    const Ref<BundledFont> font = MakeFont("Missing");
    font->Setup();
    Game().Seconds(1);
    EXPECT_FALSE(font->IsLoaded());
}

}  // namespace
}  // namespace karvex::bundles
