#pragma once

#include <string>
#include <vector>

#include "engine/widgets/sprite.h"
#include "framework/ui/popups/popup_view.h"

namespace karvex {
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
    void Setup(const ViewInfo& viewInfo);

private:
    Ref<Label> _text;
    /// Only on a line with a background.
    Ref<Image> _icon;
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

private:
    Ref<InfoSectionView> _sectionViewTemplate;
    Ref<Label> _title;
    Ref<Label> _description;
    Ref<ScrollView> _scroller;
    std::vector<Ref<InfoSectionView>> _sections;
};

}  // namespace karvex::ui
