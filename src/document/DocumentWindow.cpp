#include "document/DocumentWindow.h"

namespace document {

namespace {
DocumentWindow attached;
}

void attachWindow(const DocumentWindow& window)
{
    attached = window;
}

const DocumentWindow& window()
{
    return attached;
}

} // namespace document
