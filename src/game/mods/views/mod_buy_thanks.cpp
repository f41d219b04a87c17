#include "game/mods/views/mod_buy_thanks.h"

#include "base/format.h"
#include "framework/localization/localization.h"
#include "game/mods/model/mod_data.h"

namespace karvex::mods {

KARVEX_COMPONENT(ModBuyThanks);

void ModBuyThanks::Describe(Fields& fields) {
    BuyThanks::Describe(fields);
}

void ModBuyThanks::Init(const std::vector<ModItemPtr>& mods) {
    _mods = mods;
}

void ModBuyThanks::ShowModBuyThanks(std::function<void()> dismissed) {
    std::string content;
    for (const ModItemPtr& mod : _mods) {
        if (!mod || !mod->ModInfo()) continue;
        if (!content.empty()) content += "\n";
        content += mod->ModInfo()->Title() + " " + localization::Localization::Format("ModLvl", mod->CurrentLevel());
    }
    Show(content, "", std::move(dismissed), std::string("ModBuyThanksTitle"));
}

}  // namespace karvex::mods
