#pragma once
// What every object of the IDE reaches: the root and the editor's options.
#include "vbide/fwd.h"

namespace ide {

class WindowList;
class CodePaneImpl;

class IdeContext {
public:
    virtual ~IdeContext() = default;
    virtual vbide::VBE& Root() = 0;
    // The editor's tab width: tabs outside strings become spaces to its stops.
    virtual int TabWidth() const = 0;
    // The code window that shows a pane, opened when it is not.
    virtual vbide::Window& CodeWindowOf(CodePaneImpl& pane) = 0;
};

} // namespace ide
