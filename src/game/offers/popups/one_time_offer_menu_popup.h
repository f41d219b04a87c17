#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "framework/ui/popups/popup_view.h"

namespace karvex::offers {

class OneTimeOfferMenuPopup;

/// A banner of the menus that shows at most once on the device; both its buttons close it.
class MenuOneTimeOffer : public ui::PopupView {
public:
    using PopupView::Show;

    void Describe(Fields& fields) override;

    const std::string& ID() const { return _id; }
    void SetParentPopup(OneTimeOfferMenuPopup& parent) { _parentPopup = &parent; }
    void OnAccept();
    void OnDecline();

private:
    Ref<OneTimeOfferMenuPopup> _parentPopup;
    std::string _id;
};

/// Holds the menus' once-only banners and shows those of an id that have not been shown on this device yet.
class OneTimeOfferMenuPopup : public Component {
public:
    /// Where the banner of the arsenal opened on a one-time offer goes.
    static constexpr std::string_view ArsenalOneTimeOfferBanner = "ArsenalOneTimeOffer";
    static constexpr std::string_view PreferencePrefix = "MenuOneTimeOffer_";

    void Describe(Fields& fields) override;

    /// The live one, or null.
    static OneTimeOfferMenuPopup* Instance();

    void Show(std::string_view bannerID);
    /// Lets every banner show once more. Nothing in the game asks for it yet; it is there for whatever screen comes to
    /// offer the banners again.
    void Reset();

    /// Whether the banners of that id have been shown on this device; what `Show` reads.
    static bool WasShown(std::string_view bannerID);

protected:
    void OnCreate() override;
    void OnDestroy() override;

private:
    std::vector<Ref<MenuOneTimeOffer>> _banners;
};

}  // namespace karvex::offers
