#pragma once

#include <optional>
#include <vector>

#include "base/enum.h"
#include "engine/math/color.h"
#include "engine/scene/component.h"

namespace karvex {
class Material;
class Texture;
}  // namespace karvex

namespace karvex::world {
class Person;
}

namespace karvex::campaign {

/// Chooses, as the scene is created, the item and colour that the target wears, and dresses people in it.
class RandomAttachment : public Component {
public:
    /// An item that a generated mission's target may wear, and the colours it may take.
    struct TargetAttachment {
        KARVEX_ENUM(Location, Head, Body, LeftHand, RightHand);

        struct RandomColor {
            void Describe(Fields& fields);
            karvex::Color Color = karvex::Color::White;
        };

        void Describe(Fields& fields);

        Ref<SceneObject> AttachmentTemplate;
        Ref<SceneObject> WomanAttachment;
        Location AttachmentLocation = Location::Head;
        std::vector<RandomColor> Colors;
        /// Only on the chosen one.
        std::optional<RandomColor> SelectedColor;
    };

    void Describe(Fields& fields) override;

    /// Draws from the generated mission's source, which must exist already.
    void SelectTargetAttachment();
    virtual void ApplyAttachment(world::Person& person);

    const std::vector<TargetAttachment>& AllAttachments() const { return _targetAttachments; }
    /// Empty when there is nothing to choose from.
    const TargetAttachment* SelectedAttachment() const;

protected:
    void OnCreate() override { SelectTargetAttachment(); }
    /// Makes an instance of `item` in `color`, one material for all its parts, and attaches it at `location`.
    static void Dress(world::Person& person, const Ref<SceneObject>& item, Color color,
                      TargetAttachment::Location location);

    std::vector<TargetAttachment> _targetAttachments;
    /// The chosen entry, held by its position in `_targetAttachments`: the photo textures are matched to it by that
    /// position, and a position stays right where a pointer into the list would not once the list is read again.
    std::optional<int> _selectedAttachment;
};

/// Dresses everybody but the target in another item of the set, all in the chosen colour, and shows a picture of
/// the target's item as the photo.
class RandomAttachmentOnEveryoneButTarget : public RandomAttachment {
public:
    void Describe(Fields& fields) override;

    void ApplyAttachment(world::Person& person) override;
    void CreatePhoto();
    /// A fresh draw among the others.
    const TargetAttachment& NonSelectedAttachment() const;
    const Ref<Material>& PhotoMaterial() const { return _photoMaterial; }

private:
    void OnStart() override { CreatePhoto(); }

    std::vector<Ref<Texture>> _photoTextures;
    Ref<SceneObject> _output;
    Ref<Material> _photoMaterial;
};

}  // namespace karvex::campaign
