/*
 * Answers questions about the running game and measures it. Lookups by name go through
 * ObjectsNamed and lookups by text through VisibleWidgets, both asked afresh on each call. The
 * waiting methods hand a condition to RunUntil, which steps the game between checks, while Show
 * and Stats run frames themselves. Failures are thrown as DriveError with what was sought.
 */
#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <ctime>
#include <filesystem>

#include <fmt/core.h>

#include "base/strings.h"
#include "drive/driver.h"
#include "drive/object_names.h"
#include "drive/watchdog.h"
#include "engine/content/resources.h"
#include "engine/device/device.h"
#include "engine/render/graphics.h"
#include "engine/scene/scene_object.h"
#include "engine/widgets/canvas.h"
#include "engine/widgets/widget_queries.h"

namespace karvex::drive {

// When several objects share the name, the first that ObjectsNamed lists wins.
Ref<SceneObject> Driver::Find(std::string_view name) const {
    const std::vector<Ref<SceneObject>> objects = ObjectsNamed(name);
    return objects.empty() ? nullptr : objects.front();
}

Ref<SceneObject> Driver::Require(std::string_view name) const {
    const Ref<SceneObject> object = Find(name);
    if (!object) throw DriveError(fmt::format("no active object is named \"{}\"", name));
    return object;
}

bool Driver::ShowsText(std::string_view text) const {
    // Any case will do, since the theme sets some labels in capitals.
    return std::ranges::any_of(VisibleWidgets(),
                               [&](const auto& widget) { return ContainsIgnoreCase(widget.text, text); });
}

void Driver::ExpectText(std::string_view text) const {
    if (ShowsText(text)) return;
    std::string shown;
    for (const VisibleWidget& widget : VisibleWidgets()) {
        if (!widget.text.empty()) shown += fmt::format(" \"{}\"", widget.text);
    }
    throw DriveError(fmt::format("no visible label contains \"{}\"; the labels are:{}", text, shown));
}

// Several objects can bear the name, so each visible widget with text is compared with all of
// them; the first match in the order of the widgets is the answer, and a namesake without text is
// passed over.
std::string Driver::TextOf(std::string_view name) const {
    const std::vector<Ref<SceneObject>> named = ObjectsNamed(name);
    for (const VisibleWidget& widget : VisibleWidgets()) {
        if (widget.text.empty()) continue;
        if (std::ranges::any_of(named, [&](const Ref<SceneObject>& object) { return object == widget.object; })) {
            return widget.text;
        }
    }
    throw DriveError(fmt::format("no visible label is named \"{}\"", name));
}

void Driver::WaitForText(std::string_view text, double seconds) {
    if (RunUntil([&] { return ShowsText(text); }, seconds)) return;
    try {
        // No frame has run since the last failed check, so this throws too, and its list of labels
        // goes into the message along with the time waited.
        ExpectText(text);
    } catch (const DriveError& error) {
        throw DriveError(fmt::format("{} after {} s", error.what(), seconds));
    }
}

std::string Driver::Tree() const {
    std::string tree;
    for (const VisibleWidget& widget : VisibleWidgets()) {
        const Rect& area = widget.screenRect;
        // An empty string padded to twice the nesting makes the indent: a widget at nesting 3
        // starts after six spaces.
        tree += fmt::format("{:{}}{} ({:.0f}, {:.0f}, {:.0f}x{:.0f})", "", widget.nesting * 2, widget.object->Name(),
                            area.x, area.y, area.width, area.height);
        if (widget.isControl) tree += widget.isInteractable ? " [control]" : " [disabled]";
        // A line break inside a label is written as a backslash and n, which keeps each widget on
        // one line.
        if (!widget.text.empty()) tree += fmt::format(" \"{}\"", ReplaceAll(widget.text, "\n", "\\n"));
        tree += '\n';
    }
    return tree;
}

Ref<SceneObject> Driver::Show(std::string_view templateName) {
    const Ref<SceneObject> original = Resources::Load<SceneObject>(templateName);
    if (!original) throw DriveError(fmt::format("there is no template \"{}\"", templateName));

    // With the highest panel at depth 7 the new canvas gets 8; with no panel it gets 1.
    const int depth = Panel::HighestDepth().value_or(0) + 1;
    const Ref<SceneObject> view = Instantiate(original, Canvas::Create("Shown", depth).GetTransform());
    view->SetName(original->Name());
    // A panel that brings its own depth is raised to the canvas's if lower and left alone if
    // higher: with 8 here, 3 becomes 8 and 12 stays.
    if (const Ref<Panel> panel = view->GetComponent<Panel>()) panel->SetDepth(std::max(panel->Depth(), depth));
    view->SetActive(true);
    Seconds(0.5);  // for the animation that it opens with
    return view;
}

void Driver::Screenshot(const std::filesystem::path& file) {
    const char* folder = std::getenv("KARVEX_SHOTS");
    if (folder && *folder) {
        std::filesystem::create_directories(folder);
        // Only the last part of the path counts, so "menus/shop.png" is saved as "shop.png"
        // directly in the folder.
        Graphics::SaveScreenshot(std::filesystem::path(folder) / file.filename());
    } else {
        // The frame is drawn even when no picture is kept, so that the check below still covers
        // drawing.
        Graphics::OpenOffscreen();
        Graphics::DrawFrame();
    }
    _watchdog->CheckExceptions();
}

FrameStats Driver::Stats(int frames) {
    // Step answers 0 without running a frame while the game is paused or has quit, which would
    // pass for a very fast game in the averages.
    RequireRunning();
    if (frames <= 0) throw DriveError("it takes at least one frame");
    const auto processorMilliseconds = [] {
        timespec spent{};
        clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &spent);
        return static_cast<double>(spent.tv_sec) * 1e3 + static_cast<double>(spent.tv_nsec) / 1e6;
    };
    double drawProcessor = 0;
    // Returns the wall time and leaves the processor time in drawProcessor, which therefore has to
    // be read after the call. Four threads busy for 5 ms each within 8 ms give 8 and about 20.
    const auto draw = [&] {
        const double processorStart = processorMilliseconds();
        const auto start = std::chrono::steady_clock::now();
        Graphics::DrawFrame();
        Graphics::Finish();
        drawProcessor = processorMilliseconds() - processorStart;
        return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
    };
    Graphics::OpenOffscreen();
    draw();  // the first picture also compiles shaders and uploads meshes

    FrameStats stats;
    for (int frame = 0; frame < frames; ++frame) {
        stats.logicMilliseconds += Step() / frames;
        stats.drawMilliseconds += draw() / frames;
        stats.drawProcessorMilliseconds += drawProcessor / frames;
    }
    // From here on the figures are read once, after the last frame, and are not averages.
    stats.drawCalls = Graphics::Stats().drawCalls;
    stats.objects = static_cast<int>(SceneObject::All(true).size());
    stats.residentMegabytes = Device::ResidentMegabytes();
    if (_options.standingTargets) stats.standingTargets = _options.standingTargets();
    return stats;
}

void Driver::WaitForTargets(int count, double seconds) {
    RequireRunning();
    if (!_options.standingTargets) throw DriveError("this driver cannot count the level's targets");
    // The condition is checked before the first step, so no frame runs if enough targets stand
    // already; 5 standing satisfy a count of 3.
    if (RunUntil([&] { return _options.standingTargets() >= count; }, seconds)) return;
    throw DriveError(fmt::format("{} targets stand after {} s, not {}", _options.standingTargets(), seconds, count));
}

}  // namespace karvex::drive
