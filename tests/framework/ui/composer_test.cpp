#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "framework/ui/views/composer.h"

namespace karvex::ui {

namespace {

/// Writes "+name" when it starts and "-name" when it is disposed; one named "broken" refuses to be disposed.
class Recorder : public Composer {
public:
    Recorder(std::string name, std::vector<std::string>& log) : _name(std::move(name)), _log(log) {}

protected:
    void OnStartFeature() override { _log.push_back("+" + _name); }
    void OnDisposeFeature() override {
        _log.push_back("-" + _name);
        if (_name == "broken") throw std::runtime_error("cannot dispose");
    }

private:
    std::string _name;
    std::vector<std::string>& _log;
};

TEST(Composers, NestedOnesStartAfterAndAreDisposedBeforeTheirOwner) {
    std::vector<std::string> log;
    Recorder root("self", log);
    auto first = std::make_shared<Recorder>("A", log);
    first->AddNestedComposer(std::make_shared<Recorder>("A1", log));
    root.AddNestedComposer(first);
    root.AddNestedComposer(std::make_shared<Recorder>("B", log));

    root.StartFeature();
    EXPECT_EQ(log, (std::vector<std::string>{"+self", "+A", "+A1", "+B"}));
    log.clear();
    root.DisposeFeature();
    EXPECT_EQ(log, (std::vector<std::string>{"-A1", "-A", "-B", "-self"}));

    // Clearing disposes the nested ones only, and they are gone afterwards.
    log.clear();
    root.ClearNestedComposers();
    EXPECT_EQ(log, (std::vector<std::string>{"-A1", "-A", "-B"}));
    log.clear();
    root.DisposeFeature();
    EXPECT_EQ(log, (std::vector<std::string>{"-self"}));
}

TEST(Composers, ANestedOneThatFailsToGoKeepsTheListAsItWas) {
    std::vector<std::string> log;
    Recorder root("self", log);
    root.AddNestedComposer(std::make_shared<Recorder>("broken", log));
    root.AddNestedComposer(std::make_shared<Recorder>("B", log));

    EXPECT_THROW(root.ClearNestedComposers(), std::runtime_error);
    EXPECT_EQ(log, (std::vector<std::string>{"-broken"}));
    // The walk stopped at the failing one; both are still there to be started.
    log.clear();
    root.StartFeature();
    EXPECT_EQ(log, (std::vector<std::string>{"+self", "+broken", "+B"}));
}

}  // namespace

}  // namespace karvex::ui
