#pragma once

#include "framework/core/save/save_value.h"

namespace karvex::core {

class SaveDocument;

/// A feature that keeps its state in a section of the save document.
class ISaveable {
public:
    virtual ~ISaveable() = default;

    virtual SaveValue Save(const SaveDocument& document) = 0;
    /// Not called when the document has no section for the feature.
    virtual void Load(const SaveValue& value, const SaveDocument& document) = 0;
};

/// A record that is saved inside another's section.
class ISimpleSavable {
public:
    virtual ~ISimpleSavable() = default;

    virtual SaveValue Save() const = 0;
};

/// A record that is loaded from inside another's section.
class ISimpleLoadable {
public:
    virtual ~ISimpleLoadable() = default;

    virtual void Load(const SaveValue& value) = 0;
};

}  // namespace karvex::core
