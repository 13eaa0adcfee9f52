#pragma once
#include <string>

#include "vbide/fwd.h"

namespace vbide {

class Windows {
public:
    virtual ~Windows() = default;
    virtual int32_t Count() const = 0;
    virtual Window& Item(int32_t index) = 0; // from 1
};

class Window {
public:
    virtual ~Window() = default;
    virtual int32_t Type() const = 0; // wt::
    virtual std::string Caption() const = 0;
    virtual bool Visible() const = 0;
    virtual void SetVisible(bool visible) = 0;
    // Code windows and designers close and leave Windows; tool windows are
    // hidden; the main window ignores it.
    virtual void Close() = 0;
};

} // namespace vbide
