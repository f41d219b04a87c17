/*
 * Declares the cards of the Nest's summary tab, the layouts that arrange them and the tab view
 * that owns both. The card views take ready values through their setters and keep Refs to the
 * widgets that show them, so they hold little state of their own. The tab view has an update
 * method for each area, with the cards and layouts those methods work on as its members. The
 * layouts place cards through Refs to their rectangles and know nothing of the card classes.
 */
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "engine/math/color.h"
#include "game/profilehub/nest/interactive_view.h"
#include "game/profilehub/nest/nest_frame.h"

namespace karvex {
// These types appear below only inside Ref or as references, so naming them is enough; code that
// calls into them includes their full headers.
class Image;
class Label;
class RectTransform;
class Sprite;
}  // namespace karvex

namespace karvex::ui {
class AnimatedNumericalText;
class TitleInfoSetter;
}  // namespace karvex::ui

namespace karvex::bundles {
class DownloadableTexture;
}

namespace karvex::pvp {
// A scoped enum declared without its values has int beneath it, which is enough to pass it by
// value. The full definition must keep that same underlying type.
enum class Patent;
}

namespace karvex::profile {
class Profile;
}

namespace karvex::clans {
class FlagData;
}

namespace karvex::profilehub {

/// Where one card sits in a layout: shown or not, and its left and right edges as fractions of its parent.
struct ViewLayout {
    Ref<RectTransform> target;
    bool enabled = true;
    // The defaults span the parent's whole width. Edges of 0 and 0.5 give the left half, 0.5 and 1
    // the right half, so two such entries share a row evenly.
    float leftAnchorPercentage = 0;
    float rightAnchorPercentage = 1;

    void Describe(Fields& fields);
    const Ref<RectTransform>& Target() const { return target; }
    // Const because it works on the rectangle behind the Ref and leaves the entry unchanged, so
    // the same entry can be applied again later.
    void ApplyToTarget() const;
};

/// One arrangement of the summary's cards.
struct DezivesNestSummaryLayout {
    Ref<RectTransform> layoutContainer;
    int topAnchorOffset = 0;
    int bottomAnchorOffset = 0;
    std::vector<ViewLayout> topLayout;
    std::vector<ViewLayout> centerLayout;
    std::vector<ViewLayout> bottomLayout;

    void Describe(Fields& fields);
    void ApplyLayout() const;
    void SetAnchors() const;
};

class ProfileView final : public DezivesNestInteractiveView {
public:
    void Describe(Fields& fields) override;
    void SetProfileInfo(const profile::Profile& user, const Ref<clans::FlagData>& countryFlagData);

private:
    Ref<Image> _levelProgress;
    Ref<Label> _playerName;
    Ref<Label> _currentLevel;
    Ref<Image> _countryFlag;
};

class PatentView final : public DezivesNestInteractiveView {
public:
    void Describe(Fields& fields) override;
    void SetPatent(pvp::Patent patent);

private:
    Ref<Image> _patentTexture;
};

class CurrentCityView final : public DezivesNestInteractiveView {
public:
    void Describe(Fields& fields) override;
    void SetCity(const std::string& currentCity);

private:
    Ref<ui::TitleInfoSetter> _cityInfo;
};

class WeaponView final : public DezivesNestInteractiveView {
public:
    void Describe(Fields& fields) override;
    void SetWeapon(const Ref<weapons::WeaponData>& weaponData);
    // This and SetWeaponName take no weapon: the one this class holds is _currentWeapon, so that
    // has to be set before either call.
    void SetDamage();
    void SetWeaponName();
    // Hands out the member itself, which changes with the next weapon; a caller that must hold on
    // to this one copies the Ref.
    const Ref<weapons::WeaponData>& CurrentWeapon() const { return _currentWeapon; }

private:
    void OnDisable() override;

