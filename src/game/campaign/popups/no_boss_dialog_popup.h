#pragma once

#include <string>

#include "game/menus/popups/message_popup.h"

namespace karvex::campaign {

/// A text dialog that cannot be closed before it has been up for its minimum time. Its labels, sounds, tweens and view
/// timer are those of the shared message popup, which the day's-weapon popup of the daily missions extends too.
class NoBossDialogPopup : public menus::MessagePopup {
public:
    void Describe(Fields& fields) override;

    /// With `split`, "title|body"; a text without '|' is both.
    void SetInfo(const std::string& contentKey, bool split);
    void SetInfo(const std::string& titleKey, const std::string& contentKey);
    void SetInfoManual(const std::string& title, const std::string& content);
    void OnClose();

private:
    void LockUntilViewed();
};

}  // namespace karvex::campaign
