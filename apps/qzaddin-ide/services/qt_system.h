#pragma once
// The machine as the desktop sees it: Linux for the clock, user, files and
// profile files; the toolkit for the shell's Open and for letting pending
// events run.
#include "platform/posix_services.h"

namespace qtservices {

class QtSystem : public platform::PosixSystem {
public:
    using platform::PosixSystem::PosixSystem;
    // Opens a web or mail address with the desktop's program for it.
    bool ShellOpen(std::string_view address) override;
    // Lets pending events run, so that windows repaint during long work.
    void DoEvents() override;
};

class QtClipboard : public platform::Clipboard {
public:
    void Clear() override;
    void SetText(std::string_view text) override;
};

} // namespace qtservices
