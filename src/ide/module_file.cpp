/*
 * Takes a VB6 module file apart into header, visible code lines and hidden Attribute lines, and
 * puts the same pieces together again for saving. ParseModuleFile checks the bytes, then drives
 * one LineCursor forward through the VERSION line, the designer block, the module's attributes and
 * the code, so each stage starts where the one before stopped. The lines and hidden texts it
 * returns are views into the bytes the result owns. BuildModuleText writes in the same order from
 * the module's current line store, and FileLineOf and CodeLineOf convert line numbers between the
 * file and the code window.
 */
#include "ide/module_file.h"

#include <algorithm>
#include <functional>
#include <map>

#include "errors/vb_error.h"
#include "ide/code_module.h"
#include "util/vbstring.h"
#include "vbide/fwd.h"

namespace ide {
namespace {

constexpr int32_t InvalidFileFormat = 321;

[[noreturn]] void Bad(const std::filesystem::path& path, size_t line, const std::string& what) {
    vb::Raise(InvalidFileFormat, path.string() + ":" + std::to_string(line) + ": " + what);
}

// Matches a whole word only: "Begin" does not match "BeginProperty", because the character after
// the word has to be a blank, a tab or the end of the text.
bool StartsWord(std::string_view text, std::string_view word) {
    if (!vb::StartsWith(text, word, vb::Compare::Text)) return false;
    return text.size() == word.size() || text[word.size()] == ' ' || text[word.size()] == '\t';
}

bool IsAttribute(std::string_view line) {
    // Tried on every line of a module: most begin otherwise.
    return !line.empty() && (line.front() | 0x20) == 'a' && StartsWord(line, "Attribute");
}

// The lines of a module file one at a time, in order, each line end tallied as it passes.
class LineCursor {
public:
    explicit LineCursor(RawLineReader& reader) : m_reader(reader) { m_more = m_reader.Next(m_line); }
    bool More() const { return m_more; }
    const RawLine& Line() const { return m_line; }
    // The lines passed, which is the 0-based number of this one.
    size_t Passed() const { return m_passed; }
    void Advance() {
        // The line is tallied when it is left, not when it is read, so the counts and the final
        // line end are complete only after the last Advance.
        ++m_eols[static_cast<size_t>(m_line.eol)];
        m_finalEol = m_line.eol != Eol::None;
        ++m_passed;
        m_more = m_reader.Next(m_line);
    }
    // Once every line is passed: the line end most of them have, CR LF when no other has more.
    Eol UsualEol() const {
        const size_t crLf = m_eols[static_cast<size_t>(Eol::CrLf)];
        const size_t lf = m_eols[static_cast<size_t>(Eol::Lf)];
        const size_t cr = m_eols[static_cast<size_t>(Eol::Cr)];
        if (lf > crLf && lf > cr) return Eol::Lf;
        if (cr > crLf && cr > lf) return Eol::Cr;
        return Eol::CrLf;
    }
    // The last line passed has a line end.
    bool FinalEol() const { return m_finalEol; }

private:
    RawLineReader& m_reader;
    RawLine m_line{};
    bool m_more = false;
    size_t m_passed = 0;
    size_t m_eols[4] = {};
    bool m_finalEol = true;
};

// A property line of a designer block: "Name = value", the value unquoted and
// its trailing comment dropped.
bool PropertyLine(std::string_view text, std::string& name, std::string& value) {
    const size_t equals = text.find('=');
    if (equals == std::string_view::npos) return false;
    name = vb::Trim(text.substr(0, equals));
    std::string_view rest = vb::TrimView(text.substr(equals + 1));
    // In a quoted value a doubled quote stands for one quote and a single one ends the value: "a
    // ""b""" 'note gives a "b". Whatever follows the closing quote is ignored, and without a
    // closing quote the rest of the line is the value.
    if (!rest.empty() && rest.front() == '"') {
        value.clear();
        for (size_t i = 1; i < rest.size(); ++i) {
            if (rest[i] == '"') {
                if (i + 1 < rest.size() && rest[i + 1] == '"') {
                    value.push_back('"');
                    ++i;
                    continue;
                }
                break;
            }
            value.push_back(rest[i]);
        }
        return true;
    }
    const size_t quote = rest.find('\'');
    value = vb::Trim(rest.substr(0, quote));
    return true;
}

bool IsNameChar(char c) {
    const auto byte = static_cast<unsigned char>(c);
    return (byte >= '0' && byte <= '9') || (byte >= 'A' && byte <= 'Z') || (byte >= 'a' && byte <= 'z') ||
           c == '_' || byte >= 0x80; // the letters of the code page
}

// The module's name from the rest of its Attribute VB_Name line (after "VB_Name"),
// refused when VB6 could not take it as one: the add-in finds modules by name.
std::string ModuleName(const std::filesystem::path& path, size_t line, std::string_view rest) {
    rest = vb::TrimView(rest);
    if (!rest.empty() && rest.front() == '=') rest = vb::TrimView(rest.substr(1));
    if (rest.empty() || rest == "\"\"")
        Bad(path, line,
            "Attribute VB_Name has no value; it holds the module's name (Attribute VB_Name = \"modMain\")");
    std::string_view name;
    if (rest.front() == '"') {
        const size_t close = rest.find('"', 1);
        if (close == std::string_view::npos)
            Bad(path, line, "the module name in Attribute VB_Name has no closing quote: " + Shown(rest));
        name = rest.substr(1, close - 1);
    } else {
        name = vb::TrimView(rest.substr(0, rest.find('\'')));
    }
    // Bytes from 0x80 up pass as letters, but a leading digit or underscore is refused: "modMain"
    // and "mod_2" pass, "2mod" and "_mod" do not.
    const bool valid = !name.empty() && std::all_of(name.begin(), name.end(), IsNameChar) &&
                       !(name.front() >= '0' && name.front() <= '9') && name.front() != '_';
    if (!valid)
        Bad(path, line,
            "Attribute VB_Name \"" + Shown(name) +
                "\" is no module name (a letter, then letters, digits and underscores; no blanks)");
    return std::string(name);
}

// Reads the designer block that starts at the cursor's line; leaves the cursor on the line after its end.
void ReadDesigner(const std::filesystem::path& path, LineCursor& lines, ParsedModule& out) {
    const size_t at = lines.Passed();
    // One entry per open block: the control it describes, or -1 (top object, property block).
    std::vector<int> open;
    // The caller hands over the cursor on a Begin line, so the first pass pushes an entry and the
    // stack is never popped while empty: the End that empties it returns at once.
    for (; lines.More(); lines.Advance()) {
        const std::string_view text = vb::TrimView(lines.Line().text);
        if (StartsWord(text, "BeginProperty")) {
            open.push_back(-1);
        } else if (StartsWord(text, "Begin")) {
            std::string_view rest = vb::TrimView(text.substr(5));
            const size_t space = rest.find_first_of(" \t");
            std::string className(rest.substr(0, space));
            std::string name = space == std::string_view::npos ? std::string() : vb::Trim(rest.substr(space));
            // The outermost Begin names the module's own object; each Begin inside it adds a
            // control. Nesting is not recorded, so a control inside another control lands in the
            // same flat list.
            if (open.empty()) {
                out.topClass = className;
                out.topName = std::move(name);
                open.push_back(-1);
            } else {
                out.controls.push_back({std::move(className), std::move(name), -1, {}});
                open.push_back(static_cast<int>(out.controls.size()) - 1);
            }
        } else if (vb::TextEqual(text, "End") || StartsWord(text, "EndProperty")) {
            open.pop_back();
            if (open.empty()) {
                lines.Advance();
                return;
            }
        } else if (!open.empty() && open.back() >= 0) {
            std::string name, value;
            if (PropertyLine(text, name, value)) {
                DesignerControl& control = out.controls[static_cast<size_t>(open.back())];
                // A numeric Index is the control's place in a control array and goes to its own
                // field; without one `index` stays -1.
                if (vb::TextEqual(name, "Index") && vb::IsNumeric(value))
                    control.index = vb::CInt(value);
                else
                    control.properties.emplace_back(std::move(name), std::move(value));
            }
        }
    }
    Bad(path, at + 1, "the designer block that starts here never ends");
}

} // namespace

TextPrint TextPrint::Of(std::string_view text) {
    return Of(text, CountLines(text));
}

TextPrint TextPrint::Of(std::string_view text, size_t lines) {
    TextPrint print;
    print.size = text.size();
    print.lines = lines;
    print.hash = std::hash<std::string_view>{}(text);
    return print;
}

bool TextPrint::Matches(std::string_view text) const {
    // Same size and hash: the line count could only differ with the bytes.
    return text.size() == size && std::hash<std::string_view>{}(text) == hash;
}

ParsedModule ParseModuleFile(const std::filesystem::path& path, std::string bytes) {
    ParsedModule out;
    ModuleFile& file = out.file;
    file.path = path;
    // The string sits behind a pointer, so its characters keep their address when `out` is
    // returned or moved, and the views taken from `text` below stay valid.
    out.bytes = std::make_unique<const std::string>(std::move(bytes));
    const std::string_view text = *out.bytes;
    RawLineReader reader(text);
    file.original = TextPrint::Of(text, reader.Count());
    if (const size_t nul = text.find('\0'); nul != std::string_view::npos)
        Bad(path, SplitRaw(text.substr(0, nul + 1)).size(), "not a VB6 module (binary data)");
    if (text.empty()) Bad(path, 1, "the file is empty; not a VB6 module");
    if (text.starts_with("\xEF\xBB\xBF"))
        Bad(path, 1,
            "the file starts with a UTF-8 byte-order mark, which VB6 neither writes nor reads; "
            "save it without one, in the Windows code page");

    LineCursor lines(reader);
    if (StartsWord(lines.Line().text, "VERSION")) {
        lines.Advance();
        while (lines.More() && !IsAttribute(lines.Line().text)) {
            const std::string_view line = vb::TrimView(lines.Line().text);
            if (StartsWord(line, "Begin") || vb::TextEqual(line, "BEGIN")) {
                ReadDesigner(path, lines, out);
                break;
            }
            lines.Advance();
        }
    }
    out.nameLine = lines.Passed() + 1;
    for (bool named = false; lines.More() && IsAttribute(lines.Line().text); lines.Advance()) {
        std::string_view attribute = vb::TrimView(lines.Line().text.substr(9));
        // Only the first VB_Name counts, and `continue` still advances the cursor, so later
        // attributes are passed as part of the header.
        if (named || !vb::StartsWith(attribute, "VB_Name", vb::Compare::Text)) continue;
        const std::string_view rest = attribute.substr(7);
        // The attribute's name has to end here: one called VB_Name2 only shares the beginning.
        if (!rest.empty() && rest.front() != '=' && rest.front() != ' ' && rest.front() != '\t') continue;
        out.name = ModuleName(path, lines.Passed() + 1, rest);
        out.nameLine = lines.Passed() + 1;
        named = true;
    }
    const size_t headerEnd =
        lines.More() ? static_cast<size_t>(lines.Line().text.data() - text.data()) : text.size();
    file.header.assign(text.substr(0, headerEnd));
    file.headerLines = static_cast<int32_t>(lines.Passed());

    out.lines.reserve(reader.Count() - lines.Passed());
    for (; lines.More(); lines.Advance()) {
        const RawLine& raw = lines.Line();
        if (IsAttribute(raw.text) && !out.lines.empty()) {
            // The hidden lines after a code line follow one another in the file: one view holds them.
            std::string_view& hidden = out.lines.back().hidden;
            // The view starts at the first hidden line and is stretched to the end of this one,
            // line end included. That works only because nothing but Attribute lines came in
            // between.
            const char* begin = hidden.empty() ? raw.text.data() : hidden.data();
            const char* end = raw.text.data() + raw.text.size() + EolText(raw.eol).size();
            hidden = std::string_view(begin, static_cast<size_t>(end - begin));
            continue;
        }
        out.lines.push_back({raw.text, raw.eol, {}});
    }
    file.eol = lines.UsualEol();
    file.finalEol = lines.FinalEol();
    return out;
}

namespace {

bool EndsWithEol(const std::string& s) {
    return !s.empty() && (s.back() == '\n' || s.back() == '\r');
}

} // namespace

std::string BuildModuleText(const ModuleFile& file, const CodeModuleImpl& module) {
    const std::string_view eol = EolText(file.eol);
    // Keyed by the code line each text follows, 0 for the top; a negative place leaves the text
    // out. Equal keys keep their insertion order, so texts at one place stay in the order of
    // Orphans().
    std::multimap<int32_t, const std::string*> placed;
    for (const auto& orphan : module.Orphans())
        if (const int32_t line = module.PlaceOf(orphan); line >= 0) placed.emplace(line, &orphan.raw);

    const LineStore& lines = module.Store();
    // Sized exactly: a whole module's text, grown step by step, would be copied several times.
    size_t size = file.header.size() + 2 * eol.size();
    for (size_t i = 0; i < lines.Size(); ++i) {
        const Eol lineEol = lines.EolOf(i);
        const size_t hidden = lines.Hidden(i).size();
        size += lines.FileBytesSize(i) + (lineEol != Eol::None ? EolText(lineEol) : eol).size() +
                (hidden > 0 ? hidden + eol.size() : 0);
    }
    for (const auto& [line, raw] : placed)
        size += raw->size() + eol.size();
    std::string out;
    out.reserve(size);
    out += file.header;
    auto addHidden = [&](std::string_view hidden) {
        if (!out.empty() && !EndsWithEol(out)) out += eol;
        out += hidden;
        if (!EndsWithEol(out)) out += eol;
    };
    auto [fromTop, toTop] = placed.equal_range(0);
    for (auto it = fromTop; it != toTop; ++it)
        addHidden(*it->second);
    if (lines.Size() > 0 && !out.empty() && !EndsWithEol(out)) out += eol;
    for (size_t i = 0; i < lines.Size(); ++i) {
        lines.AppendFileBytes(i, out);
        // A line without its own line end, for instance a former last line that now has others
        // below it, gets the file's usual one.
        out += lines.EolOf(i) != Eol::None ? EolText(lines.EolOf(i)) : eol;
        if (const std::string_view hidden = lines.Hidden(i); !hidden.empty()) addHidden(hidden);
        auto [from, to] = placed.equal_range(static_cast<int32_t>(i) + 1);
        for (auto it = from; it != to; ++it)
            addHidden(*it->second);
    }
    // The steps above end every line they write, so one line end is taken off again here: two
    // bytes for CR LF, one for a lone LF or CR.
    if (!file.finalEol) {
        if (out.size() >= 2 && out.compare(out.size() - 2, 2, "\r\n") == 0)
            out.resize(out.size() - 2);
        else if (EndsWithEol(out))
            out.pop_back();
    } else if (!out.empty() && !EndsWithEol(out)) {
        out += eol;
    }
    return out;
}

int32_t FileLineOf(const ModuleFile& file, const CodeModuleImpl& module, int32_t codeLine) {
    if (codeLine < 1 || codeLine > module.CountOfLines()) return 0;
    return file.headerLines + codeLine + module.HiddenLinesBefore(codeLine);
}

int32_t CodeLineOf(const ModuleFile& file, const CodeModuleImpl& module, int32_t fileLine) {
    const LineStore& lines = module.Store();
    int32_t at = file.headerLines;
    for (size_t i = 0; i < lines.Size(); ++i) {
        ++at;
        if (at == fileLine) return static_cast<int32_t>(i) + 1;
        at += static_cast<int32_t>(CountLines(lines.Hidden(i)));
        if (at >= fileLine) return 0;
    }
    return 0;
}

} // namespace ide
