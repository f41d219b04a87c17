/*
 * Copies components with Instantiate and sets their fields by name, checking that values are
 * duplicated, that references into the copied hierarchy move to the copy, and that others stay as
 * they were. Both ways rest on Describe, through which a component lists its fields and methods. A
 * layout made from that list is shared by the objects of a type, unless a field lies outside the
 * object, when none is kept and each object is described anew. The component types here differ in
 * what their Describe does, so as to reach each of these cases.
 */
#include <gmock/gmock.h>

#include "base/errors.h"
#include "base/field_layout.h"
#include "support/engine/engine_test.h"

namespace karvex {
namespace {

using ::testing::ElementsAre;

struct Reading {
    void Describe(Fields& fields) {
        fields("label", label);
        fields("steps", steps);
    }

    std::string label;
    std::vector<int> steps;
};

class Gauge : public Component {
public:
    void Describe(Fields& fields) override {
        fields("scale", scale);
        fields.Method("Reset", &Gauge::Reset);
    }
    void Reset() { resets += "gauge "; }

    float scale = 1;
    std::string resets;
};

/// Fields of its own after its base's, records inside, references within the copied hierarchy and outside it.
class Dial : public Gauge {
public:
    void Describe(Fields& fields) override {
        // The base lists its fields and its own "Reset" first; the "Reset" added below then
        // replaces that one, so a message runs Dial's method alone and leaves just "dial ".
        Gauge::Describe(fields);
        fields("readings", readings);
        fields("needle", needle);
        fields("partner", partner);
        fields.Method("Reset", &Dial::Reset);
    }
    void Reset() { resets += "dial "; }

    // Each element is described by its own Describe, so a copy has to go through the vector and
    // into the strings and vectors of its records.
    std::vector<Reading> readings;
    Ref<Transform> needle;
    Ref<Dial> partner;
};
KARVEX_COMPONENT(Dial);

using Cloning = EngineTest;

TEST_F(Cloning, CopiesTheFieldsOfBaseAndRecordsAndRemapsOnlyTheReferencesInside) {
    SceneObject& original = Spawn(R"({"Dial": {"scale": 2, "readings": [{"label": "a", "steps": [1, 2]}],
        "needle": "Needle"}, "children": {"Needle": {}}})");
    // The name is set before copying because the copy's name is built from it, as the path
    // "Meter(Clone)/Needle" below shows.
    original.SetName("Meter");
    Dial& outsider = Add<Dial>("Outsider");
    // Points outside the hierarchy that is copied, so every copy must still refer to this same
    // object.
    original.GetComponent<Dial>()->partner = &outsider;

    // The first copy makes the type's layout, and the others use it.
    for (int round = 0; round < 3; ++round) {
        SCOPED_TRACE(round);
        const Ref<Dial> copy = Instantiate(original.GetComponent<Dial>());
        EXPECT_EQ(copy->scale, 2);
        ASSERT_EQ(copy->readings.size(), 1U);
        EXPECT_EQ(copy->readings[0].label, "a");
        EXPECT_THAT(copy->readings[0].steps, ElementsAre(1, 2));
        EXPECT_EQ(copy->needle->Path(), "Meter(Clone)/Needle");
        EXPECT_EQ(copy->partner, &outsider);
        // Changes the copy's vector to show that it shares no storage with the original, which
        // must keep its two steps in each round.
        copy->readings[0].steps.push_back(3);
        EXPECT_THAT(original.GetComponent<Dial>()->readings[0].steps, ElementsAre(1, 2));
    }
    // The outsider was never copied itself; it finds the layout through its type, which the copies
    // of the other Dial have made.
    ASSERT_NE(FieldLayout::OfObject<Component>(outsider), nullptr);

    outsider.GetSceneObject().SendMessage("Reset");
    EXPECT_EQ(outsider.resets, "dial ") << "a derived class's method of the same name wins";
}

/// Keeps its field behind a pointer, as a component may keep the parts that it shares with others.
class Ledger : public Component {
public:
    struct Parts {
        int balance = 0;
    };

    // The address handed over lies in a separate heap block, at no fixed distance from the
    // component, so it cannot be kept as an offset for the type.
    void Describe(Fields& fields) override { fields("balance", parts->balance); }

    std::unique_ptr<Parts> parts = std::make_unique<Parts>();
};
KARVEX_COMPONENT(Ledger);

