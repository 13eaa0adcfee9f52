/*
 * Holds the screen's pointer shape across a scope: the constructor reads it, the setters change it
 * at will, and the destructor writes it back, also when the scope ends in an exception.
 */
#include "ui/mp.h"

#include "errors/vb_error.h"
#include "ui/controls/screen.h"
#include "util/error_log.h"

MP::MP() {
    vb::Frame frame("MP.Class_Initialize");
    frame.Step(1);
    m_saved = ui::Screen().MousePointer();
}

MP::~MP() {
    vb::UnwindChainKeeper keeper;
    // Read before the restore, which could itself replace or clear the current error.
    const bool pending = vb::Err().Number() != 0;
    if (pending) Error::ErrorSave();
    vb::ResumeNext([&] { ui::Screen().SetMousePointer(m_saved); });
    if (pending)
        Error::ErrorRestore();
    else
        vb::Err().Clear();
}

void MP::Pointer(int32_t shape) {
    vb::Frame frame("MP.Pointer");
    frame.Step(1);
    ui::Screen().SetMousePointer(shape);
}

void MP::Hourglass() {
    vb::Frame frame("MP.Hourglass");
    frame.Step(1);
    Pointer(ui::pointer::Hourglass);
}
