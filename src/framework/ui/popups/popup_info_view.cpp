#include "framework/ui/popups/popup_info_view.h"

#include <utility>

#include "base/strings.h"
#include "engine/widgets/controls/button.h"
#include "engine/widgets/controls/scroll_view.h"
#include "engine/widgets/image.h"
#include "engine/widgets/label.h"
#include "engine/widgets/rect_transform.h"
#include "framework/localization/localization.h"
#include "framework/localization/widget_localization.h"

namespace karvex::ui {

using localization::RichTextLocalization;

KARVEX_COMPONENT(InfoFieldTextView);
KARVEX_COMPONENT(InfoFieldWithBackgroundView);
KARVEX_COMPONENT(InfoSectionView);
KARVEX_COMPONENT(PopupInfoView);

void InfoFieldTextView::Describe(Fields& fields) {
    fields.Required("text", _text);
}

// Labels read both markups, the widgets' and the canvas's, so a text is shown as it comes; the templates' labels
// write it in capitals.
void InfoFieldTextView::Setup(const ViewInfo& viewInfo) {
    const std::vector<FormatArgument> numbers(viewInfo.NumbersToFormat.begin(), viewInfo.NumbersToFormat.end());
    const std::string& text = viewInfo.LocalizedText;
    const Culture& culture = localization::Localization::CurrentCulture();
    const std::string formatted = numbers.empty() ? text : FormatList(culture, text, numbers);
    // Upper-cased outside the tags, whose names and colour codes the labels read as they are written.
    _text->SetText(ToUpperOutsideTags(localization::RichTextLocalization::ConvertFormat(formatted), culture));
}

void InfoFieldWithBackgroundView::Describe(Fields& fields) {
    InfoFieldTextView::Describe(fields);
    fields.Required("icon", _icon);
    fields("textColorOverride", _textColorOverride);
}

void InfoFieldWithBackgroundView::Setup(const ViewInfo& viewInfo) {
    InfoFieldTextView::Setup(viewInfo);
    _icon->SetSprite(viewInfo.Icon);
    if (_textColorOverride) _text->SetColor(*_textColorOverride);
}

void InfoSectionView::Describe(Fields& fields) {
    fields.Required("infoFieldTextViewTemplate", _infoFieldTextViewTemplate);
    fields.Required("infoFieldBackgroundViewTemplate", _infoFieldBackgroundViewTemplate);
    fields.Required("sectionTitle", _sectionTitle);
    fields.Required("containerSubSectionRoot", _containerSubSectionRoot);
}

void InfoSectionView::Setup(const ViewInfo& viewInfo) {
    _sectionTitle->SetText(ToUpperOutsideTags(RichTextLocalization::Get(viewInfo.LocalizationKeyTitle)));
    for (const InfoFieldTextView::ViewInfo& field : viewInfo.SubSectionViewsInfo) {
        const auto& original = field.HasBackground ? _infoFieldBackgroundViewTemplate : _infoFieldTextViewTemplate;
        Instantiate(original, _containerSubSectionRoot->GetTransform())->Setup(field);
    }
}

void PopupInfoView::Describe(Fields& fields) {
    PopupView::Describe(fields);
    fields.Required("sectionViewTemplate", _sectionViewTemplate);
    fields.Required("title", _title);
    fields.Required("description", _description);
    fields.Required("sectionsContainerRoot", _sectionsContainerRoot);
    fields.Required("scroller", _scroller);
    fields.Required("closeButton", _closeButton);
}

void PopupInfoView::SetupUiAndShowPopup(const ViewInfo& viewInfo) {
    // Without a title the title block is hidden and keeps its texts. In our popup frame the two texts are that block:
    // the title stands in the frame's header and the description in its body, so the object two levels above the
    // title is the whole frame, and hiding it would hide the popup.
    const bool hasTitle = !viewInfo.LocalizedTitle.empty();
    _title->GetSceneObject().SetActive(hasTitle);
    _description->GetSceneObject().SetActive(hasTitle);
    if (hasTitle) {
        _title->SetText(viewInfo.LocalizedTitle);
        _description->SetText(viewInfo.LocalizedDescription);
    }

    for (const Ref<InfoSectionView>& section : std::exchange(_sections, {}))
        DestroyImmediate(section->GetSceneObject());
    for (const InfoSectionView::ViewInfo& section : viewInfo.SectionsViewInfo) {
        _sections.push_back(Instantiate(_sectionViewTemplate, _sectionsContainerRoot));
        _sections.back()->Setup(section);
    }
    Show();
}

void PopupInfoView::OnDisable() {
    PopupView::OnDisable();
    // The next opening starts at the top.
    ResetScroll();
}

void PopupInfoView::ResetScroll() {
    _scroller->ResetPosition();
}

}  // namespace karvex::ui
