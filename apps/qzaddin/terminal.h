#pragma once
// What the standard streams are connected to, and colour for terminals.
#include <string>
#include <string_view>

#include "options.h"

namespace cli {

enum class Color { None, Bold, Dim, Red, Green, Yellow, Cyan };

struct Terminal {
    bool stdinTty = false;
    bool stdoutColor = false; // stdout is a terminal that takes colour
    bool stderrColor = false;
    bool stderrTty = false;     // the progress bar goes there
    bool stderrEscapes = false; // the terminal takes escape sequences (not TERM=dumb)

    // From isatty, NO_COLOR and TERM=dumb (on Windows: a console, and one that takes VT
    // sequences); --color always and never override them.
    static Terminal Detect(ColorMode mode = ColorMode::Auto);
};

// What the environment asks of a terminal, whatever it is: TERM=dumb takes no escape sequences,
// a NO_COLOR that is set and not empty wants no colour (nor does a dumb terminal).
struct TerminalWishes {
    bool dumb = false;
    bool colorWanted = false;
    static TerminalWishes FromEnvironment();
};

// Before the first input or output. On Windows: stdin, stdout and stderr pass bytes as they are
// (no CR added before LF), and a console shows them as UTF-8. Elsewhere nothing.
void PrepareConsole();

// The columns of the terminal stdout goes to; else $COLUMNS; else 80.
size_t TerminalColumns();
// The columns a number in $COLUMNS gives; 0 for none.
size_t ColumnsFromEnvironment();

// `text` wrapped in the colour's escape codes when `enabled`.
std::string Paint(std::string_view text, Color color, bool enabled);

// Columns a terminal gives the text (UTF-8 code points).
size_t DisplayWidth(std::string_view text);

} // namespace cli
