// The console on Windows.
#include "terminal.h"

#include "platform/win32_api.h"
#include <fcntl.h>
#include <io.h>

#include <cstdio>
#include <cstdlib>

namespace cli {
namespace {

bool IsConsole(DWORD which, DWORD* mode = nullptr) {
    DWORD ignored = 0;
    return ::GetConsoleMode(::GetStdHandle(which), mode ? mode : &ignored) != 0;
}

// Colour goes to a console only through VT sequences, which it must take.
bool TakesVtSequences(DWORD which) {
    DWORD mode = 0;
    if (!IsConsole(which, &mode)) return false;
    if (mode & ENABLE_VIRTUAL_TERMINAL_PROCESSING) return true;
    return ::SetConsoleMode(::GetStdHandle(which), mode | ENABLE_VIRTUAL_TERMINAL_PROCESSING) != 0;
}

UINT g_outputCodePage = 0;

void RestoreCodePage() {
    if (g_outputCodePage) ::SetConsoleOutputCP(g_outputCodePage);
}

} // namespace

size_t TerminalColumns() {
    CONSOLE_SCREEN_BUFFER_INFO info{};
    if (::GetConsoleScreenBufferInfo(::GetStdHandle(STD_OUTPUT_HANDLE), &info)) {
        const int columns = info.srWindow.Right - info.srWindow.Left + 1;
        if (columns > 0) return static_cast<size_t>(columns);
    }
    const size_t columns = ColumnsFromEnvironment();
    return columns ? columns : 80;
}

Terminal Terminal::Detect(ColorMode mode) {
    const auto [dumb, colorWanted] = TerminalWishes::FromEnvironment();
    Terminal t;
    t.stdinTty = IsConsole(STD_INPUT_HANDLE);
    t.stderrTty = IsConsole(STD_ERROR_HANDLE);
    t.stderrEscapes = t.stderrTty && !dumb && TakesVtSequences(STD_ERROR_HANDLE);
    t.stdoutColor = mode == ColorMode::Always ||
                    (mode == ColorMode::Auto && colorWanted && TakesVtSequences(STD_OUTPUT_HANDLE));
    t.stderrColor = mode == ColorMode::Always || (mode == ColorMode::Auto && colorWanted && t.stderrEscapes);
    return t;
}

void PrepareConsole() {
    // A module read from stdin keeps its CR LF and any byte 0x1A (a text-mode
    // read would end there); a console's answer is looked at by its first letter.
    _setmode(_fileno(stdin), _O_BINARY);
    _setmode(_fileno(stdout), _O_BINARY);
    _setmode(_fileno(stderr), _O_BINARY);
    // The C runtime leaves stdout unbuffered on a character device (NUL among
    // them) and then writes a diff one byte at a time: output that goes to no
    // console is buffered, as on Linux.
    if (!IsConsole(STD_OUTPUT_HANDLE)) std::setvbuf(stdout, nullptr, _IOFBF, 1 << 16);
    if (IsConsole(STD_OUTPUT_HANDLE) || IsConsole(STD_ERROR_HANDLE)) {
        g_outputCodePage = ::GetConsoleOutputCP();
        if (g_outputCodePage != CP_UTF8 && ::SetConsoleOutputCP(CP_UTF8)) std::atexit(RestoreCodePage);
    }
}

} // namespace cli
