#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "engine/content/asset.h"
#include "engine/math/color.h"
#include "engine/widgets/sprite.h"

namespace karvex::economy {

struct GenericCurrencyColors {
    Color primaryColor = Color::White;
    Color secondaryColor = Color::White;

    void Describe(Fields& fields);
};

/// The pictures and colours of one currency.
struct CurrencyBundle {
    std::string name;
    Sprite icon;
    Sprite thumbnail;
    GenericCurrencyColors colors;

    void Describe(Fields& fields);
};

/// The looks of all currencies, by a name in any case, with a default for the unlisted.
// A picture of ours is a sprite: a texture, or a glyph of the icon font or a theme sprite named in content, and most
// currencies are drawn with glyphs, which no texture holds. So the table's "textures" are sprites, and a sprite made
// over one is that same sprite.
class CurrencyBundleTable : public Asset {
public:
    void Describe(Fields& fields) override;

    const CurrencyBundle* GetCurrencyBundleByName(std::string_view name) const;
    Sprite GetIconTexture(std::string_view name) const;
    /// The icon, for an entry without a thumbnail.
    Sprite GetThumbnailTexture(std::string_view name) const;
    GenericCurrencyColors GetColors(std::string_view name) const;

private:
    std::vector<CurrencyBundle> _currencyBundles;
    Sprite _defaultTexture;
    GenericCurrencyColors _defaultColors;
};

/// The look of any currency by its name; the server may have one drawn as another. Each user makes its own; the table
/// is loaded on first use and kept for the provider's life.
class CurrencyBundleProvider {
public:
    Sprite GetIconTexture(const std::string& currencyName) const;
    Sprite GetThumbnailTexture(const std::string& currencyName) const;
    GenericCurrencyColors GetColors(const std::string& currencyName) const;
    /// A new sprite over the whole icon.
    Sprite GetIconSprite(const std::string& currencyName) const;
    Sprite GetThumbnailSprite(const std::string& currencyName) const;

    /// The entry that draws the currency: the server's configured one, or the name itself.
    static std::string GetBundleName(const std::string& currencyName);
    /// Loads the table on first use; a table that is missing, or of another type, is none.
    Ref<CurrencyBundleTable> GetTable() const;
    /// A table shipped with the game, by its name in the "Tables" folder.
    static Ref<CurrencyBundleTable> LoadAsset(const std::string& assetName);

private:
    /// Loaded on first use.
    mutable Ref<CurrencyBundleTable> _cachedReference;
};

}  // namespace karvex::economy
