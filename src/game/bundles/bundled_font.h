#pragma once

#include <string>

#include "base/ref.h"
#include "engine/content/asset.h"

namespace karvex {
class Font;
}

namespace karvex::bundles {

class Bundles;
class IBundle;

/// A font kept in its own content bundle, "FontBundle_" and the font's name. `Setup` asks for the bundle; the font is
/// there once the bundle is ready, and is then kept for the application's life.
class BundledFont : public Asset {
public:
    void Describe(Fields& fields) override;

    void Setup();
    void LoadFont();

    const Ref<karvex::Font>& Font() const { return _font; }
    bool IsLoaded() const { return static_cast<bool>(_font); }

private:
    void OnBundleReady(const std::string& bundleName);

    std::string _fontName;
    Bundles* _bundles = nullptr;
    IBundle* _bundle = nullptr;
    std::string _bundleName;
    Ref<karvex::Font> _font;
};

}  // namespace karvex::bundles
