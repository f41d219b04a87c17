#pragma once

#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "base/ref.h"
#include "game/home/config/home_screen_remote_config.h"

namespace karvex::core {
class IRoutineHelper;
}

namespace karvex::metagame {
class IMetagameStatus;
}

namespace karvex::ui {
class ScreenViewPresenter;
}

namespace karvex::home {

class HomeScreenAnalytics;
class ImageComponentView;
class LockComponentView;
class NewHomeScreenView;

/// What the home screen hands each card's controller when it makes it: the inputs that every card shares. The services,
/// managers and interactors of a card's own feature the controller takes from the application as it is made, which is
/// when the token's function runs.
struct SlotInputs {
    using UnlockCardAnim = std::function<void(LockComponentView&, ImageComponentView*, std::function<void()>)>;

    Ref<ui::ScreenViewPresenter> presenter;
    Ref<NewHomeScreenView> view;
    std::shared_ptr<HomeScreenAnalytics> analytics;
    /// Both always given by the home screen.
    core::IRoutineHelper* routines = nullptr;
    metagame::IMetagameStatus* metagameStatus = nullptr;
    /// Plays the unlock of a card that the player has just reached.
    UnlockCardAnim unlockCardAnim;
};

/// The cards that this build can show, by slot id. The list is filled in one place of the application, so that a
/// feature adds its card without editing the home screen.
class SlotTable {
public:
    using Create = std::function<std::shared_ptr<ISlotController>(const std::string& slotID, const SlotInputs&)>;

    void Add(std::string slotID, Create create) { _slots.emplace_back(std::move(slotID), std::move(create)); }

    template <class Controller>
    void Add(std::string slotID) {
        Add(std::move(slotID),
            [](const std::string& id, const SlotInputs& inputs) { return std::make_shared<Controller>(id, inputs); });
    }

    bool Has(std::string_view slotID) const;
    /// One token per slot, each bundle named like its slot.
    SlotRCValidator::Tokens MakeTokens(const SlotInputs& inputs) const;

private:
    std::vector<std::pair<std::string, Create>> _slots;
};

}  // namespace karvex::home
