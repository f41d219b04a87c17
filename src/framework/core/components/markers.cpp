#include "framework/core/components/markers.h"

namespace karvex::core {

KARVEX_COMPONENT(WWWDisposer);
KARVEX_COMPONENT(CommentsComponent);
KARVEX_COMPONENT(PrintSaver);
KARVEX_COMPONENT(ComponentFilter);

void ComponentFilter::Describe(Fields& fields) {
    fields("_hideComponents", _hideComponents);
}

}  // namespace karvex::core
