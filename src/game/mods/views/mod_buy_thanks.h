#pragma once

#include <functional>
#include <vector>

#include "game/mods/model/mod_item.h"
#include "game/store/popups/buy_thanks.h"

namespace karvex::mods {

/// Thanks for a mod box: each mod that it gave, with its level.
class ModBuyThanks : public store::BuyThanks {
public:
    using BuyThanks::Show;

    void Describe(Fields& fields) override;
    void Init(const std::vector<ModItemPtr>& mods);
    /// `dismissed` runs once, when the popup starts to close.
    void ShowModBuyThanks(std::function<void()> dismissed);

private:
    std::vector<ModItemPtr> _mods;
};

}  // namespace karvex::mods
