#pragma once

#include "engine/scene/global.h"
#include "framework/remoteconfig/typed_config.h"
#include "framework/ui/popups/loading_popup.h"

namespace karvex::ui {

class PopupFactory;

/// Which of the newer popups the game server has switched on.
struct PopupRevampConfig : remoteconfig::BackendConfig<PopupRevampConfig, "PopupRevampConfig"> {
    void Describe(Fields& fields);
    bool operator==(const PopupRevampConfig&) const = default;

    bool EnableRevampedLoadingPopup = false;
    bool EnableRevampedEnergyRefillPopup = false;
};

/// Picks the newer loading popup or the menus' "LoadingErrorPopupView", and keeps one of each.
class LoadingAndErrorPopupFactory {
public:
    static bool IsPopupRevampedEnabled();
    static Ref<ILoadingAndErrorPopup> GetLoadingAndErrorPopup(PopupFactory& popupFactory);

private:
    /// One of each kind. A reference empties when its popup goes with its scene, and the next request makes another.
    static Global<Ref<ILoadingAndErrorPopup>> _revampedPopup;
    static Global<Ref<ILoadingAndErrorPopup>> _classicPopup;
};

}  // namespace karvex::ui
