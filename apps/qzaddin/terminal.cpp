/*
 * Works out what the standard streams are connected to, whether they may carry colour and escape
 * sequences, and how wide a line may be. The environment is read by TerminalWishes and
 * ColumnsFromEnvironment, which lie outside the platform guard, so the Windows build shares them;
 * Detect and TerminalColumns add what isatty and ioctl tell. Paint looks at neither stream nor
 * environment: its caller passes the decision as a flag.
 */
#include "terminal.h"

#include <cstdlib>
#include <cstring>

#if !defined(_WIN32)
#include <sys/ioctl.h>
#include <unistd.h>
#endif

namespace cli {

TerminalWishes TerminalWishes::FromEnvironment() {
    const char* term = std::getenv("TERM");
    const char* noColor = std::getenv("NO_COLOR");
    TerminalWishes wishes;
    wishes.dumb = term && std::strcmp(term, "dumb") == 0;
    wishes.colorWanted = !(noColor && *noColor) && !wishes.dumb;
    return wishes;
}

size_t ColumnsFromEnvironment() {
    const char* columns = std::getenv("COLUMNS");
    if (!columns || !*columns) return 0;
    char* end = nullptr;
    // The whole string must be a number: "80x" leaves end at the x and gives 0. A value too big
    // for long comes back as LONG_MAX, which the upper bound turns into 0 too.
    const long value = std::strtol(columns, &end, 10);
    return *end == '\0' && value > 0 && value < 10000 ? static_cast<size_t>(value) : 0;
}

// The console's side: POSIX here, Windows in terminal_windows.cpp.
#if !defined(_WIN32)
size_t TerminalColumns() {
    winsize size{};
    if (::isatty(STDOUT_FILENO) == 1 && ::ioctl(STDOUT_FILENO, TIOCGWINSZ, &size) == 0 && size.ws_col > 0)
        return size.ws_col;
    const size_t columns = ColumnsFromEnvironment();
    return columns ? columns : 80;
}

Terminal Terminal::Detect(ColorMode mode) {
    const auto [dumb, colorWanted] = TerminalWishes::FromEnvironment();
    Terminal t;
    t.stdinTty = ::isatty(STDIN_FILENO) == 1;
    t.stderrTty = ::isatty(STDERR_FILENO) == 1;
    t.stderrEscapes = t.stderrTty && !dumb;
    // Always wins over NO_COLOR, TERM=dumb and a pipe; Auto needs both the wish and a terminal.
    t.stdoutColor =
        mode == ColorMode::Always || (mode == ColorMode::Auto && colorWanted && ::isatty(STDOUT_FILENO) == 1);
    t.stderrColor = mode == ColorMode::Always || (mode == ColorMode::Auto && colorWanted && t.stderrTty);
    return t;
}

void PrepareConsole() {}
#endif // !_WIN32

std::string Paint(std::string_view text, Color color, bool enabled) {
    if (!enabled || color == Color::None || text.empty()) return std::string(text);
    const char* code = "";
    switch (color) {
    case Color::Bold:
        code = "1";
        break;
    case Color::Dim:
        code = "2";
        break;
    case Color::Red:
        code = "31";
        break;
    case Color::Green:
        code = "32";
        break;
    case Color::Yellow:
        code = "33";
        break;
    case Color::Cyan:
        code = "36";
        break;
    case Color::None:
        break;
    }
    std::string out = "\033[";
    out += code;
    out += 'm';
    out += text;
    out += "\033[0m";
    return out;
}

size_t DisplayWidth(std::string_view text) {
    size_t width = 0;
    // Bytes of the form 10xxxxxx continue a UTF-8 character and are not counted: C3 A9 adds one.
    for (char c : text)
        if ((static_cast<unsigned char>(c) & 0xC0) != 0x80) ++width;
    return width;
}

} // namespace cli
