/*
 * Shows the patents as a strip of insignia scrolled to the player's, with a progress bar hung on
 * that one. PatentOverlayView copies a template PatentDisplay for each patent the first time it is
 * enabled and keeps the copies; every enabling then works out the scroll target, gives each
 * display its state and fills the bar. The scroll itself waits for the next update, and a display
 * in the Selected state grows over its own updates.
 */
#include "game/profilehub/nest/patent_overlay.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>

#include "base/format.h"
#include "base/strings.h"
#include "engine/scene/scene_object.h"
#include "engine/scene/time.h"
#include "engine/scene/transform.h"
#include "engine/widgets/controls/scroll_view.h"
#include "engine/widgets/image.h"
#include "engine/widgets/label.h"
#include "engine/widgets/rect_transform.h"
#include "framework/localization/localization.h"
#include "game/app/app.h"
#include "game/menus/widgets/patent_util.h"
#include "game/profile/profile.h"

namespace karvex::profilehub {

using localization::Localization;

KARVEX_COMPONENT(PatentDisplay);
KARVEX_COMPONENT(PatentOverlayView);

namespace {

// The insignia's anchor offsets in the order its original size keeps them.
constexpr std::array<RectSide, 4> OffsetSides{RectSide::Left, RectSide::Right, RectSide::Top, RectSide::Bottom};

// Darkens instead of making transparent: alpha is set to 1, so at opacity 0.45 white becomes
// (0.45, 0.45, 0.45, 1).
Color Dimmed(Color color, float opacity) {
    return Color(color.r * opacity, color.g * opacity, color.b * opacity, 1);
}

}  // namespace

void PatentDisplay::Describe(Fields& fields) {
    Component::Describe(fields);
    fields.Required("texture", _texture);
    fields.Required("widget", _widget);
    // The names and the flare may be left out of a display: it then shows the insignia alone.
    fields("patentNameUpper", _patentNameUpper);
    fields("patentNameLower", _patentNameLower);
    fields("increaseRatioWhileSelected", _increaseRatioWhileSelected);
    fields("opacity", _opacity);
    fields("flare", _flare);
    fields.Required("progressionSpriteBrightLeft", _progressionSpriteBrightLeft);
    fields.Required("progressionSpriteTransparentLeft", _progressionSpriteTransparentLeft);
    fields.Required("progressionSpriteBrightRight", _progressionSpriteBrightRight);
    fields.Required("progressionSpriteTransparentRight", _progressionSpriteTransparentRight);
    fields("cooper", _cooper);
    fields("silver", _silver);
    fields("golden", _golden);
    fields("speedOfIncrease", _speedOfIncrease);
}

// The display serves as its own template: it copies its scene object under the parent, which then
// holds the copy. The patent is set before SetActive, so the original offsets and colours are
// already captured when the copy is switched on.
IPatentDisplay& PatentDisplay::CreateDisplay(pvp::Patent patent, Transform& parent) {
    const Ref<SceneObject> copy = Instantiate(Ref<SceneObject>(&GetSceneObject()), parent);
    PatentDisplay& display = *copy->GetComponent<PatentDisplay>();
    display.SetPatentInfo(patent);
    copy->SetActive(true);
    return display;
}

// Captures the offsets and colours that SetTextureSize and SetOpaque later return to, so it must
// run before either and while the insignia is at its plain size and colour. Otherwise the offsets
// would collapse to 0, or a grown size would become the new base.
void PatentDisplay::SetPatentInfo(pvp::Patent patent) {
    _texture->SetTexture(menus::PatentUtil::GetPatentTexture(patent));
    const Ref<RectTransform> rect = _texture->GetComponent<RectTransform>();
    for (std::size_t i = 0; i < OffsetSides.size(); ++i) {
        _originalSize[i] = static_cast<float>(rect->SideAnchor(OffsetSides[i]).absolute);
    }
    _originalColor = _texture->GetColor();
    if (!_patentNameUpper || !_patentNameLower) return;
    _originalTextColorUpper = _patentNameUpper->GetColor();
    _originalTextColorLower = _patentNameLower->GetColor();
    const std::string name = Localization::Get(EnumName(patent));
    // Splits at the first space: "Golden Skull" gives "GOLDEN" above and "SKULL" below. A name of
    // one word goes to the lower label and leaves the upper one blank.
    const std::size_t space = name.find(' ');
    const std::string first = ToUpper(space == std::string::npos ? name : name.substr(0, space));
    if (space == std::string::npos) {
        _patentNameUpper->SetText("");
        _patentNameLower->SetText(first);
    } else {
        _patentNameUpper->SetText(first);
        _patentNameLower->SetText(ToUpper(name.substr(space + 1)));
    }
    if (!_flare) return;
    if (first == "COPPER") _flare->SetColor(_cooper);
    if (first == "SILVER") _flare->SetColor(_silver);
    if (first == "GOLDEN") _flare->SetColor(_golden);
}

// True darkens and false restores. Darkening multiplies the present colour, so two calls in a row
// would take 0.45 down to about 0.2; OnDisable passes false, which brings the captured colours
// back before the next dimming.
void PatentDisplay::SetOpaque(bool opaque) {
    const bool named = _patentNameUpper && _patentNameLower;
    if (opaque) {
        _texture->SetColor(Dimmed(_texture->GetColor(), _opacity));
        if (!named) return;
        _patentNameUpper->SetColor(Dimmed(_patentNameUpper->GetColor(), _opacity));
        _patentNameLower->SetColor(Dimmed(_patentNameLower->GetColor(), _opacity));
    } else {
        _texture->SetColor(_originalColor);
        if (!named) return;
        _patentNameUpper->SetColor(_originalTextColorUpper);
        _patentNameLower->SetColor(_originalTextColorLower);
    }
}

// Returns to the plain size first, so growth restarts from 0. Growth and flare belong to Selected
// alone; FirstSelected and LastSelected choose line halves only.
void PatentDisplay::SetState(PatentDisplayState state) {
    SetTextureSize(0);
    _selected = state == PatentDisplayState::Selected;
    SetProgressionSprites(state);
    // The strip is reused: a flare lit for the patent held before is put out, or two would shine after a promotion.
    if (!_selected && _flare) _flare->GetSceneObject().SetActive(false);
    if (_selected) {
        _increased = 0;
        SetOpaque(false);
        if (_flare) _flare->GetSceneObject().SetActive(true);
    }
}

// Bright halves mark the way already covered, transparent ones the way ahead. With the player on
// index 2, index 0 shows a bright right half, 1 two bright, 2 bright left and transparent right, 3
// two transparent, and the final one a transparent left. The ends have no outer half.
void PatentDisplay::SetProgressionSprites(PatentDisplayState state) {
    for (const Ref<Image>& half : {_progressionSpriteBrightLeft, _progressionSpriteTransparentLeft,
                                   _progressionSpriteBrightRight, _progressionSpriteTransparentRight}) {
        half->GetSceneObject().SetActive(false);
    }
    const auto show = [](const Ref<Image>& half) { half->GetSceneObject().SetActive(true); };
    switch (state) {
        case PatentDisplayState::First: show(_progressionSpriteBrightRight); break;
        case PatentDisplayState::FirstSelected: show(_progressionSpriteTransparentRight); break;
        case PatentDisplayState::BeforeSelected:
            show(_progressionSpriteBrightLeft);
            show(_progressionSpriteBrightRight);
            break;
        case PatentDisplayState::Selected:
            show(_progressionSpriteBrightLeft);
            show(_progressionSpriteTransparentRight);
            break;
        case PatentDisplayState::AfterSelected:
            show(_progressionSpriteTransparentLeft);
            show(_progressionSpriteTransparentRight);
            break;
        case PatentDisplayState::Last: show(_progressionSpriteTransparentLeft); break;
        case PatentDisplayState::LastSelected: show(_progressionSpriteBrightLeft); break;
        default: throw std::out_of_range("state");
    }
}

// Works from the captured offsets, not the present ones, so cutting to whole units does not add up
// over frames. At a ratio of 0.25 an offset of -40 becomes -45 at t = 0.5 and -50 at t = 1, while
// -42 ends at -52.
void PatentDisplay::SetTextureSize(float t) {
    RectTransform& rect = *_texture->GetComponent<RectTransform>();
    for (std::size_t i = 0; i < OffsetSides.size(); ++i) {
        const float o = _originalSize[i];
        AnchorPoint anchor = rect.SideAnchor(OffsetSides[i]);
        anchor.absolute = static_cast<int>(o + t * (o * (1 + _increaseRatioWhileSelected) - o));
        rect.SetSideAnchor(OffsetSides[i], anchor);
    }
}

// Here _selected means "still growing": it is cleared at full size, which then stays. At the
// default speed of 5 this takes 0.2 seconds, and the clamp absorbs a last step past 1.
void PatentDisplay::OnUpdate() {
    if (!_selected) return;
    _increased += _speedOfIncrease * Time::DeltaTime();
    SetTextureSize(std::clamp(_increased, 0.F, 1.F));
    if (_increased >= 1) _selected = false;
}

void PatentOverlayView::Describe(Fields& fields) {
    DezivesNestOverlayView::Describe(fields);
    fields.Required("uiProgressObject", _uiProgressObject);
    // The progress bar and its label may be left out of an overlay: it then shows the strip without them.
    fields("uiProgressBar", _uiProgressBar);
    fields("progressLabel", _progressLabel);
    fields.Required("patentBar", _patentBar);
    fields.Required("patentObject", _patentObject);
    fields.Required("view", _view);
}

// The displays must exist first, since the states and the progress bar look them up by patent
// value.
void PatentOverlayView::OnEnable() {
    InstantiateTemplates();
    SetInterpolate();
    ActivateCurrentPatent();
    SetProgressBar();
    ToggleBackground(true);
}

void PatentOverlayView::OnDisable() {
    if (const Ref<ScrollView> scroll = StripScrollView()) scroll->ResetPosition();
}

Ref<ScrollView> PatentOverlayView::StripScrollView() const {
    return _patentBar->GetComponentInParent<ScrollView>(true);
}

void PatentOverlayView::OnUpdate() {
    // Clearing the flag as it is read moves the strip once per enabling, so later updates leave
    // the player's own scrolling alone.
    if (!std::exchange(_moveToPosition, false)) return;
    SetPosition();
}

void PatentOverlayView::InstantiateTemplates() {
    // The displays outlive a disabling, so a later enabling reuses them.
    if (!_patents.empty()) return;
    RectTransform* previous = nullptr;
    for (const pvp::Patent patent : EnumValues<pvp::Patent>()) {
        IPatentDisplay& display = _patentObject->CreateDisplay(patent, _patentBar->GetTransform());
        AdjustLayout(display.GetWidget(), previous);
        previous = &display.GetWidget();
        _patents.push_back(&display);
    }
}

// Only the anchors' targets change for a chained insignia; it keeps the template's relative and
// absolute parts, which decide the step from its neighbour. The first has both sides measured from
// the parent's start, so its absolute offsets give its width.
void PatentOverlayView::AdjustLayout(RectTransform& patentTex, RectTransform* previousPatentTex) {
    for (const RectSide side : {RectSide::Left, RectSide::Right}) {
        AnchorPoint anchor = patentTex.SideAnchor(side);
        if (previousPatentTex) {
            anchor.target = Ref<Transform>(&previousPatentTex->GetTransform());
        } else {
            anchor.target = Ref<Transform>(patentTex.GetTransform().ParentPointer());
            anchor.relative = 0;
        }
        patentTex.SetSideAnchor(side, anchor);
    }
}

IPatentDisplay& PatentOverlayView::GetCurrentPatent() const {
    return *_patents.at(static_cast<std::size_t>(App::User().Patent()));
}

void PatentOverlayView::SetInterpolate() {
    const int patent = static_cast<int>(App::User().Patent());
    const int width = static_cast<int>(_patentObject->GetWidget().Width());
    // Brings the centre of the player's insignia to the middle of the view, taking each to be as
    // wide as the template with no gaps. For a view of 1000, a width of 200 and patent 3: 500 -
    // 600 - 100 = -200, which moves the centre at 700 to 500.
    _newPositionBar = static_cast<int>(_view->Width()) / 2 - patent * width - width / 2;
    _moveToPosition = true;
}

void PatentOverlayView::SetPosition() {
    const Ref<ScrollView> scroll = StripScrollView();
    if (!scroll) return;
    // Moving the content by the target less where it stands puts it at the target, which the scroll view takes as is;
    // the strip's height does not scroll.
    scroll->SetPosition({static_cast<float>(_newPositionBar), scroll->Position().y});
}

void PatentOverlayView::ActivateCurrentPatent() {
    const int current = static_cast<int>(App::User().Patent());
    const int last = static_cast<int>(_patents.size()) - 1;
    for (int i = 0; i <= last; ++i) {
        IPatentDisplay& display = *_patents[static_cast<std::size_t>(i)];
        if (i < current) {
            display.SetState(i == 0 ? PatentDisplayState::First : PatentDisplayState::BeforeSelected);
        } else if (i == current) {
            display.SetState(i == 0      ? PatentDisplayState::FirstSelected
                             : i == last ? PatentDisplayState::LastSelected
                                         : PatentDisplayState::Selected);
        } else {
            display.SetState(i == last ? PatentDisplayState::Last : PatentDisplayState::AfterSelected);
            display.SetOpaque(true);
        }
    }
}

// Measures within the current patent's bounds: 1200 points between 1000 and 1500 fill 0.4. The
// last patent has no next bound and counts as full.
float PatentOverlayView::ProgressFill() const {
    const profile::Profile& user = App::User();
    if (user.Patent() == pvp::Patent::GoldenSkull) return 1;
    const pvp::RankBounds bounds = user.RankToNextLevel();
    const float span = bounds.nextRank - bounds.previousRank;
    // Bounds that do not rise would divide by nothing: the bar stays empty.
    return span > 0 ? (static_cast<float>(user.Rank()) - bounds.previousRank) / span : 0;
}

void PatentOverlayView::SetProgressBar() {
    if (!_uiProgressBar) return;
    _uiProgressBar->SetFillAmount(ProgressFill());
    Transform& progress = _uiProgressObject->GetTransform();
    Transform& widget = GetCurrentPatent().GetWidget().GetTransform();
    // As a child of the current insignia, the progress object scrolls along with it.
    progress.SetParent(widget);
    progress.SetPosition(widget.Position());
    // Its pivot hangs the bar and the label under the insignia.
    if (!_progressLabel) return;
    const profile::Profile& user = App::User();
    const bool last = user.Patent() == pvp::Patent::GoldenSkull;
    // The label gives total points, not the share within the bounds: the bar at 0.4 stands beside
    // "1,200 / 1,500" in an English culture. On the last patent the player's own points fill both
    // places.
    const double next = last ? user.Rank() : user.RankToNextLevel().nextRank;
    _progressLabel->SetText(Format(App::GetCurrentCulture(), "{0:N0} / {1:N0}", user.Rank(), next));
}

}  // namespace karvex::profilehub
