#pragma once

#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "engine/math/color.h"
#include "engine/widgets/sprite.h"
#include "framework/ui/popups/popup_view.h"

namespace karvex {
class Button;
class Image;
class Label;
class ScrollView;
}  // namespace karvex

namespace karvex::ui {

/// One line of the info popup.
class InfoFieldTextView : public Component {
public:
    struct ViewInfo {
        Sprite Icon;
        std::string LocalizedText;
        std::vector<std::string> NumbersToFormat;
        bool HasBackground = false;
    };

    void Describe(Fields& fields) override;
    virtual void Setup(const ViewInfo& viewInfo);

protected:
    Ref<Label> _text;
};

/// A line of the info popup on a background of its own, with an icon.
class InfoFieldWithBackgroundView : public InfoFieldTextView {
public:
    void Describe(Fields& fields) override;
    void Setup(const ViewInfo& viewInfo) override;

private:
    Ref<Image> _icon;
    /// Unset, the text keeps the template's colour.
    std::optional<Color> _textColorOverride;
};

/// A heading of the info popup, with its lines.
class InfoSectionView : public Component {
public:
    struct ViewInfo {
        std::string LocalizationKeyTitle;
        std::vector<InfoFieldTextView::ViewInfo> SubSectionViewsInfo;
    };

    void Describe(Fields& fields) override;
    void Setup(const ViewInfo& viewInfo);

private:
    Ref<InfoFieldTextView> _infoFieldTextViewTemplate;
    Ref<InfoFieldTextView> _infoFieldBackgroundViewTemplate;
    Ref<Label> _sectionTitle;
    Ref<RectTransform> _containerSubSectionRoot;
};

/// A title, a description and a list of sections.
class PopupInfoView : public PopupView {
public:
    struct ViewInfo {
        std::string LocalizedTitle;
        std::string LocalizedDescription;
        std::vector<InfoSectionView::ViewInfo> SectionsViewInfo;
    };

    void Describe(Fields& fields) override;
    void SetupUiAndShowPopup(const ViewInfo& viewInfo);
    void ResetScroll();
    /// Closes it with its animation, as its template wires it to `Dismiss`; the menus play their back sound on it.
    const Ref<Button>& CloseButton() const { return _closeButton; }

private:
    void OnDisable() override;

    Ref<InfoSectionView> _sectionViewTemplate;
    Ref<Label> _title;
    Ref<Label> _description;
    Ref<Transform> _sectionsContainerRoot;
    Ref<ScrollView> _scroller;
    Ref<Button> _closeButton;
    std::vector<Ref<InfoSectionView>> _sections;
};

/// Fills the info popup with one content and shows it.
class PopupInfoViewController {
public:
    explicit PopupInfoViewController(Ref<PopupInfoView> popupInfoView) : _popupInfoView(std::move(popupInfoView)) {}

    /// It holds nothing to release: the popup is the factory's.
    void Dispose() {}

    void Present(const PopupInfoView::ViewInfo& viewInfo) { _popupInfoView->SetupUiAndShowPopup(viewInfo); }

private:
    Ref<PopupInfoView> _popupInfoView;
};

}  // namespace karvex::ui
