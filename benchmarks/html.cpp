/*
 * Times the parsing of HTML into a styled tree, for pages heavy in markup and for text made of
 * entities. Both benchmarks build their page first and pass it to ParseRepeatedly.
 */
#include <benchmark/benchmark.h>
#include <fmt/core.h>

#include "framework/ui/html/dom_parser.h"

namespace karvex::ui::html {
namespace {

void ParseRepeatedly(benchmark::State& state, const std::string& page) {
    constexpr CssCanvas canvas{1280, 720};
    for (auto _ : state) {
        // The default style sheet is parsed anew in each pass, so its fixed cost is part of every
        // result.
        const CssData defaults = CssData::Parse(nullptr, DefaultStyleSheet(), canvas, false);
        benchmark::DoNotOptimize(DomParser(CssParser(nullptr, canvas)).GenerateCssTree(page, defaults, "landscape"));
    }
}

/// A page of so many kilobytes, with 200 rules.
void Page(benchmark::State& state) {
    std::string page = "<style>";
    for (int rule = 0; rule < 100; ++rule) {
        page += fmt::format(".c{0} {{ margin: {0}px 2%; color: #abc }} .c{0} b {{ font: bold 1.2em sans }}\n", rule);
    }
    page += "</style><body>";
    // Grows by size, not by row count, and may overshoot by part of a row.
    for (int row = 0; std::ssize(page) < state.range(0) * 1000; ++row) {
        page += fmt::format("<div class='c{}'><p style='top:3%'>An offer <b>for you</b> &amp; yours</p></div>\n",
                            row % 100);
    }
    ParseRepeatedly(state, page);
}
BENCHMARK(Page)->Arg(50)->Arg(425);  // 8 KB are rules, so the second has ten times the markup

void Entities(benchmark::State& state) {
    std::string page = "<p>";
    // Each append adds three entities, so 30'000 takes 10'000 appends.
    for (int count = 0; count < state.range(0); count += 3) page += "&eacute;&#x41;&amp;";
    ParseRepeatedly(state, page + "</p>");
}
BENCHMARK(Entities)->Arg(30'000)->Arg(300'000);

}  // namespace
}  // namespace karvex::ui::html
