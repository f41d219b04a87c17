#include "base/format.h"

#include <fmt/core.h>

#include "base/errors.h"
#include "base/number_format.h"
#include "base/strings.h"
#include "base/text_scanner.h"

namespace karvex {

namespace {

struct ValueWriter {
    std::string operator()(const std::string& text) const { return text; }
    std::string operator()(FormatArgument::Integer value) const {
        return detail::FormatInteger(value, format, culture);
    }
    std::string operator()(FormatArgument::Enumerator value) const {
        return format == "D" || format == "d" ? std::to_string(value.value) : value.table->ToString(value.value);
    }
    std::string operator()(float value) const { return detail::FormatReal(value, format, culture); }
    std::string operator()(double value) const { return detail::FormatReal(value, format, culture); }
    std::string operator()(DateTime value) const { return value.ToString(format, culture); }
    std::string operator()(TimeSpan value) const { return value.ToString(format); }
    std::string operator()(Guid value) const { return value.ToString(format); }

    std::string_view format;
    const Culture& culture;
};

/// Fills the place that the scanner is at; a malformed one fails the scanner.
std::string FillPlace(TextScanner& scanner, std::span<const FormatArgument> arguments, const Culture& culture) {
    scanner.Expect("{");
    const std::size_t index = scanner.Number();
    scanner.SkipAll(' ');
    int width = 0;
    if (scanner.Skip(",")) {
        scanner.SkipAll(' ');
        width = scanner.Skip("-") ? -scanner.Number(1, 4) : scanner.Number(1, 4);
    }
    const std::string_view format = scanner.Skip(":") ? scanner.TakeUntil("}") : "";
    scanner.Expect("}");
    if (index >= arguments.size()) scanner.Fail();
    if (scanner.Failed()) return {};

    const std::string text = arguments[index].ToString(format, culture);
    return width < 0 ? PadRight(text, -width) : PadLeft(text, width);
}

}  // namespace

FormatArgument::FormatArgument() = default;
FormatArgument::FormatArgument(Integer value) : _value(value) {}
FormatArgument::FormatArgument(Enumerator value) : _value(value) {}
FormatArgument::FormatArgument(bool value) : FormatArgument(value ? "True" : "False") {}
FormatArgument::FormatArgument(char value) : _value(std::string(1, value)) {}
FormatArgument::FormatArgument(float value) : _value(value) {}
FormatArgument::FormatArgument(double value) : _value(value) {}
FormatArgument::FormatArgument(const char* text) : _value(std::string(text ? text : "")) {}
FormatArgument::FormatArgument(std::string_view text) : _value(std::string(text)) {}
FormatArgument::FormatArgument(const std::string& text) : _value(text) {}
FormatArgument::FormatArgument(DateTime value) : _value(value) {}
FormatArgument::FormatArgument(TimeSpan value) : _value(value) {}
FormatArgument::FormatArgument(Guid value) : _value(value) {}
FormatArgument::FormatArgument(const FormatArgument&) = default;
FormatArgument& FormatArgument::operator=(const FormatArgument&) = default;
FormatArgument::~FormatArgument() = default;

std::string FormatArgument::ToString(std::string_view format, const Culture& culture) const {
    return std::visit(ValueWriter{format, culture}, _value);
}

std::string ToText(const FormatArgument& value, std::string_view format, const Culture& culture) {
    return value.ToString(format, culture);
}

std::string FormatList(const Culture& culture, std::string_view format, std::span<const FormatArgument> arguments) {
    std::string text;
    for (TextScanner scanner(format); !scanner.AtEnd();) {
        text += scanner.TakeUntil("{}");
        if (scanner.Skip("{{")) {
            text += '{';
        } else if (scanner.Skip("}}")) {
            text += '}';
        } else if (!scanner.AtEnd()) {
            text += FillPlace(scanner, arguments, culture);
        }
        if (scanner.Failed()) {
            throw FormatError(fmt::format("\"{}\" is not a format for {} arguments.", format, arguments.size()));
        }
    }
    return text;
}

}  // namespace karvex
