/*
 * Builds values from C strings and floating-point numbers; a null pointer leaves the value absent,
 * not empty.
 */
#include "framework/analytics/parameters.h"

#include "base/culture.h"
#include "base/format.h"

namespace karvex::analytics {

Value::Value(const char* text) {
    if (text) _text = text;
}

Value::Value(float number) : _text(ToText(number, {}, Culture::Current())) {}

Value::Value(double number) : _text(ToText(number, {}, Culture::Current())) {}

}  // namespace karvex::analytics