TEST_F(Cloning, AComponentWhoseFieldLiesOutsideItIsDescribedAtEachCopy) {
    SceneObject& original = Spawn(R"({"Ledger": {"balance": 5}})");
    for (int round = 0; round < 2; ++round) {
        const Ref<Ledger> copy = Instantiate(original.GetComponent<Ledger>());
        EXPECT_EQ(copy->parts->balance, 5);
        // Were the parts shared with the original, the second round would read 6 where it expects
        // 5.
        copy->parts->balance = 6;
    }
    EXPECT_EQ(original.GetComponent<Ledger>()->parts->balance, 5);
    EXPECT_EQ(FieldLayout::OfObject<Component>(*original.GetComponent<Ledger>()), nullptr);
}

/// Lists a method only while it is armed.
class Trap : public Component {
public:
    void Describe(Fields& fields) override {
        fields("armed", armed);
        // What is listed depends on the object's state, so an armed object does not match a layout
        // made from an idle one.
        if (armed) fields.Method("Spring", &Trap::Spring);
    }
    void Spring() { ++springs; }

    bool armed = false;
    int springs = 0;
};
KARVEX_COMPONENT(Trap);

TEST_F(Cloning, AComponentThatDescribesOtherFieldsThanTheFirstOfItsTypeIsCaughtInDevBuilds) {
#ifdef NDEBUG
    GTEST_SKIP() << "only builds without NDEBUG check each object against its type's layout";
#endif
    Trap& idle = Add<Trap>("Idle");
    // Asking the idle object first makes the type's layout from a description without "Spring".
    EXPECT_FALSE(idle.HasMethod("Spring"));
    Trap& armed = Add<Trap>("Armed");
    armed.armed = true;
    // The mismatch is found before the method is called, which is why the count of springs stays
    // 0.
    EXPECT_THROW(armed.CallMethod("Spring"), InvalidOperationError);
    EXPECT_EQ(armed.springs, 0);
}

/// A base before the component's, so that its field lies before the component within the object.
struct Calibration {
    double offset = 0;
};

class Meter : public Calibration, public Dial {
public:
    void Describe(Fields& fields) override {
        Dial::Describe(fields);
        // This field comes from a base unrelated to Component, while the others come through Dial,
        // so its place must be worked out within the whole object.
        fields("offset", offset);
    }
};
KARVEX_COMPONENT(Meter);

using FieldsByName = EngineTest;

TEST_F(FieldsByName, SetsTheFieldOfEachComponentOfTheTypeInItsOwnPlace) {
    Meter& first = Add<Meter>("First");
    Meter& second = Add<Meter>("Second");
    for (Meter* meter : {&first, &second}) {
        // The two objects get different values, 1.5 and -2, with scales of 3 and -4, so a write
        // that landed in the wrong object would show. All four are exact in a float, which lets
        // the checks compare with equality.
        const double offset = meter == &first ? 1.5 : -2;
        EXPECT_TRUE(meter->SetField("offset", JsonValue(offset)));
        EXPECT_TRUE(meter->SetField("scale", JsonValue(offset * 2)));
        EXPECT_TRUE(meter->SetField("readings", JsonValue::Parse(R"([{"label": "b", "steps": [4]}])")));
        EXPECT_EQ(meter->offset, offset);
        EXPECT_EQ(meter->scale, static_cast<float>(offset * 2));
    }
    ASSERT_NE(FieldLayout::OfObject<Component>(first), nullptr);
    EXPECT_EQ(first.offset, 1.5);
    ASSERT_EQ(second.readings.size(), 1U);
    EXPECT_THAT(second.readings[0].steps, ElementsAre(4));

    EXPECT_FALSE(first.SetField("missing", JsonValue(1)));
    // A refused value must leave the field alone: it still holds 1.5 afterwards.
    EXPECT_FALSE(first.SetField("offset", JsonValue("far"))) << "a value of the wrong kind";
    EXPECT_EQ(first.offset, 1.5);
}

TEST_F(FieldsByName, SetsAFieldThatLiesOutsideTheComponent) {
    Ledger& ledger = Add<Ledger>();
    // No layout exists for this type, so the field is found by describing the object itself.
    EXPECT_TRUE(ledger.SetField("balance", JsonValue(8)));
    EXPECT_EQ(ledger.parts->balance, 8);
    EXPECT_FALSE(ledger.SetField("missing", JsonValue(8)));
}

}  // namespace
}  // namespace karvex
