#pragma once

namespace google::protobuf {
class Message;
}

namespace karvex::analytics {

/// Any message of the event catalogue. Only source files include the generated headers. A text field is set from a
/// text, never from nothing, so there is no missing text for a setter to refuse: callers without a value pass "".
using CatalogMessage = google::protobuf::Message;

}  // namespace karvex::analytics
