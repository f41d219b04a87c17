#pragma once

#include "engine/scene/component.h"
#include "game/store/feedback/limited_time_offer_feedback.h"

namespace karvex {
class Image;
class Label;
}  // namespace karvex

namespace karvex::store {

/// The red dot with the count of the limited-time offers still to be looked at, on a store button or card.
class DotNotification : public Component {
public:
    using OfferStoreType = LimitedTimeOfferFeedback::OfferStoreType;
    using OfferType = LimitedTimeOfferFeedback::OfferType;

    void Describe(Fields& fields) override;
    void Refresh();

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    // A dot is authored with one of the two pairs, the widget pair or the canvas pair (the top bar's uses the widget
    // pair), so the refresh always has a dot and a label.
    Ref<Image> _canvasDotSprite;
    Ref<Label> _canvasDotLabel;
    Ref<Image> _dotSprite;
    Ref<Label> _dotLabel;
    OfferStoreType _storeType = OfferStoreType::Any;
    OfferType _offerType = OfferType::Any;
};

}  // namespace karvex::store
