#pragma once

namespace google::protobuf {
class Message;
}

namespace karvex::analytics {

/// Any message of the event catalogue. Only source files include the generated headers.
using CatalogMessage = google::protobuf::Message;

}  // namespace karvex::analytics
