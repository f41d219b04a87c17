#include "game/offers/progressive/pack_pictures.h"

#include <array>
#include <utility>

#include "engine/content/resources.h"
#include "engine/widgets/image.h"
#include "game/store/packstore/price_formatter.h"

namespace karvex::offers {

std::string PackPictureOf(const std::string& packId) {
    static constexpr std::array<std::pair<const char*, const char*>, 3> kinds{{
        {"softcurrencypack", "SoftCurrencyPack"},
        {"hardcurrencypack", "HardCurrencyPack"},
        {"pvpcurrencypack", "PvpCurrencyPack"},
    }};
    for (const auto& [prefix, picture] : kinds) {
        const std::string_view start(prefix);
        if (packId.starts_with(start)) {
            const std::string name = "packs/pictures/" + std::string(picture) + packId.substr(start.size());
            return Resources::Exists(name) ? name : std::string();
        }
    }
    return {};
}

void SetPackPicture(Image& image, const std::string& packId) {
    const std::string picture = PackPictureOf(packId);
    image.SetSprite(picture.empty() ? CurrencyIconOf(store::PriceFormatter::GetCurrencyFromSuffix(packId)) : picture);
}

std::string CurrencyIconOf(store::Currency currency) {
    switch (currency) {
        case store::Currency::Soft: return "gold";
        case store::Currency::Hard: return "diamond";
        case store::Currency::PVP: return "token";
        default: return "star";
    }
}

}  // namespace karvex::offers
