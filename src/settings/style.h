#pragma once
// The settings an engine works by, as values. The engines take these; a
// context (settings/context.h) gives them from its settings.
#include <cstdint>
#include <string>

#include "util/common32.h"

namespace AddIn {

// How the indenter lays out code.
struct FormatStyle {
    bool selectIndent = false; // "select": Case lines one level under their Select Case
    int16_t commentPlacement =
        0; // "comment": 0 as they are, 1 with the code, 2 column 1 kept, 3 all in column 1
};

// What the standard error-handling block holds.
struct HandlerStyle {
    std::string routine;  // "routine": the error-logging routine's name
    std::string error;    // "error": its parameters (%r %d %t %u)
    std::string add;      // "add": standard text at the top of a routine
    bool include = false; // "include": module name for private routines too
    bool line = false;    // "line": Erl in the raised source
    bool debug = false;   // "debug": a Debug.Assert False line
    bool print = false;   // "print": a Debug.Print line
    bool after = false;   // "after": the standard text after the On Error line
};

// The indenter's keyword tables (Tidy::ReadInTidy fills them).
struct KeywordTables {
    Common32::List g_sOpeners, g_sClosers;         // a routine's body
    Common32::List g_sDeclOpeners, g_sDeclClosers; // a declarations section
};

} // namespace AddIn
