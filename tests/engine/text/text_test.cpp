/*
 * Follows text from marked-up UTF-8 to glyph pictures. ParseMarkup or PlainText gives characters
 * with a style for each, ShapedText turns those into glyphs through the shared FontLibrary, and
 * Wrap, Fit and Truncate arrange the glyphs in lines. The Markup and LocalizationHelper tests need
 * no engine, while the Text tests run on the engine fixture. Expected widths are mostly measured
 * by wrapping a shorter sample at the same size, so they do not depend on the metrics of an
 * installed font.
 */
#include <cstdio>
#include <memory>

#include "base/files.h"
#include "engine/content/resources.h"
#include "engine/text/font.h"
#include "engine/text/glyph_atlas.h"
#include "engine/text/localization_helper.h"
#include "engine/text/shaped_text.h"
#include "engine/text/utf8.h"
#include "support/engine/engine_test.h"

namespace karvex {
namespace {

using Text = EngineTest;

// Shapes marked text in the default format. Wrap(20) on the result, given no width, measures it on
// a single line, which is how the tests below get their room.
ShapedText Shaped(std::string_view text) {
    return {ParseMarkup(text), {}, FontLibrary::Instance()};
}

TEST(Markup, RemovesOnlyWhatItUnderstands) {
    // "facade" is six hexadecimal digits and would be a colour but for the "!" after it. Closing
    // tags with nothing open are removed, yet a tag cut off at the end stays. The last input is
    // split in two literals because "\xffb" would be read as one escape.
    const std::pair<const char*, const char*> cases[] = {
        {"[ff0000]red[-] [b]bold[/b]", "red bold"},
        {"<color=#00ff00><i>a</i></color><size=30>b</size>", "ab"},
        {"[Level 3] 1 < 2 > 0 [facade!]", "[Level 3] 1 < 2 > 0 [facade!]"},
        {"[-]</color>unclosed [b", "unclosed [b"},
        {"a\xff"
         "b",
         "a\uFFFDb"},
    };
    for (const auto& [marked, plain] : cases) EXPECT_EQ(StripMarkup(marked), plain);
}

TEST(LocalizationHelper, TellsArabicCharactersAndTextsByTheirCodePoints) {
    // The characters sit on both sides of each border: Arabic is 0600 to 06FF, FB50 to FDFF and
    // FE70 to FEFF, in region 2. Outside those, region 1 starts at 3000 and what lies below is
    // region 0, so FE00, between two Arabic blocks, is region 1.
    const struct {
        char32_t character;
        bool arabic;
        int region;
    } characters[] = {
        {U'A', false, 0},   {0x05FF, false, 0}, {0x0600, true, 2},  {0x0627, true, 2},
        {0x06FF, true, 2},  {0x0700, false, 0}, {0x2FFF, false, 0}, {0x3000, false, 1},
        {0x4E2D, false, 1}, {0xFB4F, false, 1}, {0xFB50, true, 2},  {0xFDFF, true, 2},
        {0xFE00, false, 1}, {0xFE70, true, 2},  {0xFEFF, true, 2},  {0xFF21, false, 1},
    };
    for (const auto& [character, arabic, region] : characters) {
        SCOPED_TRACE(static_cast<int>(character));
        EXPECT_EQ(LocalizationHelper::IsArabic(character), arabic);
        EXPECT_EQ(LocalizationHelper::GetCharRegion(character), region);
    }
    EXPECT_FALSE(LocalizationHelper::IsRTL(U"Sale ends in 3 days"));
    EXPECT_EQ(LocalizationHelper::GetLanguageFontMultiplier(U"Sale ends in 3 days"), 1.0F);
    // One Arabic letter among Latin ones is enough to turn the whole text right to left and to
    // give it the larger multiplier.
    EXPECT_TRUE(LocalizationHelper::IsRTL(U"Level \u0627 3"));
    EXPECT_EQ(LocalizationHelper::GetLanguageFontMultiplier(U"Level \u0627 3"), 1.3F);
    EXPECT_FALSE(LocalizationHelper::IsRTL(U""));
}

TEST(Markup, AnEscapedTextShowsAsItWasWrittenWithNoStyle) {
    for (const char* written : {"<size=300>[icon=gold]SQUAD", "<size=400>HUGE</size>", "[00000000]ghost[-]",
                                "[b]<b>[i]x[/i]</b><u>", "a [ b < c [", "[[ff0000]]"}) {
        const std::string escaped = EscapeMarkup(written);
        const StyledText marked = ParseMarkup(escaped);
        EXPECT_EQ(EncodeUtf8(marked.characters), written);
        // PlainText has to undo the escape as well, since the same escaped string may go to a
        // label that reads no markup.
        EXPECT_EQ(EncodeUtf8(PlainText(escaped).characters), written) << "a label without markup shows the same";
        for (const CharacterStyle& style : marked.styles) {
            // A size of 0 means that the markup set none.
            EXPECT_EQ(style.size, 0) << written;
            EXPECT_FALSE(style.icon || style.color || style.bold || style.italic || style.underline) << written;
        }
    }
}

TEST(Markup, ColoursNest) {
    // Both notations share one nest of colours: "</color>" uncovers the red opened by "[ff0000]",
    // and "[-]" then closes that red. Strike is kept apart from the nest, so it is still on at "d"
    // after the colour has ended.
    const StyledText text = ParseMarkup("[ff0000]a<color=blue>b</color>[s]c[-]d");
    EXPECT_EQ(text.styles[0].color, Color::Red);
    EXPECT_EQ(text.styles[1].color, Color::Blue);
    EXPECT_EQ(text.styles[2].color, Color::Red);
    EXPECT_FALSE(text.styles[3].color);
    EXPECT_TRUE(text.styles[3].strike);
}

TEST(Markup, ReadIntoUsedStorageGivesWhatAFreshReadGives) {
    // Colours nested deeper than the few kept in place come back in order too.
    std::string deep;
    for (const char* colour : {"[ff0000]", "[00ff00]", "[0000ff]", "[ffff00]", "[00ffff]", "[ff00ff]", "[ffffff]",
                               "[000000]", "[808080]", "[800000]"}) {
        deep += std::string(colour) + "x";
    }
    // Ten colours were opened, with an "x" after each, at indices 0 to 9. Every "[-]" here closes
    // one before its "y", so the "y" at index 10 has the ninth colour, the one at 18 has the
    // first, and the one at 19 has none.
    deep += "[-]y[-]y[-]y[-]y[-]y[-]y[-]y[-]y[-]y[-]y";
    // The storage starts out longer than the first texts read into it, with colour and bold set,
    // so anything left over would show in the comparison.
    StyledText used = ParseMarkup("[ff0000]a much longer text, [b]bold[/b], that came before[-]");
    for (const char* marked : {"[00ff00]12:59[-]", "plain", "", deep.c_str()}) {
        SCOPED_TRACE(marked);
        ParseMarkup(marked, {}, used);
        const StyledText fresh = ParseMarkup(marked);
        EXPECT_EQ(used.characters, fresh.characters);
        ASSERT_EQ(used.styles.size(), fresh.styles.size());
        for (std::size_t i = 0; i < fresh.styles.size(); ++i) {
            EXPECT_EQ(used.styles[i].color, fresh.styles[i].color) << i;
            EXPECT_EQ(used.styles[i].bold, fresh.styles[i].bold) << i;
        }
    }
    const StyledText nested = ParseMarkup(deep);
    EXPECT_EQ(nested.styles[9].color, Color::Parse("800000"));   // the last "x"
    EXPECT_EQ(nested.styles[10].color, Color::Parse("808080"));  // the first "y"
    EXPECT_EQ(nested.styles[11].color, Color::Black);
    EXPECT_EQ(nested.styles[18].color, Color::Red);
    EXPECT_FALSE(nested.styles[19].color);

    // At this point the storage holds the deeply coloured text, and PlainText must clear those
    // styles while keeping the brackets as characters.
    PlainText("[b]kept[/b]", used);
    EXPECT_EQ(used.characters, U"[b]kept[/b]");
    EXPECT_FALSE(used.styles.front().bold);
}

TEST_F(Text, AReshapedTextIsSetAsAFreshOneInTheStorageItHad) {
    // The pairs go from longer to shorter and back, from left-to-right to right-to-left and back,
    // and from ideographs to accented Latin, so stale glyphs, direction or faces would be noticed.
    const std::pair<const char*, const char*> changes[] = {
        {"Offer ends in 01:59:59", "01:59:58"},
        {"12:00", "[ff0000]a longer text that wraps[-] onto lines"},
        {"Sale ends soon", "ﺹﺎﻨﻗ ﺹﺎﻨﻗ"},
        {"ﺹﺎﻨﻗ ﺹﺎﻨﻗ", "Back to Latin"},
        {"狙击手狙击手", "Zażółć"},
    };
    const TextFormat upper{.upperCase = true};
    for (const auto& [before, after] : changes) {
        for (const TextFormat& format : {TextFormat{}, upper}) {
            SCOPED_TRACE(std::string(before) + " -> " + after + (format.upperCase ? " in upper case" : ""));
            ShapedText text(ParseMarkup(before), format, FontLibrary::Instance());
            const ShapedGlyph* storage = text.Glyphs().data();
            // The capacity has to be read before Reshape, which may enlarge it. A new text with no
            // more characters than that must stay at the same address.
            const bool fitsInPlace = ParseMarkup(after).characters.size() <= text.Glyphs().capacity();
            text.Reshape(ParseMarkup(after), format, FontLibrary::Instance());
            const ShapedText fresh(ParseMarkup(after), format, FontLibrary::Instance());

            EXPECT_EQ(text.Characters(), fresh.Characters());
            EXPECT_EQ(text.IsRightToLeft(), fresh.IsRightToLeft());
            ASSERT_EQ(text.Glyphs().size(), fresh.Glyphs().size());
            for (std::size_t i = 0; i < fresh.Glyphs().size(); ++i) {
                EXPECT_EQ(text.Glyphs()[i].id, fresh.Glyphs()[i].id) << i;
                EXPECT_EQ(text.Glyphs()[i].character, fresh.Glyphs()[i].character) << i;
                EXPECT_EQ(text.Glyphs()[i].advance, fresh.Glyphs()[i].advance) << i;
                EXPECT_EQ(text.StyleOf(text.Glyphs()[i]).color, fresh.StyleOf(fresh.Glyphs()[i]).color) << i;
            }
            if (fitsInPlace) EXPECT_EQ(text.Glyphs().data(), storage);

            // A block wrapped before, splitting a word, is filled as a new one would be.
            TextBlock block = Shaped("Unbreakable").Wrap(20, 10);
            ASSERT_TRUE(block.splitsWord);
            TextBlock spare = block;
            const TextRoom room{{120, 60}, 2};
            text.Fit(10, 30, room, block, spare);
            const TextBlock fitted = fresh.Fit(10, 30, room);
            EXPECT_EQ(block.fontSize, fitted.fontSize);
            EXPECT_EQ(block.size, fitted.size);
            EXPECT_EQ(block.splitsWord, fitted.splitsWord);
            ASSERT_EQ(block.lines.size(), fitted.lines.size());
            for (std::size_t i = 0; i < fitted.lines.size(); ++i) {
                EXPECT_EQ(block.lines[i].first, fitted.lines[i].first);
                EXPECT_EQ(block.lines[i].last, fitted.lines[i].last);
                EXPECT_EQ(block.lines[i].width, fitted.lines[i].width);
            }
        }
    }
}

TEST_F(Text, EveryScriptFindsItsGlyphs) {
    for (const char* sample : {"Zażółć", "Снайпер", "ﺹﺎﻨﻗ", "狙击手", "スナイパー", "저격수", "ปืน"}) {
        const ShapedText text = Shaped(sample);
        // Index 0 is the glyph a font shows for a character it lacks.
        for (const ShapedGlyph& glyph : text.Glyphs()) EXPECT_NE(glyph.id.index, 0) << sample;
    }
}

TEST_F(Text, BreaksBetweenWordsAndBetweenIdeographs) {
    const ShapedText words = Shaped("one two three");
    // The room ends inside "three", so that word moves down whole. "last" is one past the end of a
    // line: the first line covers 0 to 6, the space at 7 belongs to neither line, and the second
    // begins at 8.
    const TextBlock block = words.Wrap(20, Shaped("one two th").Wrap(20).size.x);
    ASSERT_EQ(block.lines.size(), 2U);
    EXPECT_EQ(block.lines[0].last, 7U);
    EXPECT_EQ(block.lines[1].first, 8U);

    // Ideographs are one font size wide, and a full stop may not start a line.
    const TextBlock ideographs = Shaped("狙击手狙。").Wrap(20, 85);
    // Four characters would fit, 80 of 85, but then the full stop would open the second line. The
    // fourth ideograph goes down with it, and a break between ideographs does not count as
    // splitting a word.
    EXPECT_EQ(ideographs.lines[0].last, 3U);
    EXPECT_FALSE(ideographs.splitsWord);
}

TEST_F(Text, ANoBreakSpaceIsASpaceThatKeepsItsWordsOnOneLine) {
    const ShapedText plain = Shaped("another game (Level 12).");
    const ShapedText joined = Shaped("another game (Level\u00A012).");
    ASSERT_EQ(joined.Glyphs().size(), plain.Glyphs().size());
    // Index of the space before "12": "another" takes 0 to 6, "game" 8 to 11, and "(Level" 13 to
    // 18.
    const std::size_t space = 19;
    EXPECT_NE(joined.Glyphs()[space].id.index, 0);
    EXPECT_EQ(joined.Glyphs()[space].advance, plain.Glyphs()[space].advance);

    // Room for "another game (Level" alone: the plain space breaks there, the joined one keeps the number.
    const float width = Shaped("another game (Level").Wrap(20).size.x;
    EXPECT_EQ(plain.Wrap(20, width).lines[1].first, 20U);
    const TextBlock block = joined.Wrap(20, width);
    ASSERT_EQ(block.lines.size(), 2U);
    // "(Level 12)." now moves as one word, so the break falls back to the plain space at 12.
    EXPECT_EQ(block.lines[0].last, 12U);
    EXPECT_EQ(block.lines[1].first, 13U);
}

TEST_F(Text, ArabicKeepsItsOrderAndStartsWithItsRightEnd) {
    const ShapedText text = Shaped("ﺹﺎﻨﻗ ﺹﺎﻨﻗ");
    // The front glyph is still the first character of the string, so shaping has not turned the
    // text round.
    EXPECT_EQ(text.Glyphs().front().character, 0U);
    // Seven tenths of the full width holds one of the two equal words but not both. The line read
    // first gets the right-hand word, which starts at index 5 after four letters and a space.
    const TextBlock block = text.Wrap(20, text.Wrap(20).size.x * 0.7F);
    ASSERT_EQ(block.lines.size(), 2U);
    EXPECT_EQ(block.lines[0].first, 5U);
}

TEST_F(Text, ArabicFillsItsFirstLineFromTheRightAndLeavesTheRestToTheLast) {
    // Drawn left to right, "ﺏ ﺹﺎﻨﻗ ﺹﺎﻨﻗ" is read from its right end: with room for two words, the first line read
    // holds the two on the right, and the word on the left, read last, goes to the last line.
    const ShapedText text = Shaped("ﺏ ﺹﺎﻨﻗ ﺹﺎﻨﻗ");
    const TextBlock block = text.Wrap(20, Shaped("ﺹﺎﻨﻗ ﺹﺎﻨﻗ").Wrap(20).size.x);
    ASSERT_EQ(block.lines.size(), 2U);
    // The lone letter is at 0, a space at 1, and the two words with their space at 2 to 10. The
    // space where the line breaks is in neither line.
    EXPECT_EQ(block.lines[0].first, 2U);
    EXPECT_EQ(block.lines[0].last, 11U);
    EXPECT_EQ(block.lines[1].first, 0U);
    EXPECT_EQ(block.lines[1].last, 1U);
    EXPECT_FALSE(block.splitsWord);
}

TEST_F(Text, ACutLineLosesTheEndThatIsReadLast) {
    // Drawn left to right, "ﺏ ﺹﺎﻨﻗ ﺹﺎﻨﻗ" is read from its right end: cut to the room of its two right-hand words, it
    // keeps them and loses the word on the left. A Latin line keeps its left end.
    const ShapedText arabic = Shaped("ﺏ ﺹﺎﻨﻗ ﺹﺎﻨﻗ");
    TextBlock block = arabic.Wrap(20);
    // The height is unlimited and one line is allowed, so the width alone decides what is cut.
    // True tells that something was.
    EXPECT_TRUE(arabic.Truncate(block, {{Shaped("ﺹﺎﻨﻗ ﺹﺎﻨﻗ").Wrap(20).size.x, Infinity}, 1}, 0));
    ASSERT_EQ(block.lines.size(), 1U);
    EXPECT_EQ(block.lines[0].first, 2U);
    EXPECT_EQ(block.lines[0].last, 11U);

    const ShapedText latin = Shaped("Sniper of the week");
    block = latin.Wrap(20);
    EXPECT_TRUE(latin.Truncate(block, {{Shaped("Sniper of").Wrap(20).size.x, Infinity}, 1}, 0));
    EXPECT_EQ(block.lines[0].first, 0U);
    EXPECT_EQ(block.lines[0].last, 9U);
}

TEST_F(Text, BestFitTakesTheLargestSizeThatFits) {
    const ShapedText text = Shaped("狙击手狙");
    // Four characters at 25 fill the 100 exactly on one line. A line limit of 0 means no limit, so
    // at 40 they go two by two, 80 wide. When even the smallest size is too large, as in a room of
    // 5, it is still the result.
    EXPECT_EQ(text.Fit(10, 40, {{100, 100}, 1}).fontSize, 25);
    EXPECT_EQ(text.Fit(10, 40, {{100, 100}, 0}).fontSize, 40);
    EXPECT_EQ(text.Fit(10, 40, {{5, 5}, 1}).fontSize, 10);
}

TEST_F(Text, FullAtlasStartsOver) {
    FontLibrary& fonts = FontLibrary::Instance();
    const int generation = fonts.Atlas().Generation();
    const GlyphId icon = *fonts.Icon("target");
    // Eight sizes with twelve outlines make 96 different pictures, more than the atlas holds. The
    // picture that makes it start over must come back filled too, and the generation tells holders
    // of older pictures that the atlas has changed.
    for (int size = 200; size <= 256; size += 8) {
        for (int outline = 0; outline < 12; ++outline) {
            ASSERT_FALSE(fonts.Picture(icon, static_cast<float>(size), static_cast<float>(outline)).IsEmpty());
        }
    }
    EXPECT_GT(fonts.Atlas().Generation(), generation);
}

TEST_F(Text, PathIconsAreDrawnOrRefused) {
    FontLibrary& fonts = FontLibrary::Instance();
    // Pairs that follow the first one after "M" are lines, so four points give a square without a
    // closing command.
    const GlyphPicture square = fonts.Picture(*fonts.PathIcon("M 0 0 12 0 12 12 0 12"), 48);
    EXPECT_EQ(square.max - square.min, Vector2(25, 25));
    // Refused are an empty path, numbers without a command, a pair cut in half, unknown letters
    // and a coordinate far out of range.
    for (const char* path : {"", "1 2", "M 1", "M 1 2 X 3 4", "O 1 2", "M 1e9 0"})
        EXPECT_FALSE(fonts.PathIcon(path)) << path;
}

TEST_F(Text, MissingFontIsNamedAndSubstituted) {
    const ShapedText text(PlainText("a"), {.font = "No Such Face"}, FontLibrary::Instance());
    EXPECT_EQ(TakeLogged("No Such Face"), 1);
    // A face that does not exist is replaced by one that has the letter, and its name is logged so
    // that the mistake can be found.
    EXPECT_NE(text.Glyphs()[0].id.index, 0);
}

TEST_F(Text, AFontFileAmongTheContentIsShownByItsFamily) {
    // An installed face, read here as a bundle would carry it; texts that named it already move over to the copy.
    FontLibrary& fonts = FontLibrary::Instance();
    const TextFormat adlam{.font = "Noto Sans Adlam"};
    // The face number is taken before the resource is added, because afterwards the same name
    // leads to the carried copy.
    const std::uint16_t installed = ShapedText(PlainText("\U0001E900"), adlam, fonts).Glyphs()[0].id.face;
    // fc-match prints the path of the closest font, even when the wanted one is not installed; the
    // check of the family below would reveal that. The pipe is closed by pclose through the
    // pointer's deleter.
    std::unique_ptr<FILE, int (*)(FILE*)> match(popen("fc-match -f %{file} 'Noto Sans Adlam'", "r"), pclose);
    std::string file(4096, '\0');
    file.resize(std::fread(file.data(), 1, file.size(), match.get()));
    AddResource("fonts/Carried.ttf", ReadFile(file));
    // "OTTO" is how an OpenType font with CFF outlines begins, so this file passes for a font
    // until its tables are read.
    AddResource("fonts/Torn.ttf", "OTTO and then nothing");

    const Ref<Font> carried = Resources::Load<Font>("fonts/Carried");
    ASSERT_TRUE(carried && carried->IsUsable());
    EXPECT_EQ(carried->Family(), "Noto Sans Adlam");
    const ShapedGlyph glyph = ShapedText(PlainText("\U0001E900"), {.font = carried->Family()}, fonts).Glyphs()[0];
    EXPECT_NE(glyph.id.face, installed);
    EXPECT_EQ(glyph.id.face, carried->Face());
    EXPECT_EQ(ShapedText(PlainText("\U0001E900"), adlam, fonts).Glyphs()[0].id.face, carried->Face());
    EXPECT_NE(glyph.id.index, 0);
    EXPECT_FALSE(fonts.Picture(glyph.id, 32).IsEmpty());

    const Ref<Font> torn = Resources::Load<Font>("fonts/Torn");
    EXPECT_EQ(TakeLogged("Torn.ttf"), 1);
    // A broken font still loads as an object, so callers must ask IsUsable. Text that names its
    // family gets a substitute.
    ASSERT_TRUE(torn);
    EXPECT_FALSE(torn->IsUsable());
    EXPECT_NE(ShapedText(PlainText("a"), {.font = torn->Family()}, fonts).Glyphs()[0].id.index, 0);
}

TEST_F(Text, AFontFileWithoutABoldIsDrawnBoldWhereBoldIsAsked) {
    FontLibrary& fonts = FontLibrary::Instance();
    AddResource("fonts/Plain.ttf", ReadFile("/usr/share/fonts/truetype/noto/NotoSans-Regular.ttf"));
    const Ref<Font> plain = Resources::Load<Font>("fonts/Plain");
    ASSERT_TRUE(plain && plain->IsUsable());

    // Measures the drawn picture and not the advance, since thicker strokes show in the picture.
    const auto width = [&](const std::string& pattern) {
        const ShapedGlyph glyph = ShapedText(PlainText("H"), {.font = pattern}, fonts).Glyphs()[0];
        const GlyphPicture picture = fonts.Picture(glyph.id, 64);
        return picture.max.x - picture.min.x;
    };
    const std::uint16_t bold = fonts.Face(plain->Family() + ":bold");
    EXPECT_NE(bold, plain->Face());
    // The bold made from the plain file has a face number of its own, found both by the ":bold"
    // pattern and by the flag, and it reports the same family as the plain face.
    EXPECT_EQ(fonts.Face(plain->Family(), true), bold);
    EXPECT_EQ(fonts.FamilyOf(bold), plain->Family());
    EXPECT_GT(width(plain->Family() + ":bold"), width(plain->Family()) + 1);
}

}  // namespace
}  // namespace karvex
