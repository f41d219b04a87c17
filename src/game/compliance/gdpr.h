#pragma once

#include "base/ref.h"
#include "framework/ui/windows/lazy_view.h"

namespace karvex::menus {
class EULAEUPopup;
}

namespace karvex::compliance {

enum class ConsentStatus { ConsentUnknown, ConsentNotApplicable, ConsentGranted, ConsentNotGranted };

/// The player's consent to the use of personal data, which is kept on the device.
struct GDPRHelper {
    /// Unknown for a player in Europe who has not answered yet.
    /// Reads the stored consent before the analytics start, and tells the platform's consent of it.
    static void Initialize();
    static ConsentStatus GetCurrentConsentStatus();
    static void GrantConsent();
};

/// Asks for that consent, once, as soon as a popup may show.
class GDPRPresenter : public Tracked {
public:
    explicit GDPRPresenter(ui::LazyViewReference<menus::EULAEUPopup> popup);

    /// The player has declined, and is not asked again.
    static bool PreventShowDeniedConsent();
    static void SetPreventShowDeniedConsent(bool prevent);

    void Show();
    bool IsShowing() const { return _isShowing; }
    bool IsPending() const { return _isPending; }

private:
    void OnAgree();
    void OnDisagree();
    void Close();

    ui::LazyViewReference<menus::EULAEUPopup> _popup;
    bool _isShowing = false;
    bool _isPending = false;
};

}  // namespace karvex::compliance
