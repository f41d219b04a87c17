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
class CurrencyBundleTable : public Asset {
public:
    void Describe(Fields& fields) override;

    const CurrencyBundle* GetCurrencyBundleByName(std::string_view name) const;
    Sprite GetIconSprite(std::string_view name) const;
    /// The icon, for an entry without a thumbnail.
    Sprite GetThumbnailSprite(std::string_view name) const;
    GenericCurrencyColors GetColors(std::string_view name) const;

private:
    std::vector<CurrencyBundle> _currencyBundles;
    Sprite _defaultTexture;
    GenericCurrencyColors _defaultColors;
};

/// The look of any currency by its name; the server may have one drawn as another.
// Our pictures are sprites, a whole texture or a region of an atlas, so the table answers sprites and there is no
// texture to wrap in one. The resources keep the table loaded after its first use, so the provider holds no copy and
// needs no instance; `GetTable` loads it from the shipped "Tables" folder itself, with no loader of any other asset.
class CurrencyBundleProvider {
public:
    static Sprite GetIconSprite(const std::string& currencyName);
    static Sprite GetThumbnailSprite(const std::string& currencyName);
    static GenericCurrencyColors GetColors(const std::string& currencyName);

    static std::string GetBundleName(const std::string& currencyName);
    static Ref<CurrencyBundleTable> GetTable();
};

}  // namespace karvex::economy
