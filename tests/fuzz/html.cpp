/*
 * Builds a box tree from each input as HTML and reads every box's font and shadows, accepting
 * FormatError.
 */
#include "base/errors.h"
#include "framework/ui/html/dom_parser.h"

using namespace karvex::ui::html;

static void ReadFonts(CssBox& box) {
    box.ActualFont();
    box.TextShadows();
    for (const auto& child : box.Boxes()) ReadFonts(*child);
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    constexpr CssCanvas canvas{1280, 720};
    // Parsed once for all inputs, outside the try, so a failure here is not swallowed.
    static const CssData defaults = CssData::Parse(nullptr, DefaultStyleSheet(), canvas, false);
    try {
        ReadFonts(*DomParser(CssParser(nullptr, canvas))
                       .GenerateCssTree(std::string(data, data + size), defaults, "portrait"));
    } catch (const karvex::FormatError&) {
    }
    return 0;
}
