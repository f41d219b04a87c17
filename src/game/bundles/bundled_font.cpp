/*
 * Tries to load one named font at setup and again at its bundle's ready signal, until a reference
 * is held.
 */
#include "game/bundles/bundled_font.h"

#include "engine/text/font.h"
#include "game/app/app.h"
#include "game/bundles/bundle_names.h"
#include "game/bundles/bundles.h"

namespace karvex::bundles {

KARVEX_ASSET(BundledFont);

void BundledFont::Describe(Fields& fields) {
    fields("_fontName", _fontName);
}

void BundledFont::Setup() {
    _bundleName = BundleNames::FontBundle(_fontName);
    _bundles = &App::Bundles();
    _bundles->BundleReady.Subscribe(this, &BundledFont::OnBundleReady);
    _bundle = _bundles->GetBundle(_bundleName);
    LoadFont();
}

void BundledFont::LoadFont() {
    // Before `Setup` there is no bundle manager to read the font from.
    if (_font || !_bundles) return;
    // This also requests the bundle, and stays empty until that is ready, hence the second try
    // from `OnBundleReady`.
    _font = _bundles->LoadAsset<karvex::Font>(_fontName, _bundle);
}

void BundledFont::OnBundleReady(const std::string& bundleName) {
    // The signal is shared by all bundles and composites, so other names are ignored.
    if (bundleName == _bundleName) LoadFont();
}

}  // namespace karvex::bundles