    Ref<ui::TitleInfoSetter> _equippedWeapon;
    Ref<Label> _damage;
    Ref<bundles::DownloadableTexture> _downloadableWeaponTexture;
    Ref<weapons::WeaponData> _currentWeapon;
};

class GearView final : public DezivesNestInteractiveView {
public:
    void Describe(Fields& fields) override;
    void SetGearInfo(int totalGearRating, bool hasTemporaryGearUpgrade);

private:
    Ref<ui::TitleInfoSetter> _regularGearInfo;
    Ref<ui::TitleInfoSetter> _upgradedGearInfo;
};

class PvpInfoView final : public DezivesNestInteractiveView {
public:
    void Describe(Fields& fields) override;
    // Takes a reference, so a caller without a sprite has nothing to pass and must leave the call
    // out.
    void SetDivisionTexture(const Sprite& divisionTexture);
    void SetPvpDivision(const std::string& currentDivision);
    /// "-" below 1, else with thousands grouped.
    void SetGlobalRanking(int globalRanking);
    /// "-" below 1, else plain digits.
    void SetSquadRanking(int squadRanking);

private:
    Ref<Image> _divisionSprite;
    Ref<ui::TitleInfoSetter> _pvpDivisionInfo;
    Ref<ui::TitleInfoSetter> _globalRankingInfo;
    Ref<ui::TitleInfoSetter> _squadRankingInfo;
};

class SquadView final : public DezivesNestInteractiveView {
public:
    void Describe(Fields& fields) override;
    // Membership comes as its own flag, so an empty name need not stand for having no squad.
    void SetCurrentSquad(bool hasSquad, const std::string& squadName);

private:
    void OnCreate() override;

    Ref<ui::TitleInfoSetter> _squadLabel;
    Color _joinSquadColor = Color::White;
    Color _squadColor = Color::White;
};

class TotalCollectionPowerScoreView final : public DezivesNestInteractiveView {
public:
    void Describe(Fields& fields) override;
    // The score has 64 bits, as _lastScore does; passing it through an int would break totals
    // above 2,147,483,647.
    void SetTotalCollectionPowerScoreText(std::int64_t score, bool shouldAnimate);

private:
    Ref<ui::AnimatedNumericalText> _scoreLabel;
    std::int64_t _lastScore = 0;
};

class LegendaryTrophyView final : public DezivesNestInteractiveView {
public:
    void Describe(Fields& fields) override;
    void SetLegendaryTrophyScoreText(std::int64_t score);
    // Title and score share one TitleInfoSetter, yet each has its own call, so a new score does
    // not require setting the title again.
    void LocalizeTitle();

private:
    Ref<ui::TitleInfoSetter> _scoreLabel;
};

/// The Nest's overview: a card for each area of the player's progress around the character, refreshed each time the
/// tab is about to show.
class DezivesNestSummaryTabView final : public DezivesNestTabView {
public:
    void Describe(Fields& fields) override;

    void OnWillShow() override;
    void UpdateViews();
    void ChooseLayout();
    void UpdatePowerScoreValue(bool animate);
    // Fixes the flag to true, which gives a form without arguments for callbacks that have none to
    // pass.
    void UpdatePowerScoreWithAnimation() { UpdatePowerScoreValue(true); }
    void UpdateProfileInfo();
    void UpdateProfileInfoFromEventCallback();
    void UpdatePvpView();
    void UpdateWeaponView();
    void UpdateLegendaryTrophyView();
    void UpdatePowerScoreView();
    void UpdateSquadView();
    void UpdateProfileView();
    void UpdateGearView();
    void UpdateCurrentCity();
    void UpdateAchivements();
    void UpdatePatent();
    void UpdateCharacter();

private:
    void OnEnable() override;
    void OnDisable() override;

    Ref<WeaponView> _weaponView;
    Ref<PvpInfoView> _pvpInfo;
    Ref<LegendaryTrophyView> _legendaryTrophyView;
    Ref<TotalCollectionPowerScoreView> _powerScoreView;
    Ref<SquadView> _squadView;
    Ref<ProfileView> _profileView;
    Ref<GearView> _gearView;
    Ref<ui::TitleInfoSetter> _achievementsInfo;
    Ref<CurrentCityView> _cityView;
    Ref<PatentView> _patentView;
    // The five layouts are separate values, but their targets are Refs: entries in two layouts may
    // point at the same rectangle, and then the layout applied last decides where it sits.
    DezivesNestSummaryLayout _simplifiedSummaryLayout;
    DezivesNestSummaryLayout _defaultSummaryLayout;
    DezivesNestSummaryLayout _defaultWithPowerScoreSummaryLayout;
    DezivesNestSummaryLayout _defaultWithTrophiesSummaryLayout;
    DezivesNestSummaryLayout _completeSummaryLayout;
    // Stands outside the five layouts, so applying one of those does not by itself apply this
    // entry.
    ViewLayout _characterContainerLayout;
    // A member, so that the answer outlives the call that set it; a new tab starts as not
    // listening.
    bool _listeningToPowerScore = false;
};

}  // namespace karvex::profilehub
