#pragma once

#include <string>
#include <vector>

#include "engine/math/color.h"
#include "framework/core/audio/audio_clip_info.h"
#include "framework/ui/popups/popup_view.h"

namespace karvex {
class Label;
class Tweener;
}  // namespace karvex

namespace karvex::campaign {
class LevelData;
}

namespace karvex::weapons {
class WeaponData;
class WeaponDownloadStatus;
}  // namespace karvex::weapons

namespace karvex::store {

class BuyPanel;
class OneTimeCurrentWeaponDescription;
class OneTimeOfferAttributeImprovements;
class WeaponShowcase;

/// Offers one discounted weapon, and asks before the player walks away from it. Screens find it by its type through
/// their screen manager (GetPopup), which stands in for a selector object that holds it and answers it as a popup.
class OneTimeOfferPopup : public ui::PopupView {
public:
    /// Empty unless one is open.
    static Ref<OneTimeOfferPopup> Instance();

    void Describe(Fields& fields) override;

    /// Before it is shown.
    void SetInfo(weapons::WeaponData& weapon);
    void OnClose();
    void OnGoToArsenal();
    /// The weapon's last usable spec-ops level; empty for a weapon of use everywhere.
    Ref<campaign::LevelData> LastUsableSpecOps() const;
    /// Only a dezive rifle that stays of use in a city beyond the player's top one tells how far.
    bool ShouldShowUsability(const campaign::LevelData& lastUsableLevel) const;
    /// While the weapon's highest tier reaches the player's progress.
    bool ShouldShowCurrentCity() const;

protected:
    /// The title label, which a popup made from this one may fill.
    const Ref<Label>& TitleLabel() const { return _title; }
    /// The opening runs once the popup is shown, after the window's own enabling, which fits it to the screen's safe
    /// area like every other window so that nothing of the offer lies under a notch.
    void OnLateEnable() override;
    void OnDisable() override;
    void OnUpdate() override;

private:
    void FillExtraInfo();
    void FillCityLabels(int city, int specOps);
    void OnItemAmountChanged();
    Routine AskBeforeLeaving();
    void EndOffer();
    void ClearOffer();

    Ref<Label> _discount;
    Ref<Label> _content;
    Ref<Label> _extraInfo;
    /// Filled only with `_alwaysShowCity`: the current-city and usability lines apart, and the thumbnail's numbers.
    Ref<Label> _currentCity;
    Ref<Label> _usableUntilCity;
    Ref<Label> _thumbnailCityUsability;
    Ref<Label> _thumbnailSpecOpsUsability;
    Ref<Label> _unitsLeft;
    /// The title label; its text is the template's own, which the popup leaves as it is.
    Ref<Label> _title;
    /// Seconds of real time for which it cannot be left.
    float _minViewTime = 0;
    core::AudioClipInfo _openSound;
    core::AudioClipInfo _okSound;
    Ref<BuyPanel> _buyPanel;
    /// Our menus draw a 3D model onto an image of the popup's own panel rather than filming it with a camera over the
    /// interface, so this stands in for a model slot, its camera and a weapon pending download: it waits for the
    /// weapon's content, films the model in a world of its own and swings it in, with the glow when asked, by real
    /// time, so that it also plays while the game is paused; that swing is the opening animation. No clip is authored
    /// for it: the two openings, the plain one and the one with the glowing border, are the same swing, the second with
    /// the glow added.
    Ref<WeaponShowcase> _showcase;
    /// Shows how the weapon's content is coming while the model waits for it.
    Ref<weapons::WeaponDownloadStatus> _weaponDownloadStatus;
    Ref<OneTimeCurrentWeaponDescription> _currentWeaponDescription;
    /// Fills the city labels apart, even where the reach and the city do not speak for the offer.
    bool _alwaysShowCity = false;
    /// A halo around the model, fading in to `_glowColor`, which goes the share `_lerpFactor` of its way a second.
    bool _showGlowingBorder = false;
    Color _glowColor = Color::White;
    float _lerpFactor = 10;
    /// The weapon's attribute improvements, where the template has them.
    Ref<OneTimeOfferAttributeImprovements> _attributeImprovements;

    /// Collected once, at the first opening.
    std::vector<Ref<Tweener>> _tweeners;
    Ref<weapons::WeaponData> _weapon;
    /// Real time since the opening, against `_minViewTime`.
    float _secondsShown = 0;
    bool _isAsking = false;

public:
    Signal<> OnMoreInfoPressed;
};

}  // namespace karvex::store
