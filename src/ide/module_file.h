#pragma once
// A module's file: the parts the code window does not show (VERSION line,
// designer block, module attributes; the Attribute lines inside the code),
// kept aside as raw bytes and written back where they belong, with the
// file's line-end style, so that an unchanged module round-trips byte for byte.
#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "ide/designer.h"
#include "ide/file_access.h"
#include "ide/line_store.h"
#include "ide/text_lines.h"

namespace ide {

class CodeModuleImpl;

// What is kept of a file's bytes to tell whether a text is theirs: the bytes
// themselves, for every module of a large project, would be a good part of
// the memory the whole run takes.
struct TextPrint {
    size_t size = 0;
    size_t lines = 0; // counted as editors count them: a last line without a line end counts
    uint64_t hash = 0;

    static TextPrint Of(std::string_view text);
    // The same, the text's lines counted already.
    static TextPrint Of(std::string_view text, size_t lines);
    bool Matches(std::string_view text) const;
    bool operator==(const TextPrint&) const = default;
};

struct ModuleFile {
    std::filesystem::path path;
    TextPrint original;      // of the bytes as loaded, or as last saved
    std::string header;      // raw lines above code line 1
    int32_t headerLines = 0; // physical lines in `header`
    Eol eol = Eol::CrLf;     // the line end most of its lines have (CR LF on a tie): inserted lines get it
    bool finalEol = true;    // the file's last line has a line end
    bool readOnly = false;   // the owner may not write it
    FileStamp stamp;         // the file as `original` was read from it; none once saved
    uint64_t savedEdits = 0; // the module's edit count when `original` was of its text
};

struct DesignerControl {
    std::string className;
    std::string name;
    int32_t index = -1;
    std::vector<std::pair<std::string, std::string>> properties;
};

// A module file taken apart.
struct ParsedModule {
    std::unique_ptr<const std::string> bytes; // the file's; `lines` are views into them, whoever holds this
    ModuleFile file;
    std::string name;     // Attribute VB_Name; "" when the file has no such line
    size_t nameLine = 0;  // the file line that holds it, or where it was looked for
    std::string topClass; // the designer block's top object ("VB.Form"), "" when none
    std::string topName;  // and its name ("frmMain")
    std::vector<FileLine> lines;
    std::vector<DesignerControl> controls;
    // The lines as the editor shows them (ShownLines), when they were made ahead of adding the module.
    std::optional<LineStore> shown;
};

// Fails with a vb::Error naming the file and the line: not a VB6 module,
// a designer block that never ends, an Attribute VB_Name that names no module.
// A file without an Attribute VB_Name line leaves `name` empty: VB6 loads it
// under the name its project gives it.
ParsedModule ParseModuleFile(const std::filesystem::path& path, std::string bytes);

// The text saving would write for the module now.
std::string BuildModuleText(const ModuleFile& file, const CodeModuleImpl& module);

// Physical line of the file holding code-module line `codeLine`, and back (0: none).
int32_t FileLineOf(const ModuleFile& file, const CodeModuleImpl& module, int32_t codeLine);
int32_t CodeLineOf(const ModuleFile& file, const CodeModuleImpl& module, int32_t fileLine);

} // namespace ide
