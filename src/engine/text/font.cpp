#include "engine/text/font.h"

#include "base/log.h"
#include "engine/content/loader.h"
#include "engine/text/font_library.h"
#include "engine/text/shaped_text.h"

namespace karvex {
namespace {

void LoadFont(LoadContext& context) {
    context.Create<Font>({}, std::make_shared<const std::string>(context.Bytes()), context.Path());
}

KARVEX_LOADER(".ttf", LoadFont);
KARVEX_LOADER(".otf", LoadFont);
// A collection stands for its first face.
KARVEX_LOADER(".ttc", LoadFont);

}  // namespace

Font::Font(std::shared_ptr<const std::string> bytes, const std::string& path) : _bytes(std::move(bytes)) {
    FontLibrary& fonts = FontLibrary::Instance();
    if (const auto face = fonts.AddFace(_bytes)) {
        _family = fonts.FamilyOf(*face);
        _usable = true;
    } else {
        Log::Error("{}: not a font file that can be read; the default font stands in", path);
        _family = TextFormat().font;
    }
}

const std::string& Font::Family() const {
    // The engine may have started again since the file was read; its new library learns the face here.
    if (_usable) FontLibrary::Instance().AddFace(_bytes);
    return _family;
}

std::uint16_t Font::Face() const {
    return FontLibrary::Instance().Face(Family());
}

}  // namespace karvex
