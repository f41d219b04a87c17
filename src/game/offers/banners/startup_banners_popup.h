#pragma once

#include <vector>

#include "framework/ui/popups/popup_view.h"
#include "game/offers/banners/startup_banner_control.h"

namespace karvex::offers {

class StartupBanner;

/// The full-screen promotion of the day that the menus may open on entry: it holds a banner of each type and shows
/// those of the type asked for that have something to show, or closes at once. It lives with the offers, beside the
/// banner control that decides which banner is due and that its banners report to.
class StartupBannersPopup : public ui::PopupView {
public:
    using PopupView::Show;

    void Describe(Fields& fields) override;

    void Show(StartupBannerType type);

protected:
    void OnLateEnable() override;
    void OnDisable() override;

private:
    /// As the content lists them; an entry left empty there is passed over.
    std::vector<Ref<StartupBanner>> _banners;
};

/// One banner of the popup. It decides in `Show` whether it has anything to show, and reports to the control what the
/// player did with it.
class StartupBanner : public Component {
public:
    void Describe(Fields& fields) override;

    virtual int Version() const { return _version; }
    virtual StartupBannerType Type() const = 0;
    virtual StartupBannerControl::Parameters Parameters() const = 0;
    /// Activates the banner and reports it shown.
    virtual void Show();
    /// Bound to the banner's accept button.
    virtual void OnAccept();
    /// Bound to its close button: reports the decline and closes the popup.
    virtual void OnDecline();

    bool IsShowingOnTop() const;
    void SetParentPopup(StartupBannersPopup& popup) { _parentPopup = &popup; }

protected:
    static StartupBannerControl& Control();
    void DismissPopup();

    /// Set by the popup's `Show` before it activates the banner, so a shown banner always has it.
    Ref<StartupBannersPopup> _parentPopup;

private:
    int _version = 0;
};

}  // namespace karvex::offers
