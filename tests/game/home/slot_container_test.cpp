#include <gtest/gtest.h>

#include <cstddef>
#include <memory>
#include <new>
#include <string>
#include <vector>

#include "base/errors.h"
#include "base/tracked.h"
#include "game/home/slots/slot_container.h"

namespace karvex::home {
namespace {

class Box : public Tracked, public ISlotContainer {
public:
    explicit Box(std::string& log, char name) : _log(log), _name(name) {}

    void Present() override { _log += _name; }
    void Dismiss() override {
        _log += '-';
        _log += _name;
        _onDismiss(*this);
    }
    void Setup(std::vector<std::shared_ptr<ISlotController>>) override {}
    void NotifyDismiss(ISlotController&) override {}
    void Enable(bool) override {}
    Signal<ISlotContainer&>& OnDismiss() override { return _onDismiss; }
    const std::vector<std::shared_ptr<ISlotController>>& SlotControllers() const override { return _controllers; }

private:
    Signal<ISlotContainer&> _onDismiss;
    std::string& _log;
    char _name;
    std::vector<std::shared_ptr<ISlotController>> _controllers;
};

// A menu that opens again registers new containers with the same coordinator; one of them made where a destroyed one
// was is a container of its own, not a second registration of the dead one.
TEST(SlotContainerCoordinator, TakesAContainerMadeAtADeadOnesAddressForANewOne) {
    std::string log;
    alignas(Box) std::byte place[sizeof(Box)];
    SlotContainer coordinator;

    auto* first = new (place) Box(log, 'a');
    ISlotContainer* const firstOnly[] = {first};
    coordinator.Setup(firstOnly);
    EXPECT_THROW(coordinator.Setup(firstOnly), ArgumentError);
    first->~Box();
    EXPECT_TRUE(coordinator.IsDismissed(*first));

    auto* second = new (place) Box(log, 'b');
    ASSERT_EQ(static_cast<ISlotContainer*>(second), static_cast<ISlotContainer*>(first));
    ISlotContainer* const secondOnly[] = {second};
    coordinator.Setup(secondOnly);
    EXPECT_FALSE(coordinator.IsDismissed(*second));
    coordinator.Present();
    coordinator.Dismiss();
    EXPECT_EQ(log, "b-b");
    EXPECT_TRUE(coordinator.IsDismissed(*second));
    coordinator.Dismiss();
    EXPECT_EQ(log, "b-b");
    second->~Box();
}

// The coordinator passes over a container that has left by itself, and its own dismissal goes on in order while each
// container's leaving flips only that container's record.
TEST(SlotContainerCoordinator, PassesOverAContainerThatLeftAndKeepsTheOrderOfTheRest) {
    std::string log;
    Box a(log, 'a');
    Box b(log, 'b');
    Box c(log, 'c');
    SlotContainer coordinator;
    coordinator.Present();
    coordinator.Dismiss();
    EXPECT_EQ(log, "");

    ISlotContainer* const all[] = {&a, &b, &c};
    coordinator.Setup(all);
    b.OnDismiss()(b);
    coordinator.Present();
    EXPECT_EQ(log, "ac");
    coordinator.Dismiss();
    EXPECT_EQ(log, "ac-a-c");
    EXPECT_TRUE(coordinator.IsDismissed(a));
    EXPECT_TRUE(coordinator.IsDismissed(b));
    EXPECT_TRUE(coordinator.IsDismissed(c));
    coordinator.Present();
    EXPECT_EQ(log, "ac-a-c");
}

}  // namespace
}  // namespace karvex::home
