#pragma once

#include <string>
#include <vector>

#include "framework/core/audio/audio_clip_info.h"
#include "framework/ui/popups/popup_view.h"
#include "framework/ui/screens/ui_control.h"

namespace karvex {
class Label;
class Tweener;
}  // namespace karvex

namespace karvex::core {
class ItemData;
}

namespace karvex::store {
class BuyPanel;
class WeaponShowcase;
}  // namespace karvex::store

namespace karvex::weapons {
class WeaponData;
class WeaponDownloadStatus;
}  // namespace karvex::weapons

namespace karvex::offers {

/// A one-time weapon offer over a level's end screen: the weapon at its discount, a line about what it is worth in that
/// mode, and a question before the player walks away from it. The tournament's and the PvP levels' popups differ only
/// in that line, in which tweeners they collect and in the offer they clear, so they share this base between them
/// and the popup view; the single-player levels' popup, which has a shared instance, a localized content line and a
/// glowing border, is a popup of its own.
class LevelWeaponOfferPopup : public ui::PopupView, public ui::IBackButtonController {
public:
    Signal<> OnMoreInfoPressed;

    /// A shell that reads the back key hands it to the popup, which asks before the offer is left rather than being
    /// dismissed outright.
    bool HasBackButtonControl() const override { return true; }
    void OnGoBackClicked() override { OnClose(); }

    void Describe(Fields& fields) override;

    /// Before it is shown.
    void SetInfo(weapons::WeaponData& weapon) { _weapon = &weapon; }
    void OnClose();
    void OnGoToArsenal();

protected:
    /// What the popup does as it is enabled runs once the window has started the tweeners under it, so that the
    /// popup's own restart of its tweeners is the one that stands.
    void OnLateEnable() override;
    void OnDisable() override;
    void OnUpdate() override;

    /// Whether the tweeners collected at the first show include those then switched off.
    virtual bool CollectsInactiveTweeners() const { return true; }
    virtual std::string ExtraInfo() const = 0;
    /// The offer that the popup shows, once it is bought or given up.
    virtual void ClearOffer() = 0;

    Ref<weapons::WeaponData> _weapon;

private:
    void FillExtraInfo();
    void ShowWeapon();
    Routine ViewTimer();
    Routine ProcessClose();
    /// On any change of the inventory: the offered weapon now owned closes the offer as accepted.
    void HandleItemAmountChanged(core::ItemData& item, int oldAmount, int newAmount);
    void EndOffer();

    Ref<Label> _discount;
    Ref<Label> _content;
    /// The extra line and the buy panel are optional parts of an offer popup; each is filled only when set.
    Ref<Label> _extraInfo;
    /// Authored text; the popup never writes it.
    Ref<Label> _title;
    float _minViewTime = 0;
    core::AudioClipInfo _openSound;
    core::AudioClipInfo _okSound;
    Ref<store::BuyPanel> _buyPanel;
    // Our menus draw a 3D model onto an image of the popup's own panel rather than filming it with a camera over the
    // interface, so the showcase holds the model, the camera that films it, its swing and the wait for the weapon's
    // content; it moves in real time whatever the game's time scale, so the popup keeps no model, camera or clock of
    // its own.
    Ref<store::WeaponShowcase> _weaponSlot;
    /// How far the weapon's content is while its model waits for it.
    Ref<weapons::WeaponDownloadStatus> _weaponDownloadStatus;
    /// Collected from the children at the first opening.
    std::vector<Ref<Tweener>> _tweeners;
    bool _tweenersCollected = false;
    bool _isAsking = false;
};

/// After a tournament level: how far the weapon reaches in this week's tournament.
class ZivazAruOfferPopup : public LevelWeaponOfferPopup {
public:
    /// The localized difficulty of the last tournament level the weapon's damage meets; empty for none.
    std::string GetWeaponTierString() const;
    /// That difficulty's target score; empty for none.
    std::string GetMaxSkullForWeapon() const;

protected:
    std::string ExtraInfo() const override;
    void ClearOffer() override;
};

/// After a PvP level: how much the weapon multiplies PvP rewards.
class PvpWeaponOffer : public LevelWeaponOfferPopup {
public:
    /// "1.4" for a weapon whose highest tier is 5.
    std::string GetMultiplierForWeapon() const;

protected:
    /// Only those on show at its first opening.
    bool CollectsInactiveTweeners() const override { return false; }
    std::string ExtraInfo() const override;
    void ClearOffer() override;
};

}  // namespace karvex::offers
