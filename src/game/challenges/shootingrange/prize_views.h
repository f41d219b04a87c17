#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "base/signal.h"
#include "engine/scene/component.h"

namespace karvex {
class Image;
class Label;
class TweenAlpha;
class TweenScale;
class LayoutGroup;
}  // namespace karvex
namespace karvex::ui {
class AnimatedNumericalText;
}
namespace karvex::bundles {
class DownloadableTexture;
}
namespace karvex::weapons {
class WeaponData;
}

// The widgets that show what a run of the range has won: its counters, its prize cards and its notices. Each shows
// one value record, applied with `SetInfo`; a record's `TriggerShow` plays a widget's animation once.

namespace karvex::shootingrange {

/// One counter of the prizes panel: an icon and an amount, both hidden while the amount is 0.
class ShootingRangeChallengeAccumulatedPrizeItem : public Component {
public:
    struct Data {
        std::int64_t Value = 0;
        std::string SpriteName;
        float AnimationTime = 0;
        bool ChangeValuesWithAnimation = false;

        void Reset() { *this = Data(); }
    };

    void Describe(Fields& fields) override;
    /// Sets the record to nothing to show, with the icon it has now, and answers it.
    const Data& CurrentData();
    void SetCurrentData(const Data& data) { SetInfo(data); }
    void SetInfo(const Data& data);
    Ref<Transform> SpriteTransform() const;

private:
    Ref<Image> _sprite;
    Ref<ui::AnimatedNumericalText> _animatedText;
    Data _data;
};

/// A currency prize as a title and an amount.
class ShootingRangeChallengePrizeCard : public Component {
public:
    struct Data {
        std::string Title;
        std::string Amount;
    };

    void Describe(Fields& fields) override;
    /// The authored texts until a record is applied.
    const Data& PrizeCardData();
    void SetPrizeCardData(const Data& data) { SetInfo(data); }
    void SetInfo(const Data& data);

private:
    Ref<Label> _titleLabel;
    Ref<Label> _amountLabel;
    Data _data;
    bool _initialized = false;
};

/// A won weapon: its name, its tier and its picture, downloaded when needed.
class ShootingRangeChallengeWeaponPrizeCard : public Component {
public:
    struct Data {
        std::string Name;
        std::string Information;
        Ref<weapons::WeaponData> WeaponData;
    };

    void Describe(Fields& fields) override;
    /// The authored texts and weapon until a record is applied.
    const Data& WeaponPrizeCardData();
    void SetWeaponPrizeCardData(const Data& data) { SetInfo(data); }
    void SetInfo(const Data& data);

private:
    Ref<Label> _weaponNameLabel;
    Ref<Label> _weaponInformationLabel;
    Ref<bundles::DownloadableTexture> _downloadableTexture;
    Data _data;
    bool _initialized = false;
};

/// One weapon card a record, in a table that it lays out again after each change.
class ShootingRangeChallengeWeaponPrizeCardCreator : public Component {
public:
    struct Data {
        std::vector<ShootingRangeChallengeWeaponPrizeCard::Data> WeaponPrizeCardDatas;
    };

    void Describe(Fields& fields) override;
    /// Empty until a record is applied. The record's array starts empty, as the language makes it, so a first read
    /// has nothing to set up and the creator needs no flag to tell it.
    const Data& WeaponPrizeCardCreatorData() const { return _data; }
    void SetWeaponPrizeCardCreatorData(const Data& data) { SetInfo(data); }
    void SetInfo(const Data& data);
    /// Builds the cards again from the stored record.
    void ResetWeaponPrizeCards();

private:
    Ref<SceneObject> _weaponPrizeCardTemplate;
    Ref<LayoutGroup> _scrollTable;
    Ref<Transform> _weaponPrizeCardsParent;
    Data _data;
    std::vector<Ref<ShootingRangeChallengeWeaponPrizeCard>> _weaponPrizeCards;
};

/// A line of text that fades in and out over the HUD.
class ShootingRangeChallengeAlertMessage : public Component {
public:
    struct Data {
        /// The fade has ended.
        Signal<> Dismissed;
        bool TriggerShow = false;
        float ShowDuration = 0;
        std::string Message;

        void NotifyDismissed() const { Dismissed(); }
    };

    void Describe(Fields& fields) override;
    /// Read from the authored look the first time.
    const Data& AlertMessageData();
    void SetAlertMessageData(const Data& data) { SetInfo(data); }
    void SetInfo(const Data& data);

private:
    void OnFadeEnded();

    Ref<TweenAlpha> _tweenAlpha;
    Ref<Label> _messageLabel;
    Data _data;
    bool _initialized = false;
    /// Put on the fade at each show and taken off when it ends.
    std::function<void()> _onFadeEnded = [this] { OnFadeEnded(); };
};

/// The gems of the run and those that a whole ladder gives back, in a bubble that fades in.
class ShootingRangeChallengeGemSpeechBubble : public Component {
public:
    struct Data {
        bool TriggerShow = false;
        std::string CashBackGems;
        std::string AccumulatedGems;
    };

    void Describe(Fields& fields) override;
    /// Read from the authored labels the first time.
    const Data& GemSpeechBubbleData();
    void SetGemSpeechBubbleData(const Data& data) { SetInfo(data); }
    void SetInfo(const Data& data);

private:
    Ref<TweenAlpha> _tweenAlpha;
    Ref<Label> _cashBackGemsLabel;
    Ref<Label> _accumulatedGemsLabel;
    Data _data;
    bool _initialized = false;
};

/// The card of a weapon just won, which grows and fades over the HUD.
class ShootingRangeChallengeReceivedWeaponNotification : public Component {
public:
    struct Data {
        /// The fade has ended.
        Signal<> Dismissed;
        bool TriggerShow = false;
        float ShowDuration = 0;
        ShootingRangeChallengeWeaponPrizeCard::Data WeaponPrizeCardData;

        void NotifyDismissed() const { Dismissed(); }
    };

    void Describe(Fields& fields) override;
    /// Read from the authored look the first time.
    const Data& CurrentData();
    void SetCurrentData(const Data& data) { SetInfo(data); }
    void SetInfo(const Data& data);

private:
    void OnFadeEnded();

    Ref<TweenAlpha> _tweenAlpha;
    Ref<TweenScale> _tweenScale;
    Ref<ShootingRangeChallengeWeaponPrizeCard> _weaponPrizeCard;
    Data _data;
    bool _initialized = false;
    /// Made once, with the component (before its creation step, which an inactive HUD puts off past a first show); put
    /// on the fade at each show and taken off when it ends.
    std::function<void()> _onFadeEnded = [this] { OnFadeEnded(); };
};

}  // namespace karvex::shootingrange
