#pragma once

#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "base/ordered_map.h"
#include "framework/ui/html/css_box_properties.h"
#include "framework/ui/html/image_load_handler.h"
#include "framework/ui/html/sub_string.h"

namespace karvex::ui::html {

class CssBox;
class HtmlContainerInt;
struct VideoSources;

/// An opening tag. Its name and its attributes' names are in lower case, and its attribute lookups lower the name
/// they are given.
class HtmlTag {
public:
    using AttributeMap = OrderedMap<std::string, std::string>;

    /// Throws an ArgumentError naming "name" for an empty name. A tag without attributes has no map.
    HtmlTag(std::string name, bool isSingle, std::optional<AttributeMap> attributes = std::nullopt);

    const std::string& Name() const { return _name; }
    /// The tag takes no closing tag.
    bool IsSingle() const { return _isSingle; }
    const std::optional<AttributeMap>& Attributes() const { return _attributes; }
    bool HasAttributes() const { return _attributes && !_attributes->empty(); }
    bool HasAttribute(std::string_view attribute) const;
    /// The attribute's value, or `defaultValue` when the tag has no such attribute.
    std::string_view TryGetAttribute(std::string_view attribute, std::string_view defaultValue = "") const;
    /// For diagnostics: "<p>".
    std::string ToString() const { return "<" + _name + ">"; }

private:
    std::string _name;
    bool _isSingle = false;
    std::optional<AttributeMap> _attributes;
};

/// A word of a box: a run of its text, or the placeholder of an image or a frame.
class CssRect {
public:
    explicit CssRect(CssBox& owner) : _ownerBox(&owner) {}
    virtual ~CssRect() = default;
    CssRect(const CssRect&) = delete;
    CssRect& operator=(const CssRect&) = delete;

    /// The box the word belongs to, which owns it.
    CssBox& OwnerBox() const { return *_ownerBox; }
    /// The word's text; none for a placeholder.
    virtual std::optional<std::string_view> Text() const { return std::nullopt; }
    /// For diagnostics. A word of no kind has nothing to show.
    virtual std::string ToString() const = 0;

private:
    CssBox* _ownerBox;
};

/// A run of a text box's text, decoded.
class CssRectWord final : public CssRect {
public:
    CssRectWord(CssBox& owner, std::string text, bool hasSpaceBefore, bool hasSpaceAfter)
        : CssRect(owner), _text(std::move(text)), _hasSpaceBefore(hasSpaceBefore), _hasSpaceAfter(hasSpaceAfter) {}

    std::optional<std::string_view> Text() const override { return _text; }
    bool HasSpaceBefore() const { return _hasSpaceBefore; }
    bool HasSpaceAfter() const { return _hasSpaceAfter; }
    /// "one-two (7 chars)", with blanks as '-' and line feeds as "\n".
    std::string ToString() const override;

private:
    std::string _text;
    bool _hasSpaceBefore = false;
    bool _hasSpaceAfter = false;
};

/// The wordless placeholder of an image or a frame.
class CssRectImage final : public CssRect {
public:
    explicit CssRectImage(CssBox& owner) : CssRect(owner) {}

    std::string ToString() const override { return "Image"; }
};

/// An element, a run of text or the root of a page. It has styles and children but no geometry. A box owns its
/// children, its words and its tag, and the caller the root.
class CssBox : public CssBoxProperties {
public:
    /// A root, with no parent and no tag, whose display is "block". It keeps the page's source, of which its text
    /// boxes are views.
    static std::unique_ptr<CssBox> CreateBlock(std::string source, CssCanvas canvas);

    /// A child of `parent`, which the factories below append: children are held shared (a video frame outlives its
    /// tree while its request is out), and an object cannot hand out a shared hold on itself from its own
    /// constructor, so appending is done by the factory that made it.
    CssBox(CssBox& parent, std::optional<HtmlTag> tag);
    /// Lets go of the children, which a frame still fetching its video outlives.
    ~CssBox() override;

    /// The box for an opening tag, appended to `parent`, of the kind that its name calls for: an image, a frame, a
    /// rule or a plain box. It takes no style here. The tag is taken by value, so there is no absent one to refuse;
    /// `videos` are the frames' video sites, which are settings that the main thread reads and the parse, on the
    /// loading thread, cannot.
    static CssBox& CreateBox(HtmlTag tag, CssBox& parent, const VideoSources& videos);
    /// The box for a run of text (with no tag), appended to `parent`, which takes the parent's inherited style at
    /// once, and moved in front of `before` when one is given. Throws an ArgumentError naming "parent" without one.
    static CssBox& CreateBox(CssBox* parent, std::optional<HtmlTag> tag = std::nullopt, const CssBox* before = nullptr);
    /// Moves this box in front of a sibling.
    void SetBeforeBox(const CssBox& before);

