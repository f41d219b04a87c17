#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "base/ordered_map.h"
#include "framework/ui/html/css_box_properties.h"

namespace karvex::ui::html {

class HtmlContainerInt;
struct VideoSources;

/// An opening tag. Its name and its attributes' names are in lower case. It is a plain record: the markup pass makes a
/// tag only for a name it has read, so there is no empty name to refuse.
struct HtmlTag {
    std::string name;
    bool isSingle = false;
    OrderedMap<std::string, std::string> attributes;

    /// A tag without attributes has an empty map: there is no absent map to tell apart from it.
    bool HasAttributes() const { return !attributes.empty(); }
    bool HasAttribute(std::string_view attribute) const { return FindAttribute(attribute) != nullptr; }
    /// The attribute's value, or `defaultValue` when the tag has no such attribute.
    std::string_view TryGetAttribute(std::string_view attribute, std::string_view defaultValue = "") const {
        const std::string* value = FindAttribute(attribute);
        return value ? std::string_view(*value) : defaultValue;
    }
    /// The same, none when absent, for a caller that must tell an absent attribute from an empty one.
    const std::string* FindAttribute(std::string_view attribute) const;
    /// For diagnostics: "<p>".
    std::string ToString() const { return "<" + name + ">"; }
};

/// A word of a text box, decoded, or the wordless placeholder of an image or a frame. The two kinds are one value
/// type told apart by the text, which a placeholder lacks: words are held by value in their box's list, and that box is
/// their owner, so a word needs neither a kind of its own nor a link back to its box.
struct CssRect {
    std::optional<std::string> text;
    bool hasSpaceBefore = false;
    bool hasSpaceAfter = false;

    bool operator==(const CssRect&) const = default;
    /// For diagnostics: "one-two (7 chars)", with blanks as '-' and line feeds as "\n"; "Image" for a placeholder.
    std::string ToString() const;
};

/// An element, a run of text or the root of a page. It has styles and children but no geometry. A box owns its
/// children, and the caller the root, so ending the root ends the tree: there is no disposal of its own to call, and no
/// image handle to release (see `_source`).
class CssBox : public CssBoxProperties {
public:
    /// A root. It keeps the page's source, of which its text boxes are views.
    static std::unique_ptr<CssBox> CreateBlock(std::string source, CssCanvas canvas);

    /// A child of `parent`, made through CreateBox, which appends it: the parent owns its children, so a box cannot
    /// hand itself over from its own constructor.
    CssBox(CssBox& parent, std::optional<HtmlTag> tag);

    /// The box for an opening tag, appended to `parent`, of the kind that its name calls for: an image, a frame (which
    /// asks `videos` for its video), a rule or a plain box. It takes no style here.
    static CssBox& CreateBox(HtmlTag tag, CssBox& parent, const VideoSources& videos);
    /// Appends a child of this kind.
    template <class Box = CssBox, class... Arguments>
    Box& CreateBox(Arguments&&... arguments) {
        // Most elements have a few children; room for them at once saves growing the list one by one.
        if (_boxes.empty()) _boxes.reserve(4);
        return static_cast<Box&>(
            *_boxes.emplace_back(std::make_unique<Box>(*this, std::forward<Arguments>(arguments)...)));
    }
    /// Appends a box for a run of text, which takes this box's inherited style at once. It always stands last: the
    /// markup pass makes text in the order of the page, so no text box is ever placed before a sibling.
    CssBox& CreateTextBox(std::string_view text);
    /// Moves this box in front of a sibling.
    void SetBeforeBox(const CssBox& before);

    CssBox* ParentBox() const { return _parentBox; }
    std::vector<std::unique_ptr<CssBox>>& Boxes() { return _boxes; }
    const std::vector<std::unique_ptr<CssBox>>& Boxes() const { return _boxes; }
    /// Not named as its type, `HtmlTag`, which the member would hide inside the box.
    const std::optional<HtmlTag>& Tag() const { return _htmltag; }
    bool HasTag(std::string_view name) const { return _htmltag && _htmltag->name == name; }
    /// For a text box, its text as written.
    std::optional<std::string_view> Text() const { return _text; }
    /// A new text, whose words are still to be split.
    void SetText(std::optional<std::string_view> text) {
        _text = text;
        _boxWords.clear();
    }
    const std::vector<CssRect>& Words() const { return _boxWords; }
    /// For a root, the page.
    std::string_view Source() const { return _source; }

    /// This box's container, or its nearest ancestor's, which the box then remembers. A tree needs none.
    HtmlContainerInt* HtmlContainer() const;
    void SetHtmlContainer(HtmlContainerInt* container) { _htmlContainer = container; }

    bool IsBrElement() const { return HasTag("br"); }
    bool IsInline() const;
    bool IsBlock() const { return Display() == "block"; }
    virtual bool Disabled() const { return _htmltag && _htmltag->HasAttribute("disabled"); }
    virtual std::string_view HrefLink() const { return GetAttribute("href"); }
    virtual std::string_view Src() const { return GetAttribute("src"); }
    std::string_view GetAttribute(std::string_view attribute, std::string_view defaultValue = "") const;

    /// Takes the inherited style of `box`, or of the parent when `box` is none.
    void InheritStyle(const CssBox* box, bool everything) {
        CssBoxProperties::InheritStyle(box ? box : _parentBox, everything);
    }

    /// Splits the text into words, as "white-space" and "word-break" say.
    void ParseToWords();

    std::string ToString() const;

protected:
    /// The wordless placeholder of an image or a frame, as the box's first word. It is held in the word list like any
    /// other word, so the box keeps no second member for it.
    void AddImageWord() { _boxWords.emplace_back(); }

private:
    CssBox(std::string source, CssCanvas canvas);

    RPoint GetActualLocation(std::string_view x, std::string_view y) override;
    /// A new font each time; nothing is kept.
    RFontImpl GetCachedFont(std::string_view fontFamily, double fsize, RFontStyle st) const override {
        return {std::string(fontFamily), static_cast<float>(fsize), st};
    }
    CssBoxProperties* GetParent() const override { return _parentBox; }

    CssBox* _parentBox = nullptr;
    /// Remembered once found, which leaves the box's own constness alone.
    mutable HtmlContainerInt* _htmlContainer = nullptr;
    // No image-load handler: no box loads its image here (an "img" box keeps its source for the popup tool), so there
    // is nothing to load into or release on disposal.
    std::string _source;
    std::optional<HtmlTag> _htmltag;
    std::vector<CssRect> _boxWords;
    std::vector<std::unique_ptr<CssBox>> _boxes;
    /// A view into the page's source, which the tree keeps: the language's string view is the read-only view of part
    /// of a text, bounds and all, so the box needs no substring type of its own.
    std::optional<std::string_view> _text;
};

/// An "img" element.
class CssBoxImage : public CssBox {
public:
    CssBoxImage(CssBox& parent, HtmlTag tag) : CssBox(parent, std::move(tag)) { AddImageWord(); }
};

/// An "hr" element.
class CssBoxHr : public CssBox {
public:
    CssBoxHr(CssBox& parent, HtmlTag tag) : CssBox(parent, std::move(tag)) { Set(CssProperty::Display, "block"); }
};

}  // namespace karvex::ui::html
