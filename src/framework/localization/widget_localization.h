#pragma once

#include <string>
#include <string_view>

#include "engine/scene/component.h"
#include "framework/localization/localization.h"

namespace karvex::localization {

/// The widgets' way to the texts. From the engine's start it resolves the keys of labels, and after each selection
/// of a language it sends "OnLocalize" through every widget hierarchy: list that method in `Describe` to receive it.
/// Its `Get`, `Format`, `KnownLanguages` and current language are the facade's own, which it derives from.
class WidgetLocalization : public Localization {
public:
    static void OnLanguageSelected(const std::string& language);
};

/// Texts with their colour codes as tags. Labels understand both forms; tags can also be nested in other tags. It is
/// the game's one conversion of the widgets' markup into rich text: every view that shows a converted text uses it.
class RichTextLocalization {
public:
    /// "[ff0000]a[-]" becomes "<color=#ff0000>a</color>". A colour also ends at the next bracket.
    static std::string ConvertFormat(std::string_view text);
    static std::string Get(std::string_view key);
};

using CanvasLocalize = RichTextLocalization;

/// While enabled, passes language changes on to the views and `LocalizedText`s below one object.
class LanguageChangedListener : public Component {
public:
    void Describe(Fields& fields) override;

private:
    void OnEnable() override;
    void OnDisable() override;
    void OnLanguageSelected();

    Ref<SceneObject> _rootCanvas;
};

}  // namespace karvex::localization