    CssBox* ParentBox() const { return _parentBox; }
    std::vector<std::shared_ptr<CssBox>>& Boxes() { return _boxes; }
    const std::vector<std::shared_ptr<CssBox>>& Boxes() const { return _boxes; }
    /// Not named as its type, `HtmlTag`, which the member would hide inside the box.
    const std::optional<HtmlTag>& Tag() const { return _htmltag; }
    bool HasTag(std::string_view name) const { return _htmltag && _htmltag->Name() == name; }
    /// The words, the first of an image's or a frame's being its placeholder.
    const std::vector<std::unique_ptr<CssRect>>& Words() const { return _boxWords; }
    CssBoxProperties* GetParent() const override { return _parentBox; }
    /// For a text box, its text as written.
    std::optional<std::string_view> Text() const {
        return _text ? std::optional<std::string_view>(_text->View()) : std::nullopt;
    }
    /// A new text, a part of the page, whose words are still to be split.
    void SetText(std::optional<SubString> text) {
        _text = text;
        _boxWords.clear();
    }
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

    /// Releases the image-load handle, then disposes the children.
    virtual void Dispose();

    /// Held by whoever reads or styles the tree, and by a video frame while it writes what its site answered, which
    /// comes on another thread. It outlives the tree, as a frame may.
    std::unique_lock<std::recursive_mutex> LockTree() const { return std::unique_lock(*TreeLock()); }
    const std::shared_ptr<std::recursive_mutex>& TreeLock() const;

    std::string ToString() const;

protected:
    /// Appends a child of this kind.
    template <class Box = CssBox, class... Arguments>
    static Box& Append(CssBox& parent, Arguments&&... arguments) {
        // Most elements have a few children; room for them at once saves growing the list one by one.
        if (parent._boxes.empty()) parent._boxes.reserve(4);
        auto box = std::make_shared<Box>(parent, std::forward<Arguments>(arguments)...);
        Box& made = *box;
        parent._boxes.push_back(std::move(box));
        return made;
    }

    /// The placeholder of an image or a frame, added as the box's first word.
    CssRectImage& AddImageWord();

private:
    CssBox(std::string source, CssCanvas canvas);

    RPoint GetActualLocation(std::string_view x, std::string_view y) override;
    /// A new font each time; nothing is kept.
    RFontImpl GetCachedFont(std::string_view fontFamily, double fsize, RFontStyle st) const override {
        return {std::string(fontFamily), static_cast<float>(fsize), st};
    }

    CssBox* _parentBox = nullptr;
    /// Remembered once found, which leaves the box's own constness alone.
    mutable HtmlContainerInt* _htmlContainer = nullptr;
    std::optional<HtmlTag> _htmltag;
    std::vector<std::unique_ptr<CssRect>> _boxWords;
    std::vector<std::shared_ptr<CssBox>> _boxes;
    /// A view into the page's source: the language's string view is the read-only view of part of a text, bounds
    /// and all, so the box needs no substring type of its own.
    std::optional<SubString> _text;
    std::unique_ptr<ImageLoadHandler> _imageLoadHandler;
    /// The root's only. A string view does not keep its text alive, as a substring would, so the root keeps the page
    /// that its text boxes view; and the lock that its readers and its frames share.
    std::string _source;
    std::shared_ptr<std::recursive_mutex> _treeLock;
};

/// An "img" element.
class CssBoxImage : public CssBox {
public:
    CssBoxImage(CssBox& parent, HtmlTag tag) : CssBox(parent, std::move(tag)), _imageWord(&AddImageWord()) {}

    /// Releases its own image-load handle, then disposes as a box.
    void Dispose() override;

private:
    /// The box's own, held as the first of its words.
    CssRectImage* _imageWord;
    std::unique_ptr<ImageLoadHandler> _imageLoadHandler;
};

/// An "hr" element.
class CssBoxHr : public CssBox {
public:
    CssBoxHr(CssBox& parent, HtmlTag tag) : CssBox(parent, std::move(tag)) { Set(CssProperty::Display, "block"); }
};

}  // namespace karvex::ui::html
