/*
 * Feeds small pages, style sheets and single values to an HTML and CSS engine and compares the
 * trees, rules, lengths, colours and messages that come back with literal expected ones. Page
 * tests go through Parse, which builds a box tree over one shared set of default rules; Subject
 * then picks the element under test, and Outline, Words and Blocks turn trees, split text and
 * rules into short strings that a table row can hold. The parsers share one canvas for the whole
 * process, so a test that builds a parser with another size has to set it back. Video frames work
 * partly on a pool thread: their fixture holds the requests behind a mutex, waits for them and
 * raises the answers itself.
 */
#include <gmock/gmock.h>
#include <limits>

#include <condition_variable>
#include <functional>
#include <memory>
#include <mutex>

#include <stdexcept>
#include <string>
#include <typeinfo>
#include <vector>

#include "base/errors.h"
#include "framework/ui/html/css_box_frame.h"
#include "framework/ui/html/css_value_parser.h"
#include "framework/ui/html/dom_parser.h"
#include "framework/ui/html/html_container.h"
#include "framework/ui/html/html_parser.h"
#include "framework/ui/html/html_utils.h"

namespace karvex::ui::html {
namespace {

using enum CssProperty;
using namespace std::literals;

// Width 1080, height 720. Lengths in vw and vh count whole hundredths of it: 1080 / 100 is taken
// as 10, so the tables below expect 2vw to be 20 and not 21.6.
constexpr CssCanvas Canvas{1080, 720};

// Builds a page's box tree with no adapter, so a colour name such as red is not understood on
// these pages. The tree owns the page text, and a reference taken from the result lasts as long as
// the returned pointer.
std::unique_ptr<CssBox> Parse(std::string page, std::string_view media = "landscape", VideoSources videos = {}) {
    // Parsed on the first call and shared by the later ones. That works because a page's own style
    // elements extend a copy of the rules, so one page cannot change what the next one starts
    // from.
    static const CssData defaults = CssData::Parse(nullptr, DefaultStyleSheet(), Canvas, false);
    return DomParser(CssParser(nullptr, Canvas), std::move(videos)).GenerateCssTree(std::move(page), defaults, media);
}

// Lists the box itself, then the subtree of one child after another, which is document order. The
// pointers own nothing and hold only while the tree lives and keeps its boxes.
std::vector<CssBox*> Flatten(CssBox& box) {
    std::vector<CssBox*> boxes = {&box};
    for (const auto& child : box.Boxes()) std::ranges::copy(Flatten(*child), std::back_inserter(boxes));
    return boxes;
}

/// The element whose id is "x".
CssBox& Subject(CssBox& root) {
    // The walk is in document order, so with a repeated id the first element wins.
    for (CssBox* box : Flatten(root)) {
        if (box->GetAttribute("id") == "x") return *box;
    }
    // A page whose element got lost ends its test here with an exception, as a reference cannot
    // stand for "not found".
    throw KeyNotFoundError("No such element");
}

/// "p(a|b i(c))": elements with their children, texts as their words.
std::string Outline(const CssBox& box) {
    // Boxes without a tag add no brackets of their own, so an anonymous box shows up just as its
    // content. For "<P>a<b>b</p>c" the result is "p(a b(b)) c", the c standing beside the
    // paragraph at the top level.
    std::string inside;
    // A text box ends the recursion. One that has no words, such as the blank between two inline
    // elements, is shown as "_" so that it can still be seen in the outline.
    if (box.Text()) {
        for (const auto& word : box.Words()) inside += (inside.empty() ? "" : "|") + std::string(*word->Text());
        return inside.empty() ? "_" : inside;
    }
    for (const auto& child : box.Boxes()) inside += (inside.empty() ? "" : " ") + Outline(*child);
    return box.Tag() ? box.Tag()->Name() + "(" + inside + ")" : inside;
}

// A count of zero or less gives the empty string.
std::string Repeat(std::string_view text, int times) {
    std::string result;
    while (times-- > 0) result += text;
    return result;
}

TEST(Html, ShapesAnyMarkupIntoATree) {
    // Each row is a page and its outline. An end tag that matches nothing open can still close an
    // element: in "<span>x</i>y</span>" the y falls into the div. A style element's content is raw
    // text up to its end tag in either letter case. In the word rows a break may follow a hyphen
    // or stand around a single Chinese character, while the no-break space keeps "a b" one word.
    const std::pair<const char*, const char*> cases[] = {
        {"<P>a<b>b</p>c", "p(a b(b)) c"},
        {"<div><span>x</i>y</span></div>", "div(span(x) y)"},
        {"<br><div/>a<img src=a.png></br>", "br() div() a img()"},
        {"<!DOCTYPE html><!-- a < b -->c<!x", "c x"},
        {"<style>a<b></STYLE>c", "style(a<b>) c"},
        {"a<style>b<p>c</p>", "a style()"},
        {"<p>one", "p() one"},
        {"a < b > c", "a b|>|c"},
        {"a<b", "a <b"},
        {"<p>a</p> <p>b</p><b>x</b> <i>y</i>", "p(a) p(b) b(x) _ i(y)"},
        {"<p>well-made  ab中文 a&nbsp;b</p>", "p(well-|made|ab中|文|a b)"},
        {"<pre>a  b\r\nc</pre>", "pre(a|  |b|\n|c)"},
        {"<p style='word-break:break-all'>aé c</p>", "p(a|é|c)"},
        {"<p style='word-break:break-all'>ab\ncd</p>", "p(a|b|c|d)"},
        {"<p style='word-break:break-all;white-space:pre-line'>a\nb</p>", "p(a|\n|b)"},
    };
    for (const auto& [page, outline] : cases) EXPECT_EQ(Outline(*Parse(page)), outline) << page;
}

TEST(Html, AMovedBoxStandsJustBeforeItsSiblingFromEitherSide) {
    const auto root = Parse("<b>1</b><i>2</i><u>3</u>");
    // Reads the order from the tree at the time of the call, so it can be asked again after a
    // move.
    const auto names = [&] {
        std::string order;
        for (const auto& child : root->Boxes()) order += child->Tag()->Name();
        return order;
    };
    // References to the boxes themselves, since the indices shift with the moves. A move must
    // therefore carry the box along and not build a new one.
    CssBox& b = *root->Boxes()[0];
    CssBox& u = *root->Boxes()[2];
    // Moving forward is the delicate direction: taking b out shifts u one place down, and an
    // insertion at u's old index would put b behind it. "biu" has to become "ibu".
    b.SetBeforeBox(u);
    EXPECT_EQ(names(), "ibu");
    // The first child is now i, so u travels backward past two boxes and "ibu" becomes "uib".
    u.SetBeforeBox(*root->Boxes()[0]);
    EXPECT_EQ(names(), "uib");
    // The argument is the text box inside b, which has another parent than u, and a box can be
    // placed only before a sibling.
    EXPECT_THROW(u.SetBeforeBox(*b.Boxes()[0]), ArgumentError);
}

TEST(Html, MakesEachTagsKindOfBoxAndKeepsWhatItFindsUpTheTree) {
    // A bare root with an empty page, to which the boxes below attach themselves as they are
    // created.
    const auto root = CssBox::CreateBlock("", Canvas);
    CssBox& image = CssBox::CreateBox(HtmlTag("img", true), *root, {});
    EXPECT_NE(dynamic_cast<CssBoxImage*>(&image), nullptr);
    ASSERT_EQ(image.Words().size(), 1);
    // An image is laid out through one word that carries no text, so code that walks words has to
    // test Text() before it reads it.
    EXPECT_FALSE(image.Words().front()->Text());
    EXPECT_EQ(&image.Words().front()->OwnerBox(), &image);
    EXPECT_EQ(CssBox::CreateBox(HtmlTag("hr", true), *root, {}).Display(), "block");
    EXPECT_NE(dynamic_cast<CssBoxFrame*>(&CssBox::CreateBox(HtmlTag("iframe", false), *root, {})), nullptr);
    CssBox& div = CssBox::CreateBox(HtmlTag("div", false), *root, {});
    // typeid asks for exactly CssBox; a dynamic_cast would also accept the image and frame classes
    // checked above.
    EXPECT_EQ(typeid(div), typeid(CssBox));
    // The img, the hr, the iframe and the div: CreateBox has added each to its parent without a
    // further call.
    EXPECT_THAT(root->Boxes(), testing::SizeIs(4));
    EXPECT_THROW(HtmlTag("", false), ArgumentError);
    EXPECT_THROW(CssBox::CreateBox(nullptr), ArgumentError);

    div.Set(CssProperty::Color, "#123");
    CssBox& first = CssBox::CreateBox(&div);
    // The third argument names the box to stand before. Without it a box goes to the end, as the
    // first one did.
    CssBox& text = CssBox::CreateBox(&div, std::nullopt, &first);
    EXPECT_EQ(div.Boxes().front().get(), &text) << "a text box made before another stands in front of it";
    EXPECT_EQ(text.Color(), "#123") << "a text box takes its parent's style at once";
    // SetText takes a view, so the page needs a name and has to live as long as the text box reads
    // from it.
    const std::string page = "a b c";
    text.SetText(SubString(page, 0, 3));
    text.ParseToWords();
    // The new view covers the single "c". The words split from "a b" would otherwise still be
    // there and describe text that the box no longer has.
    text.SetText(SubString(page, 4, 1));
    EXPECT_THAT(text.Words(), testing::IsEmpty()) << "a new text has its words still to split";
    text.Set(CssProperty::Color, "#456");
    // Takes the parent's colour over the "#456" just set: inheriting replaces a value the box
    // already has.
    text.InheritStyle(nullptr, false);
    EXPECT_EQ(text.Color(), "#123") << "none means the parent";

    const HtmlTag tag("a", false, HtmlTag::AttributeMap{{"title", "t"}});
    // The map was filled with "title", so the lookup ignores letter case. An absent name gives
    // back the caller's default.
    EXPECT_EQ(tag.TryGetAttribute("TITLE", "none"), "t");
    EXPECT_EQ(tag.TryGetAttribute("href", "none"), "none");
    // A tag made without a map has to answer the same questions as one with an empty map.
    EXPECT_FALSE(HtmlTag("a", false).HasAttributes());
    EXPECT_EQ(HtmlTag("a", false).TryGetAttribute("href", "none"), "none");

    HtmlContainerInt container;
    root->SetHtmlContainer(&container);
    // This read is what makes the text box find the container through its ancestors and keep it.
    // Without it, the last expectation would search again and find none.
    EXPECT_EQ(text.HtmlContainer(), &container);
    root->SetHtmlContainer(nullptr);
    EXPECT_EQ(text.HtmlContainer(), &container) << "a container once found is remembered";
}

TEST(Html, ReadsAttributes) {
    // The tag holds a bare name, a quoted value with the next name right behind it, blanks around
    // "=", a repeated name and an entity.
    const auto root = Parse(R"(<button disabled id="x"CLASS = a class=b title='1 &amp; 2'>)");
    const CssBox& button = Subject(*root);
    EXPECT_TRUE(button.Disabled());
    // Values come in the order in which their names first appeared. The bare "disabled" has the
    // empty value, and the second class replaces "a" in its old place, which leaves four entries
    // for five attributes.
    EXPECT_THAT(button.Tag()->Attributes()->Values(), testing::ElementsAre("", "x", "b", "1 & 2"));
    EXPECT_FALSE(Parse("<p>a</p>")->Boxes().front()->Tag()->Attributes()) << "a tag without attributes has no map";
}

TEST(Html, DecodesEntities) {
    // String views, because two rows hold a NUL character that would end a plain C string. The
    // number 18446744073709551681 is 2^64 + 65: arithmetic that wrapped would read it as "A", so
    // it has to be dropped like other codes out of range. A reference without digits, "&#;",
    // becomes the NUL character. "&#38;lt;" ends as "<" since codes are decoded before names like
    // lt, while "&amp;lt;" stops at "&lt;".
    const std::pair<std::string_view, std::string_view> cases[] = {
        {"a&lt;b&quot;", "a<b\""},
        {"&#65;&#x42;&#X43", "ABC"},
        {"&#x1F600;", "😀"},
        {"[&#x110000;&#xD800;&#99999999999999999999999;&#18446744073709551681;&#x10000000000000041;]", "[]"},
        {"&Agrave;&agrave;&trade;", "Àà™"},
        {"&epsilon; &copy &nope;", "&epsilon; &copy &nope;"},
        {"&copy\0; &; &copy;"sv, "&copy\0; &; \u00A9"sv},
        {"&#38;lt; &amp;lt;", "< &lt;"},
        {"&#xD800;&#65; &#;x", "A \0x"sv},
    };
    for (const auto& [text, decoded] : cases) EXPECT_EQ(HtmlUtils::DecodeHtml(text), decoded);
    // Each step alone leaves the other kinds of reference as they are.
    EXPECT_EQ(HtmlUtils::DecodeHtmlCharByCode("&#65;&Agrave;&lt;"), "A&Agrave;&lt;");
    // Of the three references only &Agrave; changes here; the numeric one and the markup character
    // belong to other steps.
    EXPECT_EQ(HtmlUtils::DecodeHtmlCharByName("&#65;&Agrave;&lt;"), "&#65;\u00C0&lt;");
}

/// Words as "text" with "<" for a space before and ">" for one after.
std::string Words(std::string_view text, std::string_view whiteSpace) {
    // The root owns the text, and the box below only views it through Source(), so the root has to
    // stay alive to the end of the function.
    const auto root = CssBox::CreateBlock(std::string(text), Canvas);
    CssBox& box = CssBox::CreateBox(root.get());
    // Has to come before the split, which depends on it: the same blanks become flags of the
    // neighbouring words under "normal" and words of their own under "pre".
    box.Set(CssProperty::WhiteSpace, whiteSpace);
    // The view spans the whole source. The text must not be empty, since a view cannot start
    // anywhere in an empty string.
    box.SetText(SubString(root->Source(), 0, static_cast<int>(root->Source().size())));
    box.ParseToWords();
    std::string words;
    for (const auto& word : box.Words()) {
        // The flags for spaces belong to the text word's class. The cast to a reference throws if
        // a word of another kind turns up, which fails the test.
        const auto& split = dynamic_cast<const CssRectWord&>(*word);
        words += std::string(words.empty() ? "" : "|") + (split.HasSpaceBefore() ? "<" : "") +
                 std::string(*split.Text()) + (split.HasSpaceAfter() ? ">" : "");
    }
    return words;
}

TEST(Html, SplitsTextIntoWordsWithTheirSpaces) {
    // Under "normal" a run of blanks leaves one flag, on the word before it if there is one:
    // "a\nb" gives "a>|b", and only at the start does "Hello" carry the flag in front. Text of
    // blanks alone gives no words at all. Under "pre" the run is kept as a word, and "\r\n"
    // becomes the one word "\n".
    const std::tuple<const char*, const char*, const char*> cases[] = {
        {"Hello  world", "normal", "Hello>|world"},
        {" Hello", "normal", "<Hello"},
        {"a\nb", "normal", "a>|b"},
        {"a  b", "pre", "a|  |b"},
        {"a\r\nb", "pre", "a|\n|b"},
        {" \t\r\n", "normal", ""},
        {"a&amp;b c", "normal", "a&b>|c"},
    };
    for (const auto& [text, whiteSpace, words] : cases) EXPECT_EQ(Words(text, whiteSpace), words) << text;
}

/// The blocks of a key, in order: "[ul>,ol>]:hover{top=1%;}", ancestors nearest first, ">" for a direct parent.
std::string Blocks(const CssData& data, std::string_view key, std::string_view media = "all") {
    // Prints only what a block's Properties() iterates over, which are the properties of a box.
    // Declarations with other names do not show up here.
    std::string text;
    for (const CssBlock& block : data.GetCssBlock(key, media)) {
        if (!block.Selectors().empty()) {
            text += "[";
            for (const auto& step : block.Selectors()) {
                // The last step is told by its address, so the loop has to run over references to
                // the elements; with copies the comparison would fail and leave a comma at the
                // end.
                text +=
                    step.Class() + (step.DirectParent() ? ">" : "") + (&step == &block.Selectors().back() ? "" : ",");
            }
            text += "]";
        }
        text += block.Hover() ? ":hover{" : "{";
        for (const auto& [property, value] : block.Properties()) {
            // The enum value is the index into the table of names.
            text += std::string(CssProperties[static_cast<size_t>(property)].name) + "=" + *value + ";";
        }
        text += "}";
    }
    return text;
}

TEST(Html, ReadsStyleSheetsIntoBlocksByKey) {
    // Columns are sheet, medium, key and expected blocks. Rules with the same selector merge: the
    // later colour takes the first one's place, and "margin:1px 2px" spreads to 2px left and
    // right, 1px top and bottom. A plain block stands in front of those with ancestors, even when
    // written last. Rules of a matching medium are added after the plain ones, so "left=1%" comes
    // before "top=1%" though the sheet has them the other way round. Names ignore letter case,
    // while the path in url(...) keeps its own.
    const std::tuple<const char*, const char*, const char*, const char*> cases[] = {
        {"", "landscape", "p", ""},
        {"p{color:#111} p{margin:1px 2px} p{color:#222}", "landscape", "p",
         "{color=#222;margin-left=2px;margin-top=1px;margin-right=2px;margin-bottom=1px;}"},
        {"div p{top:1%} div > p{top:2%} p{top:3%}", "landscape", "p", "{top=3%;}[div]{top=1%;}[div>]{top=2%;}"},
        {"ul > ol > li{top:1%}", "landscape", "li", "[ol>,ul>]{top=1%;}"},
        {"A:HOVER{top:1%} a{top:2%} a:link{left:1%}", "landscape", "a", "{top=2%;left=1%;}:hover{top=1%;}"},
        {"a:focus{top:1%} a::before{top:2%} :link{top:3%} :visited{top:4%}", "landscape", "a", ""},
        {"p,,i{top:1%}", "landscape", "i", "{top=1%;}"},
        {"<!-- p{top:1%} -->", "landscape", "p", "{top=1%;}"},
        {"@media (orientation: landscape){p{top:1%}} p{left:1%}", "landscape", "p", "{left=1%;top=1%;}"},
        {"@media (orientation: landscape){p{top:1%}} p{left:1%}", "portrait", "p", "{left=1%;}"},
        {"@media (orientation:landscape){p{top:1%}}", "landscape", "p", ""},
        {"@media landscape print{p{top:1%}}", "landscape", "p", "{top=1%;}"},
        {"@media all{p{top:1%}} @media print{p{left:1%}}", "landscape", "p", ""},
        {"@MEDIA print{p{top:1%}}", "portrait", "p", "{top=1%;}"},
        {"p{background-image:url(data:image/png;base64,AbC=)}", "landscape", "p",
         "{background-image=data:image/png;base64,AbC=;}"},
        {"p{background-image:url(data:image/png;charset=x;base64,AbC)}", "landscape", "p",
         "{background-image=url(data:image/png;charset=x;}"},
        {"p{top:1%} /* i{top:1%}", "landscape", "i", ""},
        {"i{top:1%} /* i{top:2%} */ i{left:1%} /**/ i{right:1%}/*/ i{top:3%} */", "landscape", "i",
         "{top=1%;left=1%;right=1%;}"},
        {"p{top:1%} @media print", "landscape", "p", "{top=1%;}"},
        {"p{top : 1% ; left: ; right:2%}", "landscape", "p", "{top=1%;right=2%;}"},
        {"P{TOP:1%; Background-Image: URL(Art/Sky.PNG)}", "landscape", "p", "{top=1%;background-image=Art/Sky.PNG;}"},
    };
    for (const auto& [sheet, media, key, blocks] : cases) {
        // Fresh for each row, since parsing adds to the data it is given and the rules of one row
        // would merge into the next.
        CssData data;
        CssParser(nullptr, Canvas).ParseStyleSheet(data, sheet, media);
        // Blocks is asked under its default medium "all", where the rules that apply end up,
        // whatever medium the sheet was read for.
        EXPECT_EQ(Blocks(data, key), blocks) << sheet << " for " << media;
    }

    CssData data;
    CssParser(nullptr, Canvas).ParseStyleSheet(data, "@media (orientation: portrait){p{top:1%}}", "portrait");
    EXPECT_EQ(Blocks(data, "p", "portrait"), "{top=1%;}") << "filed under the medium as well as under all";
    EXPECT_EQ(Blocks(data, "i", "portrait"), "") << "a medium without a key's blocks falls back on all's";
}

TEST(Html, DescribesItsPartsForDiagnostics) {
    CssData data;
    CssParser(nullptr, Canvas).ParseStyleSheet(data, "ul > li{color:#123; margin:1px 2px}", "all");
    // The reference points into the data, so the data must outlive it.
    const CssBlock& block = data.GetCssBlock("li", "all").front();
    // The text has the four margins in the order left, top, right, bottom, and two blanks before
    // the closing brace; the comparison is exact.
    EXPECT_EQ(block.ToString(),
              "li { color=#123; margin-left=2px; margin-top=1px; margin-right=2px; margin-bottom=1px;  }");
    // A direct parent is marked by " > " behind its name; any other ancestor is the bare name.
    EXPECT_EQ(block.Selectors().front().ToString(), "ul > ");
    EXPECT_EQ(CssBlockSelectorItem("ul", false).ToString(), "ul");

    // The é is followed by a tag, which keeps it inside the open paragraph. It takes two bytes, so
    // it tells a count of characters from a count of bytes.
    const auto root = Parse("<pre id=x>a b\n</pre><p>\xc3\xa9<img>");
    const CssBox& pre = Subject(*root);
    EXPECT_EQ(pre.Tag()->ToString(), "<pre>");
    const auto& words = pre.Boxes().front()->Words();
    // "a", the blank, "b" and the line break. The check has to stop the test when it fails,
    // because the words are indexed right after it.
    ASSERT_EQ(words.size(), 4);
    // A blank is shown as "-" and a line break as "\n" spelled out, since neither could be seen in
    // a message.
    EXPECT_EQ(words[1]->ToString(), "- (1 char)");
    EXPECT_EQ(words[3]->ToString(), "\\n (1 char)");
    const CssBox& paragraph = *root->Boxes().back();
    EXPECT_EQ(paragraph.Boxes().front()->Words().front()->ToString(), "\xc3\xa9 (1 char)");
    EXPECT_EQ(paragraph.Boxes().back()->Words().front()->ToString(), "Image");
    // A word needs an owner, so an otherwise unused box is added to the tree.
    CssBox& anyBox = CssBox::CreateBox(root.get());
    EXPECT_EQ(CssRectWord(anyBox, "one two", false, false).ToString(), "one-two (7 chars)");
    EXPECT_EQ((RPoint{1.5, 2}).ToString(), "{X=1.5, Y=2}");
    // The designated initialisers have to follow the order of declaration, height before width,
    // while the text names the width first.
    EXPECT_EQ((RSize{.height = 480.25, .width = 320}).ToString(), "{Width=320, Height=480.25}");
    EXPECT_EQ((RRect{.height = 4, .width = 3.5, .x = -1, .y = 2}).ToString(), "{X=-1,Y=2,Width=3.5,Height=4}");
}

TEST(Html, BlocksCompareBySubjectPropertiesAndSelector) {
    // Parses one rule without a sheet around it. The result is dereferenced as it comes, so the
    // selector and declarations passed in have to give a block.
    const auto block = [](std::string_view selector, std::string_view declarations) {
        return *CssParser(nullptr, Canvas).ParseCssBlock(selector, declarations);
    };
    const CssBlock plain = block("p", "top:1%; left:2%");
    const std::tuple<CssBlock, bool, bool> cases[] = {
        {block("p", "left:2%; top:1%"), true, true},   // property order does not count
        {block("p", "top:1%"), false, true},           // fewer properties
        {block("p", "top:1%; left:3%"), false, true},  // another value
        {block("i", "top:1%; left:2%"), false, true},  // another subject, same (empty) selector
        {block("p:hover", "top:1%; left:2%"), false, false},
        {block("div p", "top:1%; left:2%"), false, false},
    };
    // Equality takes in subject, properties and selector. EqualsSelector looks at the hover mark
    // and the ancestors alone, which is why "i" and "p" count as the same there: it says whether
    // two blocks may be merged once both are known to have the same key.
    for (const auto& [other, equal, sameSelector] : cases) {
        EXPECT_EQ(plain == other, equal) << other.ToString();
        EXPECT_EQ(plain.EqualsSelector(other), sameSelector) << other.ToString();
    }
    // The blanks around ">" are no part of the selector, and the differing declarations do not
    // matter to this comparison.
    EXPECT_TRUE(block("ul > li", "top:1%").EqualsSelector(block("ul>li", "left:1%")));
    EXPECT_FALSE(block("ul > li", "top:1%").EqualsSelector(block("ul li", "top:1%"))) << "direct parent differs";
    EXPECT_FALSE(block("ol li", "top:1%").EqualsSelector(block("ul li", "top:1%")));
    // The hash follows the identity of the property map and not its content, so it is no way to
    // look up a block with equal content.
    EXPECT_NE(plain.GetHashCode(), CssBlock(plain).GetHashCode()) << "a copy has a map of its own";

    // Wrapped in std::function because the two lambdas have different types and an initializer
    // list needs one.
    for (const auto& make : {std::function<void()>([] { CssBlock("", {}, {}, false); }),
                             std::function<void()>([] { CssBlockSelectorItem("", true); })}) {
        try {
            make();
            ADD_FAILURE() << "an empty class is refused";
        } catch (const ArgumentError& error) {
            // The message has to name the parameter at fault.
            EXPECT_THAT(error.what(), testing::HasSubstr("@class"));
        }
    }

    CssData data;
    CssParser(nullptr, Canvas).ParseStyleSheet(data, "p{top:1%}", "all");
    // Parsing into the copy both extends the block of p and adds one for i. Were the blocks shared
    // between the two, "left" would show up in the original.
    CssData copy = data.Clone();
    CssParser(nullptr, Canvas).ParseStyleSheet(copy, "p{left:1%} i{top:1%}", "all");
    EXPECT_EQ(Blocks(data, "p"), "{top=1%;}") << "the original keeps its rules";
    EXPECT_EQ(Blocks(data, "i"), "");
    EXPECT_EQ(Blocks(copy, "p"), "{top=1%;left=1%;}");
}

// A rule keeps every declaration it is given, also one whose name is no property of a box: the cascade sets only
// the box's properties, but the rule's text, its comparison and its merging count them all.
TEST(Html, ARuleKeepsTheDeclarationsThatNoBoxTakes) {
    CssData data;
    CssParser(nullptr, Canvas)
        .ParseStyleSheet(data, "p{zoom:2; top:1%; unicode-bidi:embed} p{zoom:3; cursor:hand}", "all");
    // Both rules for p have merged into one block, so the front one holds everything. The second
    // zoom overwrites the value in its old place, and cursor, a new name, is added at the end.
    const CssBlock& block = data.GetCssBlock("p", "all").front();
    EXPECT_EQ(block.ToString(), "p { zoom=3; top=1%; unicode-bidi=embed; cursor=hand;  }")
        << "merged over the earlier rule, new names at the end";
    EXPECT_EQ(Blocks(data, "p"), "{top=1%;}") << "only the box's property is among those the cascade reads";
    // zoom, unicode-bidi and cursor; the repeated zoom counts once.
    ASSERT_EQ(block.Properties().Others().size(), 3U);
    EXPECT_EQ(block.Properties().Find("zoom"), "3");
    // "left" is a property of a box but was not declared, which gives nothing and not its initial
    // value.
    EXPECT_EQ(block.Properties().Find("left"), std::nullopt);

    const auto parsed = [](std::string_view declarations) {
        return *CssParser(nullptr, Canvas).ParseCssBlock("p", declarations);
    };
    EXPECT_FALSE(parsed("top:1%; zoom:2") == parsed("top:1%")) << "a declaration no box takes still counts";
    EXPECT_FALSE(parsed("top:1%; zoom:2") == parsed("top:1%; zoom:3"));
    // The order of the declarations is left out of the comparison, and that holds for names no box
    // takes as well.
    EXPECT_TRUE(parsed("zoom:2; top:1%") == parsed("top:1%; zoom:2"));

    // The default sheet's print rules are no box properties: kept with the rules of their headings, set on no box.
    const CssData defaults = CssData::Parse(nullptr, DefaultStyleSheet(), Canvas, false);
    // Asked under "print", where the rules of that medium are filed; under "all" the declaration
    // would not be looked for.
    EXPECT_EQ(defaults.GetCssBlock("h1", "print").front().Properties().Find("page-break-before"), "always");
    // An inline zoom has no box property to set. It is passed over, and the declaration behind it
    // still takes effect.
    const auto root = Parse("<h1 id=x style='zoom:2; top:3%'>a</h1>");
    EXPECT_EQ(Subject(*root).Top(), "3%");
}

// With an adapter the new style data may start from its default sheet; the popups read theirs alone.
TEST(Html, AStyleSheetIsReadAloneOrOverTheAdaptersDefaults) {
    struct Plain final : RAdapter {
        // Knows no colour name, so only written-out colours such as "#123" are read through this
        // adapter. It is enough to supply a default sheet.
        RColor GetColorInt(std::string_view) override { return RColor::Empty; }
    } adapter;
    const CssData alone = CssData::Parse(&adapter, "p{top:1%}", Canvas, false);
    EXPECT_EQ(Blocks(alone, "p"), "{top=1%;}");
    // With the last argument false nothing of the default sheet gets in, although the adapter
    // could provide it.
    EXPECT_TRUE(alone.GetCssBlock("body", "all").empty());

    // The sheet is read over the defaults, so declarations are replaced or added one by one: body
    // keeps its display and takes 2px on its four sides in place of 8px.
    const CssData combined = CssData::Parse(&adapter, "p{top:1%} body{margin:2px}", Canvas, true);
    EXPECT_EQ(Blocks(combined, "p"),
              "{display=block;margin-left=0;margin-top=1.12em;margin-right=0;margin-bottom=1.12em;top=1%;}")
        << "the default block of p takes the sheet's declaration";
    EXPECT_EQ(Blocks(combined, "body"),
              "{display=block;margin-left=2px;margin-top=2px;margin-right=2px;margin-bottom=2px;}");
    EXPECT_EQ(Blocks(adapter.DefaultCssData(), "body"),
              "{display=block;margin-left=8px;margin-top=8px;margin-right=8px;margin-bottom=8px;}")
        << "the adapter's own data is copied, never changed";
    EXPECT_EQ(Blocks(CssParser(&adapter, Canvas).ParseStyleSheet("", true), "li"), "{display=list-item;}");
    EXPECT_THROW(CssParser(nullptr, Canvas).ParseStyleSheet("p{top:1%}", true), ArgumentError)
        << "no defaults to combine with";
}

// The text of an element is a view of the page: it must lie within it, and reads and cuts only inside itself.
TEST(Html, AnElementsTextIsAViewWithinThePage) {
    // Eight characters long: "ab", two blanks, a tab, "c", a blank and "d". The offsets below are
    // counted in it.
    const std::string page = "ab  \tc d";
    // Covers offsets 2 to 5, the two blanks, the tab and "c". Indices into the view start at its
    // own first character, so its index 3 is offset 5 of the page.
    const SubString middle(page, 2, 4);
    EXPECT_EQ(middle.Length(), 4);
    EXPECT_EQ(middle[3], 'c');
    EXPECT_TRUE(SubString(page, 2, 3).IsEmptyOrWhitespace());
    EXPECT_TRUE(SubString(page, 2, 0).IsEmptyOrWhitespace()) << "an empty view";
    EXPECT_FALSE(middle.IsEmptyOrWhitespace());
    EXPECT_EQ(middle.CutSubstring(), "  \tc");
    EXPECT_EQ(SubString(page, 2, 0).CutSubstring(), "");
    // Both numbers are relative to the view: two characters from its index 2, offsets 4 and 5 of
    // the page.
    EXPECT_EQ(middle.Substring(2, 2), "\tc");
    EXPECT_EQ(middle.ToString(), "Sub-string:   \tc");

    // Takes a lambda that must throw and the parameter that the message has to begin with. Only
    // OutOfRangeError is caught, so an exception of another type ends the test.
    const auto refused = [&](const std::function<void()>& make, std::string_view named) {
        try {
            make();
            ADD_FAILURE() << "accepted, though out of range: " << named;
        } catch (const OutOfRangeError& error) {
            EXPECT_THAT(error.what(), testing::StartsWith(std::string(named))) << named;
        }
    };
    refused([&] { SubString(page, -1, 1); }, "startIdx");
    // The page has 8 characters, so the last valid start is 7. A start right at the end is refused
    // even for a length of zero, and hence an empty page has no valid start.
    refused([&] { SubString(page, 8, 0); }, "startIdx");
    refused([&] { SubString("", 0, 0); }, "startIdx");
    refused([&] { SubString(page, 2, -1); }, "length");
    // 2 + 7 = 9 goes one past the end of the page; a length of 6 would be the longest from there.
    refused([&] { SubString(page, 2, 7); }, "length");
    refused([&] { (void)middle[4]; }, "idx");
    refused([&] { (void)middle[-1]; }, "idx");
    // Cuts from a view are checked against its own 4 characters and not against the page, which
    // would have room for both requests.
    refused([&] { (void)middle.Substring(5, 0); }, "startIdx");
    refused([&] { (void)middle.Substring(1, 4); }, "length");
    try {
        // 6 + 5 reaches past the 8 characters; here the explanation in the message counts and not
        // the name at its start.
        SubString(page, 6, 5);
    } catch (const OutOfRangeError& error) {
        EXPECT_THAT(error.what(), testing::HasSubstr("Must within fullString boundries"));
    }

    // The box tree keeps each run of text as such a view of the page it was read from.
    const auto root = Parse("<p id=x>one <b>two</b></p>");
    const CssBox& paragraph = Subject(*root);
    ASSERT_TRUE(paragraph.Boxes().front()->Text());
    EXPECT_EQ(*paragraph.Boxes().front()->Text(), "one ");
    // The start tag "<p id=x>" takes 8 characters, so the text begins at offset 8. Both sides are
    // plain pointers, and the comparison is of addresses, not of characters.
    EXPECT_EQ(paragraph.Boxes().front()->Text()->data(), root->Source().data() + 8) << "not a copy";
}

TEST(Html, ValueTypesCompareWithinAThousandthAndHashTheirWholeValues) {
    // A difference of 0.0005 lies within the tolerance and 0.002 outside it. Rectangles and sizes
    // have this tolerance, while a point that is off by 0.0005 is already another one.
    EXPECT_EQ((RRect{.x = 0.0005}), RRect{});
    EXPECT_NE((RRect{.height = 0.002}), RRect{});
    EXPECT_EQ((RSize{.width = 0.0005}), RSize{});
    EXPECT_NE((RPoint{0.0005, 0}), RPoint{});
    EXPECT_EQ((RPoint{1, 2}).GetHashCode(), (RPoint{1, 2}).GetHashCode());
    EXPECT_NE((RPoint{1, 2}).GetHashCode(), (RPoint{2, 1}).GetHashCode());
    EXPECT_NE((RSize{.height = 1, .width = 2}).GetHashCode(), (RSize{.height = 2, .width = 1}).GetHashCode());
    // 0x0C004201 equals 1 ^ (2 << 13) ^ (3 << 26) ^ (4 << 7), from x, y, width and height. The
    // second row has the same hash since fractions are cut off first, toward zero: -1.5 counts as
    // -1. A value beyond 32 bits, 1e12, counts as the smallest integer. Rectangles that compare as
    // equal can therefore hash differently when they lie on two sides of a whole number.
    const std::pair<RRect, int32_t> hashes[] = {
        {{.height = 4, .width = 3, .x = 1, .y = 2}, 0x0C004201},
        {{.height = 4.9, .width = 3.9, .x = 1.9, .y = 2.9}, 0x0C004201},
        {{.x = -1.5}, -1},
        {{.x = 1e12}, std::numeric_limits<int32_t>::min()},
    };
    for (const auto& [rect, hash] : hashes) EXPECT_EQ(rect.GetHashCode(), hash) << rect.ToString();
}

TEST(Html, CascadesInItsFixedOrder) {
    // The order is fixed by the kind of source and not by place in the sheet: "*", tag, class, id,
    // then the element's attributes, then its style attribute. So width=100 beats "#x{width:50%}",
    // and style='width:10px' beats both, whatever "!important" says. Among classes the order in
    // the attribute counts: with class='a  b' the rule for .b beats the one for p.a. A rule with
    // ancestors beats a plain one for the same tag even if written earlier.
    const std::tuple<const char*, const char*, CssProperty, const char*> cases[] = {
        {"#x{top:4%} p.a{top:3%} .a{top:2%} p{top:1%}", "<p id=x class=a>", Top, "4%"},
        {"p.a{top:3%} .a{top:2%} p{top:1%} *{top:0}", "<p id=x class=a>", Top, "3%"},
        {".b{top:2%} p.a{top:3%}", "<p id=x class='a  b'>", Top, "2%"},
        {"#x{width:50%}", "<p id=x width=100>", Width, "100px"},
        {"p{width:50%!important}", "<p id=x style='width:10px' width=100>", Width, "10px"},
        {"div p{top:1%} p{top:2%}", "<div><b><p id=x>", Top, "1%"},
        {"div > p{top:1%}", "<div><b><p id=x>", Top, "auto"},
        {".a p{top:1%}", "<div class='a b'><p id=x>", Top, "auto"},
        {"a:hover{color:#111} a:focus{color:#222}", "<a id=x href=h>", Color, "#0055bb"},
        {"", "<a id=x>", Color, "black"},
        {"<!-- p,,i{top:1%} /* p{top:2%} */ -->", "<p id=x>", Top, "1%"},
        {"td{display:none}", "<td id=x>", Display, "table-cell"},
        {"div{color:#123; top:5%}", "<div><p id=x>", Color, "#123"},
        {"div{color:#123; top:5%}", "<div><p id=x>", Top, "auto"},
        {"div{top:5%} p{top:inherit}", "<div><p id=x>", Top, "5%"},
        {"@media print{p{top:1%}}", "<p id=x>", Top, "auto"},
        {"p{top:1%;left:1%}</style><div><style>p{top:2%}", "<p id=x>", Top, "2%"},
        {"p{top:1%;left:1%}</style><div><style>p{top:2%}", "<p id=x>", Left, "1%"},
        {"", "<td id=x align=Center>", VerticalAlign, "center"},
        {"", "<td id=x background=Art/Sky.PNG>", BackgroundImage, "Art/Sky.PNG"},
        {"", "<hr id=x size=3>", Height, "3"},
        {"", "<table border=2 cellpadding=100><tbody><tr><th id=x>", BorderLeftWidth, "1px"},
        {"", "<table border=2 cellpadding=100><tr><td id=x>", PaddingTop, "100px"},
        {"", "<table id=x border=1>", BorderTopStyle, "solid"},
        {"", "<table id=x border=1>", BorderTopWidth, "1"},
        {"", "<table border=0><tr><td id=x>", BorderTopStyle, "none"},
        {"", "<div id=x border=0>", BorderBottomStyle, "solid"},
        {"", "<div id=x border=0>", BorderBottomWidth, "0"},
        {"", "<table><tr><td id=x style='display:inherit'>", Display, "table-cell"},
        {"div{display:inline-block} span{display:inherit}", "<div><span id=x>", Display, "inline-block"},
        {"div{text-shadow:1px 1px #123} p{text-shadow-top-color:inherit}", "<div><p id=x>", TextShadowTopColor, ""},
    };
    for (const auto& [sheet, page, property, value] : cases) {
        // The sheet is set between style tags, so a row can close the first element itself and
        // open a second one further down: "p{...}</style><div><style>p{...}" gives two style
        // elements, whose rules are then merged.
        const auto root = Parse(std::string("<style>") + sheet + "</style>" + page);
        EXPECT_EQ(Subject(*root).Get(property), value) << sheet << page;
    }
}

TEST(Html, EveryElementTakesTheDefaultSheetsStyle) {
    // Values are expected as the box stores them. Font sizes are already in points, as the 22pt of
    // h1, while margins stay in the unit they were given, as its .67em. Nested lists show rules
    // with ancestors at work: a ul in a ul gets circles, and one more level inside an ol gets
    // squares.
    const std::tuple<const char*, CssProperty, const char*> cases[] = {
        {"<div id=x>", Display, "block"},
        {"<li id=x>", Display, "list-item"},
        {"<head id=x>", Display, "none"},
        {"<input id=x>", Display, "inline-block"},
        {"<table><tr><td id=x>", Display, "table-cell"},
        {"<table><tr><td id=x>", VerticalAlign, "middle"},
        {"<table id=x>", BorderSpacing, "2px"},
        {"<table id=x>", BorderLeftColor, "#dfdfdf"},
        {"<table><tr><th id=x>", FontWeight, "bolder"},
        {"<table><tr><th id=x>", TextAlign, "center"},
        {"<body id=x>", MarginBottom, "8px"},
        {"<h1 id=x>", FontSize, "22pt"},
        {"<h1 id=x>", MarginTop, ".67em"},
        {"<h1 id=x>", MarginLeft, "0"},
        {"<h1 id=x>", FontWeight, "bolder"},
        {"<h5 id=x>", FontSize, "9.1pt"},
        {"<h6 id=x>", FontSize, "8.3pt"},
        {"<big id=x>", FontSize, "12.9pt"},
        {"<p id=x>", MarginTop, "1.12em"},
        {"<blockquote id=x>", MarginLeft, "40px"},
        {"<blockquote id=x>", MarginBottom, "1.12em"},
        {"<em id=x>", FontStyle, "italic"},
        {"<code id=x>", FontFamily, "monospace"},
        {"<pre id=x>", WhiteSpace, "pre"},
        {"<pre id=x>", FontSize, "10pt"},
        {"<pre id=x>", MarginTop, "15px"},
        {"<sup id=x>", VerticalAlign, "super"},
        {"<hr id=x>", BorderTopStyle, "inset"},
        {"<hr id=x>", BorderRightWidth, "1px"},
        {"<hr id=x>", BorderLeftColor, "#9a9a9a"},
        {"<hr id=x>", BorderBottomColor, "#eeeeee"},
        {"<ol id=x>", ListStyleType, "decimal"},
        {"<ul><ul id=x>", ListStyleType, "circle"},
        {"<ul><ul id=x>", MarginTop, "0"},
        {"<ul><ul id=x>", MarginLeft, "40px"},
        {"<ol><ul><ul id=x>", ListStyleType, "square"},
        {"<center id=x>", TextAlign, "center"},
        {"<a id=x href=h>", Color, "#0055bb"},
        {"<p id=x class=htmltooltip>", BorderTopStyle, "solid"},
        {"<p id=x class=htmltooltip>", BackgroundGradient, "#e4e5f0"},
        {"<p id=x class=htmltooltip>", PaddingRight, "8px"},
        {"<p id=x class=htmltooltip>", FontFamily, "tahoma"},
        {"<p id=x class=htmltooltip>", FontSize, "9pt"},
    };
    for (const auto& [page, property, value] : cases) EXPECT_EQ(Subject(*Parse(page)).Get(property), value) << page;
}

TEST(Html, TheDefaultSheetDropsItsPseudoClassesAndAttributeSelectors) {
    // Looked up directly and not through a page, since a key that matches no element would leave
    // no trace in a tree.
    const CssData defaults = CssData::Parse(nullptr, DefaultStyleSheet(), Canvas, false);
    for (const char* key : {"br", ":before", "", "bdo", "*"})
        EXPECT_THAT(defaults.GetCssBlock(key, "all"), testing::IsEmpty()) << key;
    // The whole text "bdo[dir=\"ltr\"]" is the key. An element is looked up as "bdo", which has no
    // block, as the loop above shows.
    EXPECT_THAT(defaults.GetCssBlock("bdo[dir=\"ltr\"]", "all"), testing::SizeIs(1)) << "kept, matching no element";
    // The medium is a separate place to look in: the same key can have one set of blocks under
    // "all" and another under "print".
    EXPECT_THAT(defaults.GetCssBlock("h1", "print"), testing::SizeIs(1))
        << "the print rules are filed under their medium";
}

TEST(Html, ExpandsAndValidatesDeclarations) {
    // A value that cannot be read is dropped and the earlier one stays: "width:10" lacks a unit
    // and leaves auto, and three bad colours in a row leave black. In a shorthand, parts that fit
    // nothing are skipped, so "url(a) 3PX DOTTED" still gives width and style; five margins are
    // too many and none is taken. Ems of a font size count against the inherited 11pt: 2em is
    // 22pt. Line height and indent count against the box's own font: 12pt is 16px, times 1.5 is
    // 24px.
    const std::tuple<const char*, CssProperty, const char*> cases[] = {
        {"width:10", Width, "auto"},
        {"width : 2VW", Width, "2vw"},
        {"color:rgb(1, 2, 3)", Color, "rgb(1, 2, 3)"},
        {"color:rgb(300, 0, 0); color:red; color:#abcd", Color, "black"},
        {"margin:1px 2px 3px", MarginLeft, "2px"},
        {"padding:1px 2px 3px 4px", PaddingLeft, "4px"},
        {"margin:1px 2px 3px 4px 5px", MarginLeft, "0"},
        {"border:2px dashed #f00", BorderBottomStyle, "dashed"},
        {"border-top:thick rgb(10,20,30) solid", BorderTopColor, "rgb(10,20,30)"},
        {"border-left:\t 3px  dotted\n", BorderLeftStyle, "dotted"},
        {"border-left:\t 3px  dotted\n", BorderLeftWidth, "3px"},
        {"border:url(a) 3PX DOTTED", BorderLeftStyle, "dotted"},
        {"border:url(a) 3PX DOTTED", BorderLeftWidth, "3PX"},
        {"border-top:URL(a) THICK", BorderTopWidth, "thick"},
        {"font:italic bold 12px/30px 'Open Sans', serif", FontFamily, "open sans"},
        {"font:italic bold 12px/30px georgia", LineHeight, "30px"},
        {"font:italic 700 larger georgia", FontWeight, "700"},
        {"font:12px/{3 georgia", FontFamily, "georgia"},
        {"font:12px/normal georgia", FontFamily, "georgia"},
        {"background-image:url('data:image/png;base64,AbC'); top:0", BackgroundImage, "data:image/png;base64,AbC"},
        {"corner-radius:4px 8px", CornerSwRadius, "8px"},
        {"font-size:2em", FontSize, "22pt"},
        {"font-size:12pt; line-height:1.5", LineHeight, "24px"},
        {"font-size:9pt; text-indent:2em", TextIndent, "24px"},
    };
    for (const auto& [style, property, value] : cases) {
        // The attribute is put in double quotes because some rows need single quotes inside the
        // declaration.
        const auto root = Parse(std::string("<div id=x style=\"") + style + "\">");
        EXPECT_EQ(Subject(*root).Get(property), value) << style;
    }
    // The first family of a list, unquoted, alike for a declaration and for a font element's face.
    for (const auto& [list, first] :
         {std::pair{"'Open Sans', arial", "Open Sans"}, {" , \"a b\" ,c", "a b"}, {"", "inherit"}}) {
        // Empty entries in front are skipped, so " , \"a b\" ,c" gives "a b", and a list without a
        // single name gives "inherit".
        EXPECT_EQ(CssParser::ParseFontFamilyProperty(list), first) << list;
        EXPECT_EQ(CssParser::ParseFontFamily(list), first) << list;
    }
}

TEST(Html, ReadsColoursAndLengthsAsTheyAreWritten) {
    // Made without an adapter, which is why "red" is expected to fail below.
    const CssValueParser values(nullptr, Canvas);
    // A short form doubles its digits: "#abc" is aa, bb, cc, or 170, 187, 204. Alpha is a whole
    // number up to 255, so "0.5" reads as 0 and gives a fully transparent red. Components above
    // 255, and ones too large for an integer, make the colour invalid and are not clamped.
    const std::pair<std::string_view, std::optional<RColor>> colours[] = {
        {"#abc", RColor::FromArgb(170, 187, 204)},
        {"#A0a0A0", RColor::FromArgb(160, 160, 160)},
        {"rgb(1, 2, 3)", RColor::FromArgb(1, 2, 3)},
        {"rgb(0000000001, 2, 3)", RColor::FromArgb(1, 2, 3)},
        {"rgba(255, 0, 0, 128)", RColor::FromArgb(128, 255, 0, 0)},
        {"rgba(255, 0, 0, 0.5)", RColor::FromArgb(0, 255, 0, 0)},
        {"rgb(1,2,3)", std::nullopt},
        {"rgb(300, 0, 0)", std::nullopt},
        {"rgb(99999999999, 0, 0)", std::nullopt},
        {"rgb(1, 2)", std::nullopt},
        {"#abcd", std::nullopt},
        {"#ggg", std::nullopt},
        {"red", std::nullopt},
    };
    for (const auto& [text, colour] : colours) {
        RColor read;
        EXPECT_EQ(values.TryGetColor(text, 0, text.size(), read), colour.has_value()) << text;
        if (colour) EXPECT_EQ(read, *colour) << text;
        EXPECT_EQ(values.IsColorValid(text), colour.has_value()) << text;
    }
    // A range of a longer text is read on its own; a failed read leaves black, or the empty colour when the form was
    // right and a number was not.
    RColor read;
    // Offset 6 and length 4 cut "#abc" out of the declaration; the semicolon behind it must not be
    // read.
    EXPECT_TRUE(values.TryGetColor("color:#abc;", 6, 4, read));
    EXPECT_EQ(read, RColor::FromArgb(170, 187, 204));
    EXPECT_FALSE(values.TryGetColor("red", 0, 3, read));
    EXPECT_EQ(read, RColor::Black);
    EXPECT_FALSE(CssValueParser::GetColorByRgb("rgb(1, x, 3)", 0, 12, read));
    EXPECT_EQ(read, RColor::Empty);
    // Starts right behind "rgb(". The position is passed by reference and moved on, so that
    // repeated calls read one component after another.
    size_t position = 4;
    EXPECT_EQ(CssValueParser::ParseIntAtIndex("rgb( 12, 3)", position), 12);
    EXPECT_EQ(position, 8U) << "past the digits and the separator";
    EXPECT_EQ(CssValueParser::ParseHexInt("#0aF", 1, 3), 0xaf);
    // One character that is no hex digit spoils the whole range; -1 can mark failure because a hex
    // number is never negative.
    EXPECT_EQ(CssValueParser::ParseHexInt("#0g", 1, 2), -1);
    // Text, offset, length and result. The range has to consist of digits, be non-empty, lie
    // within the text and fit an integer; otherwise the answer is -1. "a123b" from 1 gives 123 for
    // three characters and -1 for four, where the "b" gets in.
    const std::tuple<std::string_view, size_t, size_t, int> integers[] = {
        {"a123b", 1, 3, 123}, {"a123b", 1, 4, -1}, {"12", 0, 0, -1}, {"12", 1, 5, -1}, {"99999999999", 0, 11, -1},
    };
    for (const auto& [text, index, length, value] : integers) {
        EXPECT_EQ(CssValueParser::ParseInt(text, index, length), value) << text << " " << index << " " << length;
    }
    EXPECT_EQ(RColor::FromArgb(1, 2, 3).ToString(), "RColor [A=255, R=1, G=2, B=3]");
    EXPECT_EQ(RColor::Empty.ToString(), "RColor [Empty]");
    // One packed value: black is opaque and not the empty colour, and equal colours hash alike.
    EXPECT_EQ(RColor::Black, RColor::FromArgb(0, 0, 0));
    EXPECT_NE(RColor::Black, RColor::Empty);
    // With four arguments the alpha comes first; the form with three makes an opaque colour.
    const RColor teal = RColor::FromArgb(128, 0, 128, 128);
    EXPECT_EQ(std::tuple(teal.A(), teal.R(), teal.G(), teal.B()), std::tuple(128, 0, 128, 128));
    EXPECT_EQ(teal.GetHashCode(), RColor::FromArgb(128, 0, 128, 128).GetHashCode());
    // A component has to lie between 0 and 255, and 256 is refused, not wrapped to 0.
    EXPECT_THROW(RColor::FromArgb(256, 0, 0), ArgumentError);

    struct Length {
        std::string_view text;
        // What 100% stands for: "50%" of 11 is 5.5.
        double hundredPercent = 0;
        // The size of 1em: "1.5" with a factor of 10 and the default unit em is 15.
        double emFactor = 0;
        // Used when the text has no unit. If this is empty too, a number such as "12" comes to 0.
        std::string_view defaultUnit;
        // Turns pixels into font points: "12px" becomes 9, which is 12 * 72 / 96.
        bool fontAdjust = false;
        // Leaves a value in pt as it is: "12pt" stays 12 and is not turned into 16 pixels.
        bool returnPoints = false;
        // Gives the bare number without applying the unit: "2.5em" is 2.5 even though an em factor
        // is set.
        bool returnNumber = false;
        // The expected result. Under the three switches above it may be in points or be a plain
        // number, in spite of its name.
        double pixels = 0;
    };
    // Rows name only what differs from the defaults in the struct. 16.000000476837158 is 12 times
    // 4/3 rounded to single precision; an exact 16 would not pass, because the comparison allows
    // for a few units in the last place only. A comma inside a number is passed over, so "1,000px"
    // is a thousand.
    const Length lengths[] = {
        {.text = "2vw", .pixels = 20},
        {.text = "1in", .pixels = 96},
        {.text = "1in", .fontAdjust = true, .returnPoints = true, .pixels = 96},
        {.text = "12pt", .pixels = 16.000000476837158},
        {.text = "12pt", .returnPoints = true, .pixels = 12},
        {.text = "12pt", .fontAdjust = true, .pixels = 16.000000476837158},
        {.text = "12px", .fontAdjust = true, .pixels = 9},
        {.text = "12px", .returnPoints = true, .pixels = 12},
        {.text = "12", .pixels = 0},
        {.text = "0", .defaultUnit = "em", .pixels = 0},
        {.text = "1.5", .emFactor = 10, .defaultUnit = "em", .pixels = 15},
        {.text = "50%", .hundredPercent = 11, .pixels = 5.5},
        {.text = "1,000px", .pixels = 1000},
        {.text = "2.5em", .emFactor = 10, .returnNumber = true, .pixels = 2.5},
        {.text = "1e2px", .returnNumber = true, .pixels = 100},
    };
    for (const Length& each : lengths) {
        EXPECT_DOUBLE_EQ(CssValueParser::ParseLength(each.text, each.hundredPercent, each.emFactor, each.defaultUnit,
                                                     each.fontAdjust, each.returnPoints, each.returnNumber),
                         each.pixels)
            << each.text;
    }
    bool hasUnit = false;
    // The flag is an output that tells a unit found in the text from the default that was handed
    // back.
    EXPECT_EQ(CssValueParser::GetUnit("12vh", "em", hasUnit), "vh");
    EXPECT_TRUE(hasUnit);
    EXPECT_EQ(CssValueParser::GetUnit("12", "em", hasUnit), "em");
    EXPECT_FALSE(hasUnit);
    EXPECT_EQ(CssValueParser::GetUnit("12PX", "", hasUnit), "");
    EXPECT_FALSE(hasUnit) << "units are known in lower case only";

    // The canvas is the one of the parser made last, for every parser of the process.
    const CssValueParser narrow(nullptr, {.width = 500, .height = 300});
    EXPECT_DOUBLE_EQ(CssValueParser::ParseLength("2vw", 0, 0, "", false, false, false), 10);
    EXPECT_DOUBLE_EQ(CssValueParser::ParseLength("2vh", 0, 0, "", false, false, false), 6);
    // Puts the process-wide canvas back to the usual size. That the narrow parser still exists
    // makes no difference, since the one made last decides.
    const CssValueParser wide(nullptr, Canvas);
    EXPECT_DOUBLE_EQ(CssValueParser::ParseLength("2vw", 0, 0, "", false, false, false), 20);
}

TEST(Html, ColourNamesComeOnlyFromAnAdapterWhichReadsTheDefaultSheetOnce) {
    struct Named final : RAdapter {
        // Answers one name. The empty colour has no alpha, and that is how an adapter says it does
        // not know a name.
        RColor GetColorInt(std::string_view name) override {
            return name == "red" ? RColor::FromArgb(255, 0, 0) : RColor::Empty;
        }
    } adapter;
    const CssValueParser named(&adapter, Canvas);
    RColor read;
    EXPECT_TRUE(named.TryGetColor("red", 0, 3, read));
    EXPECT_EQ(read, RColor::FromArgb(255, 0, 0));
    EXPECT_FALSE(named.TryGetColor("blue", 0, 4, read)) << "a name the adapter answers with no alpha is no colour";
    // Asking for an empty name is an error of the caller, unlike asking for one that is unknown.
    EXPECT_THROW(adapter.GetColor(""), ArgumentError);
    // The popups' parsers have none, so a name is never a colour there.
    EXPECT_FALSE(CssValueParser(nullptr, Canvas).IsColorValid("red"));

    const CssData& defaults = adapter.DefaultCssData();
    // The same address both times: the default sheet is parsed once and kept by the adapter.
    EXPECT_EQ(&adapter.DefaultCssData(), &defaults);
    EXPECT_FALSE(defaults.GetCssBlock("body", "all").empty());

    // A sheet read with the adapter keeps a colour that it names; one read without keeps none.
    const auto colourOf = [](const CssData& data) {
        // Gives the text of the first colour found, or an empty string when the sheet left none
        // for p.
        for (const CssBlock& block : data.GetCssBlock("p", "all")) {
            for (const auto& [property, value] : block.Properties()) {
                if (property == Color) return std::string(*value);
            }
        }
        return std::string();
    };
    // The name itself is stored. The adapter decides only whether it is a colour at all, and the
    // declaration is dropped if not.
    EXPECT_EQ(colourOf(CssData::Parse(&adapter, "p { color: red }", Canvas, false)), "red");
    EXPECT_EQ(colourOf(CssData::Parse(nullptr, "p { color: red }", Canvas, false)), "");
}

TEST(Html, ANumberOfManyThousandDigitsIsReadWithoutFailingThePage) {
    // Matched by hand: a pattern of the standard library would recurse once a digit and overflow the stack here.
    const std::string digits(200'000, '1');
    // The digits stand in the middle of the font shorthand, so the weight before them and the
    // family after them show that reading went on past the number.
    const auto root = Parse("<p id=x style='font: bold " + digits + "px/2em arial; corner-radius: " + digits + "px'>");
    const CssBox& box = Subject(*root);
    EXPECT_EQ(box.FontFamily(), "arial");
    EXPECT_EQ(box.FontWeight(), "bold");
    // 200,000 digits are beyond the range of a double, so the size is dropped and the initial
    // value stays. The corner radius below is kept as text and needs no finite value.
    EXPECT_EQ(box.FontSize(), "medium") << "no finite size";
    EXPECT_EQ(box.CornerNeRadius(), digits + "px");
}

TEST(Html, MeasuresALengthAgainstABox) {
    const auto root = Parse("<p id=x style='font-size:12pt'>");
    CssBox& box = Subject(*root);
    // This overload takes the em size from the box. The expected value is computed from the same
    // box and so holds whatever font it ends up with.
    EXPECT_DOUBLE_EQ(CssValueParser::ParseLength("2em", 0, box, ""), 2 * box.GetEmHeight());
    EXPECT_DOUBLE_EQ(CssValueParser::ParseLength("2vw", 0, box, ""), 20);
    EXPECT_DOUBLE_EQ(CssValueParser::ParseLength("50%", 30, box, ""), 15);
    // The number has no unit, so the default unit px given by the caller applies.
    EXPECT_DOUBLE_EQ(CssValueParser::ParseLength("3", 0, box, "px"), 3);
}

TEST(Html, ComputesFontSizesInPoints) {
    // The inherited size is 11 points: 50% is 5.5, "larger" is 13, and "1" without a unit leaves
    // 11. In the last row the line height is worked out with the 9pt font before the size becomes
    // 20pt, so a font already made must be replaced when the size changes.
    const std::pair<const char*, float> cases[] = {
        {"12px", 9}, {"50%", 5.5f}, {"2vw", 20},    {"larger", 13},
        {"1in", 96}, {"1", 11},     {"1e99pt", 99}, {"9pt; line-height:2; font-size:20pt", 20}};
    for (const auto& [size, points] : cases) {
        const auto root = Parse(std::string("<p id=x style='font-size:") + size + "'>");
        EXPECT_FLOAT_EQ(Subject(*root).ActualFont().Size(), points) << size;
    }
}

// Each property has a text of its own, read alike by its name and through the table of properties, and a child takes
// from its parent exactly those of its inheritance.
TEST(Html, EveryPropertyKeepsItsOwnTextAndIsInheritedAsItsTableSays) {
    using Getter = std::string_view (CssBoxProperties::*)() const;
    // Built from the same macro list as the properties, so a property added there is covered here
    // without further work. The other macro arguments are not needed and fall into the ellipsis.
    static constexpr std::pair<CssProperty, Getter> getters[] = {
#define KARVEX_TEST_GETTER(Name, ...) {CssProperty::Name, &CssBoxProperties::Name},
        KARVEX_CSS_PROPERTIES(KARVEX_TEST_GETTER)
#undef KARVEX_TEST_GETTER
    };
    // The loops below use one index for both tables. This catches a difference in length while
    // compiling, and the comparison of values catches one in order.
    static_assert(std::size(getters) == std::size(CssProperties));
    const auto root = CssBox::CreateBlock("", Canvas);
    CssBox& parent = CssBox::CreateBox(HtmlTag("div", false), *root, {});
    // A different text for each property, so a value that landed in a neighbour's slot is noticed.
    const auto textOf = [](size_t index) { return "v" + std::to_string(index); };
    for (size_t index = 0; index < std::size(getters); ++index) {
        const auto [property, getter] = getters[index];
        // A line height is stored in pixels, whatever it is given as.
        if (property == LineHeight) continue;
        const std::string_view name = CssProperties[index].name;
        // A new box for each property, so that whatever else it holds has to be an initial value.
        CssBox& lone = CssBox::CreateBox(HtmlTag("b", false), *root, {});
        lone.Set(property, textOf(index));
        for (size_t other = 0; other < std::size(getters); ++other) {
            // Needs a name: the view below may point into it, and a view of a temporary string
            // would dangle.
            const std::string own = textOf(index);
            const std::string_view expected =
                other == index ? std::string_view(own) : CssProperties[other].initialValue;
            // Stops at the first difference. Every property is checked against every getter, and
            // one slip could otherwise fill the log.
            ASSERT_EQ((lone.*getters[other].second)(), expected) << name << " set, " << CssProperties[other].name;
            ASSERT_EQ(lone.Get(getters[other].first), expected) << name << " set, " << CssProperties[other].name;
        }
        // Unlike the box above, the parent collects the values and so has one to hand down for the
        // properties set here.
        parent.Set(property, textOf(index));
    }
    CssBox& some = CssBox::CreateBox(HtmlTag("p", false), parent, {});
    some.InheritStyle(&parent, false);
    CssBox& all = CssBox::CreateBox(HtmlTag("p", false), parent, {});
    all.InheritStyle(&parent, true);
    for (size_t index = 0; index < std::size(getters); ++index) {
        const CssPropertyInfo& info = CssProperties[index];
        const CssProperty property = getters[index].first;
        // Read from the parent and not rebuilt from the index, so that the line height, which was
        // left out above, can take part as well.
        const std::string_view own = parent.Get(property);
        // Without the flag only the properties marked Always come from the parent. With it,
        // everything does except those marked Never.
        EXPECT_EQ(some.Get(property), info.inheritance == CssInheritance::Always ? own : info.initialValue)
            << info.name;
        EXPECT_EQ(all.Get(property), info.inheritance == CssInheritance::Never ? info.initialValue : own) << info.name;
    }
}

TEST(Html, BoxesInheritAndResolveTheirPropertiesAsTheyAreSet) {
    const auto root = CssBox::CreateBlock("", Canvas);
    CssBox& parent = CssBox::CreateBox(HtmlTag("div", false), *root, {});
    for (const auto& [property, value] :
         std::initializer_list<std::pair<CssProperty, std::string_view>>{{Color, "#123"},
                                                                         {FontSize, "13pt"},
                                                                         {Width, "10%"},
                                                                         {BackgroundColor, "#456"},
                                                                         {BackgroundImagePortrait, "a.png"},
                                                                         {Content, "x"},
                                                                         {Transform, "rotate(9deg)"},
                                                                         {TextShadowTopColor, "#789"}}) {
        parent.Set(property, value);
    }
    CssBox& some = CssBox::CreateBox(HtmlTag("p", false), parent, {});
    some.InheritStyle(&parent, false);
    CssBox& all = CssBox::CreateBox(HtmlTag("p", false), parent, {});
    all.InheritStyle(&parent, true);
    // Property, value after normal inheritance and value after taking over everything. Width and
    // background colour come across only in the second case; the portrait image, content,
    // transform and shadow colour stay at their initial values in both, although the parent has
    // them set.
    const std::tuple<CssProperty, const char*, const char*> inherited[] = {
        {Color, "#123", "#123"},
        {FontSize, "13pt", "13pt"},
        {Width, "auto", "10%"},
        {BackgroundColor, "transparent", "#456"},
        {BackgroundImagePortrait, "none", "none"},
        {Content, "normal", "normal"},
        {Transform, "", ""},
        {TextShadowTopColor, "", ""},
    };
    for (const auto& [property, withoutEverything, withEverything] : inherited) {
        EXPECT_EQ(some.Get(property), withoutEverything) << CssProperties[static_cast<size_t>(property)].name;
        EXPECT_EQ(all.Get(property), withEverything) << CssProperties[static_cast<size_t>(property)].name;
    }
    EXPECT_EQ(some.FontFamily(), "") << "until the font is asked for";
    // Asking for the font is what fills in the family, so this line has to stand between the two
    // checks of FontFamily.
    EXPECT_EQ(some.ActualFont().Size(), 13);
    EXPECT_EQ(some.FontFamily(), "default");

    // Two values go to the upper and the lower pair of corners. With three, the third reaches the
    // south-east corner and the south-west one keeps what it had. A single value is stored in
    // corner-radius but touches no corner.
    const std::tuple<const char*, CssProperty, const char*> corners[] = {
        {"4px 8px", CornerNeRadius, "4px"},     {"4px 8px", CornerNwRadius, "4px"},
        {"4px 8px", CornerSeRadius, "8px"},     {"4px 8px", CornerSwRadius, "8px"},
        {"1px 2px 3px", CornerSeRadius, "3px"}, {"1px 2px 3px", CornerSwRadius, "9px"},
        {"4", CornerNeRadius, "9px"},           {"4", CornerRadius, "4"},
    };
    for (const auto& [radius, corner, value] : corners) {
        CssBox& box = CssBox::CreateBox(HtmlTag("b", false), *root, {});
        // Set beforehand so that a corner left alone shows 9px and can be told from one that was
        // reset.
        box.Set(CornerSwRadius, "9px");
        box.Set(CornerNeRadius, "9px");
        box.Set(CornerRadius, radius);
        EXPECT_EQ(box.Get(corner), value) << radius;
    }

    // A number as low as 100 already gives a bold font. Only "lighter" and "inherit" are regular
    // among these.
    const std::pair<const char*, RFontStyle> weights[] = {{"100", RFontStyle::Bold},
                                                          {"bolder", RFontStyle::Bold},
                                                          {"lighter", RFontStyle::Regular},
                                                          {"inherit", RFontStyle::Regular}};
    for (const auto& [weight, style] : weights) {
        CssBox& box = CssBox::CreateBox(HtmlTag("b", false), *root, {});
        box.Set(FontWeight, weight);
        EXPECT_EQ(box.ActualFont().Style(), style) << weight;
    }
    CssBox& oblique = CssBox::CreateBox(HtmlTag("i", false), *root, {});
    oblique.Set(FontStyle, "oblique");
    EXPECT_EQ(oblique.ActualFont().Style(), RFontStyle::Italic);

    CssBox& measured = CssBox::CreateBox(HtmlTag("p", false), *root, {});
    // 9pt is 12px, so 2em becomes 24px. Lengths in other units, percentages and keywords come back
    // as they were given.
    measured.Set(FontSize, "9pt");
    for (const auto& [length, pixels] : {std::pair{"2em", "24px"}, {"3px", "3px"}, {"5%", "5%"}, {"normal", "normal"}})
        EXPECT_EQ(measured.NoEms(length), pixels) << length;
}

TEST(Html, BoxPropertiesAreReadAndWrittenByTheirNamesThroughTheirSetters) {
    const auto root = CssBox::CreateBlock("", Canvas);
    CssBox& parent = CssBox::CreateBox(HtmlTag("div", false), *root, {});
    // The em in the child's font size below is measured against this size: 2 * 11pt is 22pt.
    parent.SetFontSize("11pt");
    CssBox& box = CssBox::CreateBox(HtmlTag("p", false), parent, {});
    EXPECT_EQ(CssUtils::GetPropertyValue(box, "width"), "auto");
    // An empty answer means a known property without a value; a name that is not known gives no
    // value at all.
    EXPECT_EQ(CssUtils::GetPropertyValue(box, "bottom"), "");
    EXPECT_EQ(CssUtils::GetPropertyValue(box, "no-such-property"), std::nullopt);

    // Written by name through the property's setter: the em size and the corners are resolved as they are set.
    CssUtils::SetPropertyValue(box, "font-size", "2em");
    CssUtils::SetPropertyValue(box, "corner-radius", "4px 8px");
    // An unknown name is passed over without an exception, as a sheet may contain any name.
    CssUtils::SetPropertyValue(box, "no-such-property", "1px");
    EXPECT_EQ(box.FontSize(), "22pt");
    EXPECT_EQ(box.CornerSeRadius(), "8px");
    EXPECT_EQ(CssUtils::GetPropertyValue(box, "corner-nw-radius"), "4px");

    // A shadow slot is written by name and read by its box, never by name.
    CssUtils::SetPropertyValue(box, "text-shadow-top-color", "#000");
    EXPECT_EQ(box.TextShadowTopColor(), "#000");
    EXPECT_EQ(CssUtils::GetPropertyValue(box, "text-shadow-top-color"), std::nullopt);

    // Each property has its own setter. A line height in ems measures against the font; one in percent against the
    // box's height, which nothing lays out, so it comes to nothing.
    box.SetBackgroundColor("#abc");
    EXPECT_EQ(box.BackgroundColor(), "#abc");
    CssBox& measured = CssBox::CreateBox(HtmlTag("p", false), *root, {});
    measured.SetFontSize("9pt");
    measured.SetLineHeight("2");
    // 9pt is 12px, so a factor of 2 gives 24px.
    EXPECT_EQ(measured.LineHeight(), "24px");
    // Shows why the next percentage comes to zero: half of a height of 0 is 0px.
    EXPECT_EQ(measured.Size(), RSize{});
    measured.SetLineHeight("50%");
    EXPECT_EQ(measured.LineHeight(), "0px");
}

TEST(Html, TextTakesShadowAndDecorationFromAbove) {
    // Shadow text and the expected outline flag, colour and size. Four shadows are read as an
    // outline in the first one's colour. With two, the one that has a colour is taken. The list is
    // split at every comma, also inside rgb(...), which leaves "rgb(1" as the colour text.
    const std::pair<const char*, std::optional<RTextShadowImpl>> cases[] = {
        {"2px 3px #000", RTextShadowImpl(false, "#000", {2, 3})},
        {"1px 0 #111, 0 2px #222, -9px 0 #333, 0 4px #444", RTextShadowImpl(true, "#111", {4, 4})},
        {"1px 1px, 2px 2px #123", RTextShadowImpl(false, "#123", {2, 2})},
        {"1px 1px rgb(1, 2, 3), 2px 2px #123", RTextShadowImpl(false, "rgb(1", {1, 1})},
        {"none", std::nullopt},
    };
    for (const auto& [shadow, expected] : cases) {
        const auto root = Parse(std::string("<u style='text-shadow:") + shadow + "'><b id=x>text</b></u>");
        // The text box two levels below the u element, which is the one that carries the shadow.
        const CssBox& text = *Subject(*root).Boxes().front();
        const std::optional<RTextShadowImpl> shadows = text.TextShadows();
        // Has to end the test on a mismatch: once both sides agree, a shadow that is there means
        // an expected one to read.
        ASSERT_EQ(shadows.has_value(), expected.has_value()) << shadow;
        if (shadows) {
            EXPECT_EQ(shadows->Outline(), expected->Outline()) << shadow;
            EXPECT_EQ(shadows->Color(), expected->Color()) << shadow;
            EXPECT_EQ(shadows->Size(), expected->Size()) << shadow;
        }
        // The decoration is found by the text box alone. The b element between them stays without
        // one.
        EXPECT_EQ(text.TextDecoration(), "underline");
        EXPECT_EQ(Subject(*root).TextDecoration(), "");
    }
}

// A small page in the style of a real one: a card with a background, an entity in a heading, a
// comment, an image, and one rule per orientation that moves the link. The two media rules write
// "orientation: " with a blank, which the style parser needs to recognise them.
constexpr const char* OfferPage = R"(<!DOCTYPE html><html><head><style>
    body { margin: 0; font: bold 3vh/1.2 Roboto, sans-serif; color: #fff }
    .card { position: absolute; left: 10%; width: 80%; background-image: url("Card.png") }
    .card h1 { text-shadow: 2px 2px #000; text-align: center }
    @media (orientation: landscape) { .buy { left: 60% } }
    @media (orientation: portrait) { .buy { left: 25%; } }
    </style></head><body><div class="card"><h1>Night &amp; Day pack</h1><img src="Rifle.png">
    <span class="timer" enddatetime="2030-01-01T00:00:00Z"></span><!-- the price comes from the store -->
    <a id="x" class="buy" href="popuptool://buy?id=7">Only 4,99&nbsp;&euro;</a></div></body></html>)";

TEST(Html, OrientationsDifferOnlyByTheirRules) {
    const auto landscape = Parse(OfferPage, "landscape");
    const auto portrait = Parse(OfferPage, "portrait");
    // Also the ground for the loop below, which pairs the boxes of both trees by index.
    ASSERT_EQ(Outline(*landscape), Outline(*portrait));
    EXPECT_EQ(Subject(*landscape).Left(), "60%");
    EXPECT_EQ(Subject(*portrait).Left(), "25%");

    // Evens out the one value that is meant to differ, after which the two trees have to agree in
    // everything.
    Subject(*portrait).Set(Left, "60%");
    const auto wide = Flatten(*landscape);
    const auto tall = Flatten(*portrait);
    for (size_t box = 0; box < wide.size(); ++box) {
        for (const auto& info : CssProperties) {
            // Found by name and not by position in the table, so the comparison does not lean on
            // the order of the enum.
            const CssProperty property = *FindCssProperty(info.name);
            EXPECT_EQ(wide[box]->Get(property), tall[box]->Get(property)) << info.name;
        }
    }
}

TEST(Html, APagesOwnStyleElementsExtendOneCopyOfTheRules) {
    const CssData given = CssData::Parse(nullptr, DefaultStyleSheet(), Canvas, false);
    // Three style elements: one at the top, one inside a div and an empty one. The paragraph takes
    // one value from each of the first two.
    const std::string page =
        "<style>p { left: 1% }</style><div><style>.x { top: 2% }</style></div>"
        "<style></style><p id=x class=x>a</p>";
    // Built without Parse, because the test has to hold the rules it passes in to see afterwards
    // that they did not change.
    const auto root = DomParser(CssParser(nullptr, Canvas)).GenerateCssTree(page, given, "portrait");
    EXPECT_EQ(Subject(*root).Left(), "1%");
    EXPECT_EQ(Subject(*root).Top(), "2%") << "a style element inside another element counts too";
    EXPECT_TRUE(given.GetCssBlock(".x", "all").empty()) << "the caller's rules stay as they were";
    EXPECT_EQ(Subject(*Parse("<p id=x>a</p>")).Left(), "auto") << "nor do the next page's";
}

TEST(Html, SurvivesHostilePages) {
    const std::string page = OfferPage;
    // Cuts the page at every byte, so it ends once inside each tag, entity, comment, string and
    // rule. Passing means that no cut throws or crashes.
    for (size_t length = 0; length < page.size(); ++length) Parse(page.substr(0, length));
    // Bytes that are no valid UTF-8 in an attribute's name, in its value and in the text, where a
    // character of three bytes lacks its last. The font size has 400 digits, and the indent
    // overflows a double once it is multiplied by the em size.
    Parse("<p \xff=\xc3 style='font-size:" + Repeat("9", 400) + "em; text-indent:1e308em'>\xe4\xb8</p>");
    // 100,000 beginnings of a comment that never come to one. A search through the rest of the
    // page from each of them would take time that grows with the square of the length.
    Parse(Repeat("<!-", 100'000));

    const auto deep = Parse("<i>" + Repeat("<b>", 100'000) + Repeat("</b>", 100'000) + "<p id=x>");
    // After 100,000 levels opened and closed again, the paragraph has to be back in the i element.
    // A lost level would show as a parent of b.
    EXPECT_TRUE(Subject(*deep).ParentBox()->HasTag("i"));

    // A media rule that closes before it opens is reported as a format error and not skipped.
    EXPECT_THROW(Parse("<style>@media }</style>"), FormatError);
    // 2,000 characters of radius that 20,000 paragraphs would take over come to 40 million
    // characters from a small page. Such a page is refused.
    EXPECT_THROW(Parse("<style>p{corner-radius:" + Repeat("x", 2'000) + "}</style>" + Repeat("<p/>", 20'000)),
                 FormatError);
}

TEST(Html, TheContainerTellsARefreshThatFailedAsAnErrorWithItsCause) {
    HtmlContainerInt container;
    // One list for both handlers, so that it shows the order of the calls as well as their
    // content.
    std::vector<std::string> heard;
    container.Refresh.Subscribe([&](const HtmlContainerInt& sender, const HtmlRefreshEventArgs& args) {
        EXPECT_EQ(&sender, &container);
        heard.push_back(args.ToString());
        // Fails for a refresh with layout only, so that the first request below shows the path
        // without an error.
        if (args.Layout()) throw std::runtime_error("no host");
    });
    container.RenderError.Subscribe([&](const HtmlContainerInt& sender, const HtmlRenderErrorEventArgs& args) {
        EXPECT_EQ(&sender, &container);
        heard.push_back(args.ToString() + " " + args.Message());
        if (args.Exception()) {
            try {
                // An exception pointer can be read only by throwing it again. The catch shows that
                // the original type and message came through.
                std::rethrow_exception(args.Exception());
            } catch (const std::runtime_error& error) {
                heard.push_back(error.what());
            }
        }
        throw std::runtime_error("a handler's own failure goes no further");
    });
    container.RequestRefresh(false);
    // The handler's exception does not reach this caller. It is turned into a render error of the
    // type General with the exception attached.
    container.RequestRefresh(true);
    container.ReportError(HtmlRenderErrorType::CssParsing, "bad rule");
    // Two refreshes, then the error with its cause, then the error reported directly, which has no
    // exception and so adds a single entry.
    EXPECT_EQ(heard, (std::vector<std::string>{"Layout: False", "Layout: True", "Type: General Failed refresh request",
                                               "no host", "Type: CssParsing bad rule"}));

    // Whatever a handler throws, a standard error or not, is told or swallowed alike.
    HtmlContainerInt host;
    std::vector<std::string> told;
    // An int is not derived from std::exception, so a catch for standard exceptions would let it
    // through.
    host.Refresh.Subscribe([](const HtmlContainerInt&, const HtmlRefreshEventArgs&) { throw 7; });
    host.RenderError.Subscribe([&](const HtmlContainerInt&, const HtmlRenderErrorEventArgs& args) {
        told.push_back(args.Message() + (args.Exception() ? " with its cause" : ""));
        throw 8;
    });
    EXPECT_NO_THROW(host.RequestRefresh(true));
    EXPECT_NO_THROW(host.ReportError(HtmlRenderErrorType::Paint, "odd"));
    EXPECT_EQ(told, (std::vector<std::string>{"Failed refresh request with its cause", "odd"}));
}

/// A video site that answers when the test says, on the test's own thread, as a client's completion thread would.
class Site : public TextDownloadClient {
public:
    // What the sites and the error handler have written down. It belongs to the fixture, and the
    // sites keep a reference, so it has to outlive them.
    struct Requests {
        // Guards the lists below, which the pool thread fills while the test waits for them.
        std::mutex mutex;
        std::condition_variable changed;
        std::vector<std::string> urls;
        // Runs in step with urls, one entry in each per request. Holding the clients here keeps
        // them alive after the frame has let go, so the test can still ask whether they were
        // disposed.
        std::vector<std::shared_ptr<TextDownloadClient>> clients;
        std::vector<std::string> errors;

        /// Waits for the pool thread to have done what the test waits for.
        template <class Condition>
        bool WaitFor(Condition condition) {
            // The condition runs with the lock held and may read the lists without locking again.
            // After ten seconds the answer is whatever the condition says then, so a request that
            // never comes fails the test and does not hang it.
            std::unique_lock lock(mutex);
            return changed.wait_for(lock, std::chrono::seconds(10), [&] { return condition(); });
        }
    };

    explicit Site(Requests& requests) : _requests(requests) {}

    // Only notes the request and returns; the answer comes when the test raises the event itself.
    // shared_from_this needs a client owned by a shared_ptr, which the factory in Open takes care
    // of.
    void DownloadTextAsync(const std::string& url) override {
        const std::lock_guard lock(_requests.mutex);
        _requests.urls.push_back(url);
        _requests.clients.push_back(shared_from_this());
        _requests.changed.notify_all();
    }

    // Leaves a mark and frees nothing, since the test still looks at the object afterwards.
    void Dispose() override { disposed = true; }

    bool disposed = false;

private:
    Requests& _requests;
};

class VideoFrame : public testing::Test {
protected:
    VideoFrame() {
        // The handler refers to the fixture and may run on the pool thread, hence the lock around
        // the list. The notification wakes a test that waits for a number of errors.
        container.RenderError.Subscribe([&](const HtmlContainerInt&, const HtmlRenderErrorEventArgs& args) {
            EXPECT_EQ(args.Type(), HtmlRenderErrorType::Iframe);
            const std::lock_guard lock(requests.mutex);
            requests.errors.push_back(args.Message());
            requests.changed.notify_all();
        });
        // Frames find the container through their ancestors, so it has to be set before the first
        // frame is opened.
        root->SetHtmlContainer(&container);
    }

    /// A frame of the page, whose container hears its errors.
    CssBoxFrame& Open(const std::string& source, CssBox* parent = nullptr) {
        // The two base addresses differ so that the recorded URL shows which site a frame chose.
        // The last member makes a new client for each request.
        const VideoSources sources{{"youtube.com", "http://one"}, {"vimeo.com", "http://two"}, [&] {
                                       return std::make_shared<Site>(requests);
                                   }};
        // Adding a box changes the tree, and pool work for frames already opened may be using it
        // at the same time.
        const auto lock = root->LockTree();
        return dynamic_cast<CssBoxFrame&>(CssBox::CreateBox(
            HtmlTag("iframe", false, HtmlTag::AttributeMap{{"src", source}}), parent ? *parent : *root, sources));
    }

    /// The latest request's client, once the frame's pool work has made it.
    std::shared_ptr<TextDownloadClient> Asked(size_t count) {
        // The count is the total since the fixture was made, not the number of new requests.
        // EXPECT and not ASSERT, because ASSERT can be used only in functions that return nothing.
        EXPECT_TRUE(requests.WaitFor([&] { return requests.clients.size() == count; }));
        const std::lock_guard lock(requests.mutex);
        return requests.clients.empty() ? nullptr : requests.clients.back();
    }

    static void Answer(TextDownloadClient& site, DownloadTextCompletedEventArgs e) {
        // Runs the frame's handler on this thread, so the frame has dealt with the answer when the
        // call returns.
        site.DownloadTextCompleted(site, e);
    }

    /// With `unsized`, the frame's width and height are empty, which is when it takes the size of the thumbnail.
    CssBoxFrame& Answered(const std::string& source, DownloadTextCompletedEventArgs e, bool unsized = false) {
        // Taken before the frame is opened, because its request may arrive at once and would then
        // be counted as an old one.
        const size_t asked = requests.urls.size();
        CssBoxFrame& frame = Open(source);
        if (unsized) {
            const auto lock = root->LockTree();
            // Done after the frame has been opened but before it is answered. The answer is raised
            // further down in this function, so the sizes cannot come too late.
            frame.Set(Width, "");
            frame.Set(Height, "");
        }
        const auto site = Asked(asked + 1);
        // Without a client the wait has already been recorded as a failure, and the frame is
        // returned unanswered so that the test can end normally.
        if (site) Answer(*site, std::move(e));
        return frame;
    }

    // Destroyed in reverse order: first the tree with its frames, then the container they report
    // to, and last the lists that the handler and the sites write to.
    Site::Requests requests;
    HtmlContainerInt container;
    std::unique_ptr<CssBox> root = CssBox::CreateBlock("", Canvas);
};

TEST_F(VideoFrame, ReadsEachSitesAnswer) {
    const CssBoxFrame& first = Answered(
        "https://www.YouTube.com/embed/abc",
        {false, std::nullopt,
         R"({"media$title":{"$t":"A \"B\""},"media$thumbnail":[{"url":"http:\/\/i\/hqdefault.jpg"}],"link":[{"href":"http:\/\/w"}]})"},
        true);
    EXPECT_EQ(first.VideoTitle(), "A \"B\"");
    EXPECT_EQ(first.VideoImageUrl(), "http://i/hqdefault.jpg");
    EXPECT_EQ(first.HrefLink(), "http://w");
    EXPECT_EQ(first.Width(), "480px");
    EXPECT_EQ(first.Height(), "360px");

    const CssBoxFrame& second =
        Answered("https://player.vimeo.com/video/42/",
                 {false, std::nullopt, R"([{"title":"C","thumbnail_small":"http:\/\/s"}])"}, true);
    EXPECT_EQ(second.VideoTitle(), "C");
    EXPECT_EQ(second.VideoImageUrl(), "http://s");
    EXPECT_EQ(second.Width(), "100");
    EXPECT_EQ(second.Height(), "75");
    // The answer only told where the picture is; the picture itself has not been loaded yet.
    EXPECT_FALSE(second.ImageLoadingComplete());
    // The video is the third segment of the path, so "abc" and "42" are taken over. The slash
    // behind 42 is kept and shows up before ".json".
    EXPECT_THAT(requests.urls, testing::ElementsAre("http://one/feeds/api/videos/abc?v=2&alt=json",
                                                    "http://two/api/v2/video/42/.json"));
    // Checks both halves of the clean-up for each client: it was disposed, and the frame's handler
    // was taken off its event.
    EXPECT_TRUE(std::ranges::all_of(requests.clients, [](const auto& site) {
        return static_cast<Site&>(*site).disposed && !site->DownloadTextCompleted.HasSubscribers();
    })) << "the exchange ends with the client let go";
    EXPECT_THAT(requests.errors, testing::IsEmpty());

    // Opened without emptying the sizes, so width keeps its initial "auto", which counts as a size
    // given.
    const CssBoxFrame& sized = Answered("https://vimeo.com/video/7", {false, std::nullopt, R"({"thumbnail_large"})"});
    EXPECT_EQ(sized.Width(), "auto") << "a frame whose size is not empty keeps it";
}

TEST_F(VideoFrame, FailuresStayInTheFrame) {
    // An address of neither site makes a plain frame with a two-pixel border and starts no
    // request.
    const CssBoxFrame& other = Open("clip.html");
    EXPECT_FALSE(other.IsVideo());
    EXPECT_EQ(other.BorderTopStyle(), "solid");
    EXPECT_EQ(other.BorderTopWidth(), "2px");
    EXPECT_EQ(other.BorderTopColor(), "#A0A0A0");
    EXPECT_EQ(other.BorderRightColor(), "#E3E3E3");

    // Neither address names its video in the third segment of its path.
    const CssBoxFrame& watch = Open("https://youtube.com/watch?v=abc");
    const CssBoxFrame& vimeo = Open("https://vimeo.com/video");
    // The failures arise on the pool, so both have to be awaited, and their order is open. That is
    // why the comparison below ignores it.
    ASSERT_TRUE(requests.WaitFor([&] { return requests.errors.size() == 2; }));
    EXPECT_THAT(requests.errors,
                testing::UnorderedElementsAre("Failed to get youtube video data: https://youtube.com/watch?v=abc",
                                              "Failed to get vimeo video data: https://vimeo.com/video"));
    // An address without a video is given up before a client is even made.
    EXPECT_TRUE(requests.urls.empty());
    {
        // The inner block hands the lock back before further frames are created, as Open takes it
        // for itself.
        const auto lock = root->LockTree();
        EXPECT_TRUE(watch.IsVideo());
        EXPECT_FALSE(watch.ImageLoadingComplete()) << "only the second site's failure gives up on the picture";
        EXPECT_EQ(watch.BorderTopStyle(), "none");
        EXPECT_TRUE(vimeo.ImageLoadingComplete());
        EXPECT_EQ(vimeo.BorderTopColor(), "#A0A0A0");
    }
    // Leaves only the errors of the answers below for the last comparison.
    requests.errors.clear();

    // A 404 is an answer about the video and not a failure: the frame shows it as the title, and
    // no error is added to the list.
    const DownloadTextCompletedEventArgs notFound{false, DownloadTextError{"Not found", 404}, "{}"};
    EXPECT_EQ(Answered("https://vimeo.com/video/1", notFound).VideoTitle(),
              "The video is not found, possibly removed by the user.");
    // The JSON breaks off after the name of the thumbnail, when the title has been read. The link
    // then falls back on the frame's own address.
    const CssBoxFrame& unreadable = Answered("https://youtube.com/embed/1",
                                             {false, std::nullopt, R"({"media$title":{"$t":"T"},"media$thumbnail"})"});
    EXPECT_TRUE(unreadable.ImageLoadingComplete());
    EXPECT_EQ(unreadable.VideoTitle(), "T") << "what was read before the failure stays";
    EXPECT_EQ(unreadable.HrefLink(), "https://youtube.com/embed/1") << "the link is not read";
    // A cancelled request is no error either, but the wait for a picture has to end all the same.
    const CssBoxFrame& cancelled = Answered("https://youtube.com/embed/2", {true, std::nullopt, ""});
    EXPECT_FALSE(cancelled.VideoTitle());
    EXPECT_TRUE(cancelled.ImageLoadingComplete());
    Answered("https://youtube.com/embed/3", {false, DownloadTextError{"Server error", 500}, ""});
    // The entries come from the unreadable answer and the server error. Answers are raised one by
    // one on this thread, so the order is certain here.
    EXPECT_THAT(requests.errors,
                testing::ElementsAre("Failed to parse YouTube video response", "Failed to load YouTube video data"));
}

TEST_F(VideoFrame, OutlivesItsTreeUntilItsSiteAnswers) {
    // Puts the frame one level further down, so that it has to survive the loss of its parent and
    // not just of the root.
    CssBox& div = CssBox::CreateBox(HtmlTag("div", false), *root, {});
    // Weak, so that the test itself does not keep the frame alive. The shared pointer it is made
    // from is gone at the end of the statement.
    std::weak_ptr<CssBoxFrame> frame = Open("https://youtube.com/embed/abc", &div).shared_from_this();
    // Waits until the request is under way. Without it the tree could be gone before there is a
    // request to hold the frame.
    const auto site = Asked(1);
    root.reset();
    ASSERT_FALSE(frame.expired()) << "the request holds the frame";
    // The pointer to the parent has to be cleared when the tree goes, as the frame would otherwise
    // refer to a destroyed box while it handles the answer.
    EXPECT_EQ(frame.lock()->ParentBox(), nullptr) << "and the tree it stood in is gone";
    Answer(*site, {false, std::nullopt, R"({"media$title":{"$t":"T"}})"});
    // The client is still held by this test and by the list of requests, so the frame can be gone
    // only because its handler was removed from the client's event.
    EXPECT_TRUE(frame.expired()) << "and lets it go once the exchange is over";
}

}  // namespace
}  // namespace karvex::ui::html
