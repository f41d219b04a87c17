/*
 * Starts the game offline under a given device locale and checks when the bundled Japanese font
 * loads and which labels it takes over. StartOn sets the locale before the game runs, Started
 * makes a label with a requested font and hands it back for its final font to be read, and Bundled
 * gives the asset whose loading is watched. StartOn has to come first, since the others work on
 * the running game.
 */
#include <string>

#include "base/json.h"
#include "engine/device/settings.h"
#include "engine/text/font.h"
#include "engine/text/font_library.h"
#include "engine/widgets/canvas.h"
#include "engine/widgets/label.h"
#include "game/bundles/bundled_font.h"
#include "support/game/game_test.h"

namespace karvex::bundles {
namespace {

class JapaneseFont : public GameTest {
protected:
    void StartOn(const char* locale) {
        CreateApp({.offline = true,
                   .prepare = [locale] { Settings::OverrideWith("device", JsonValue::Object({{"locale", locale}})); }});
    }

    /// A label that starts in that font, one frame later.
    Label& Started(const std::string& font) {
        SceneObject& canvas = SceneObject::Create("Canvas");
        canvas.AddComponent<Canvas>();
        Label& label = SceneObject::Create("Label", canvas.GetTransform()).AddComponent<Label>();
        label.SetFont(font);
        Game().Frames(2);
        return label;
    }

    static Ref<BundledFont> Bundled() { return Resources::Load<BundledFont>("fonts/NotoSansJP"); }
};

TEST_F(JapaneseFont, ComesWithItsBundleAndReplacesTheLatinFontsOfLabelsThatStartAfterIt) {
    StartOn("ja-JP");
    const Ref<BundledFont> japanese = Bundled();
    ASSERT_TRUE(Game().RunUntil([&] { return japanese->IsLoaded(); }));
    ASSERT_TRUE(japanese->Font()->IsUsable());
    const std::string family = japanese->Font()->Family();
    EXPECT_EQ(family, "Noto Sans CJK JP");

    // The style is mapped along with the family: Roboto:light turns into the family with :italic,
    // while Roboto:bold passes through unchanged.
    const std::pair<std::string, std::string> cases[] = {
        {"Roboto", family},
        {"Roboto:light", family + ":italic"},
        {"Roboto Condensed:bold", family + ":bold"},
        // Not one of the three.
        {"Roboto:bold", "Roboto:bold"},
    };
    for (const auto& [latin, shown] : cases) {
        EXPECT_EQ(Started(latin).Font(), shown) << latin;
    }
    // The face is the bundle's own, not one the system lends under that name.
    EXPECT_EQ(FontLibrary::Instance().Face(family), japanese->Font()->Face());
}

TEST_F(JapaneseFont, IsNeverLoadedOnADeviceInAnotherLanguage) {
    StartOn("fr-FR");
    // A font that stays away gives nothing to wait for, so a second of game time passes before the
    // check.
    Game().Seconds(1);
    EXPECT_FALSE(Bundled()->IsLoaded());
    EXPECT_EQ(Started("Roboto").Font(), "Roboto");
}

}  // namespace
}  // namespace karvex::bundles
