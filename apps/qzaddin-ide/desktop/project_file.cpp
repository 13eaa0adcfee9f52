/*
 * Turns project text and component paths into the text of a project file, working on strings and
 * writing nothing to disk itself. Rewriting an existing project goes line by line: a component
 * line has its path cut out, resolved against the old folder, swapped for its new place if the
 * file moved, and written again relative to the new folder. Building one from scratch lists the
 * components that have a file. Both ways spell paths through the same helper, so the results
 * agree.
 */
#include "project_file.h"

#include "ide/file_access.h"
#include "ide/text_lines.h"
#include "util/vbstring.h"
#include "vbide/vbide.h"

namespace desktop {

namespace fs = std::filesystem;

namespace {

// Keys whose value is a component's path; Module= and Class= put "Name; " before it.
bool IsComponentKey(std::string_view key, bool& named) {
    // `named` is set on every call, so the caller can rely on it whenever the result is true.
    named = vb::TextEqual(key, "Module") || vb::TextEqual(key, "Class");
    if (named) return true;
    for (const char* k :
         {"Form", "UserControl", "PropertyPage", "UserDocument", "Designer", "RelatedDoc", "ResFile32"})
        if (vb::TextEqual(key, k)) return true;
    return false;
}

std::string Unquoted(std::string_view value, bool& quoted) {
    value = vb::TrimView(value);
    quoted = value.size() >= 2 && value.front() == '"' && value.back() == '"';
    return std::string(quoted ? value.substr(1, value.size() - 2) : value);
}

} // namespace

// Both sides are made absolute and normalized first, because the relative path is computed from
// the text alone. For example, /p/lib/A.bas seen from /p/app becomes ..\lib\A.bas. Where no
// relative path exists, as between two drives, the absolute one is written.
std::string WrittenPath(const fs::path& path, const fs::path& folder) {
    const fs::path absolute = fs::absolute(path).lexically_normal();
    fs::path relative = absolute.lexically_relative(fs::absolute(folder).lexically_normal());
    std::string text = (relative.empty() ? absolute : relative).string();
    for (char& c : text)
        if (c == '/') c = '\\';
    return text;
}

std::string RewriteProjectText(std::string_view text, const fs::path& oldFolder, const fs::path& newFolder,
                               const MovedFiles& moved) {
    const bool sameFolder =
        fs::absolute(oldFolder).lexically_normal() == fs::absolute(newFolder).lexically_normal();
    std::string out;
    for (const ide::RawLine& raw : ide::SplitRaw(text)) {
        // This is a copy to edit; `raw.text` must stay a view into `text`, since the section case
        // below takes its offset from the two data pointers.
        std::string line(raw.text);
        // A section: the component keys are all above it.
        if (!line.empty() && line.front() == '[')
            return out + std::string(text.substr(raw.text.data() - text.data()));
        const size_t equals = line.find('=');
        bool named = false;
        if (equals != std::string::npos &&
            IsComponentKey(vb::TrimView(std::string_view(line).substr(0, equals)), named)) {
            size_t start = equals + 1;
            if (named) {
                // In "Module=Utils; Utils.bas" the path starts after the semicolon and its spaces,
                // so the name before them survives the rewrite.
                const size_t semicolon = line.find(';', start);
                if (semicolon != std::string::npos) start = semicolon + 1;
                while (start < line.size() && line[start] == ' ')
                    ++start;
            }
            bool quoted = false;
            const std::string written = Unquoted(std::string_view(line).substr(start), quoted);
            fs::path now = ide::FindProjectPath(oldFolder, written).value_or(fs::path());
            // The lookup is by exact path, so the keys of `moved` must be spelled as
            // FindProjectPath returns them.
            const auto it = now.empty() ? moved.end() : moved.find(now);
            if (it != moved.end()) now = it->second;
            if (now.empty()) {
                // Not there: named as before, from the new folder.
                std::string lexical = written;
                for (char& c : lexical)
                    if (c == '\\') c = '/';
                now = fs::path(lexical).is_absolute() ? fs::path(lexical) : oldFolder / lexical;
            }
            // With the folder unchanged and the file not moved, the line keeps its original
            // spelling.
            if (it != moved.end() || !sameFolder) {
                const std::string path = WrittenPath(now, newFolder);
                line = line.substr(0, start) + (quoted ? "\"" + path + "\"" : path);
            }
        }
        out += line;
        out += ide::EolText(raw.eol);
    }
    return out;
}

std::string NewProjectText(ide::ProjectImpl& project, const fs::path& folder) {
    std::string text = "Type=Exe\r\n";
    ide::ComponentList& components = project.Components();
    for (int32_t i = 0; i < components.Count(); ++i) {
        ide::ComponentImpl& c = components.At(static_cast<size_t>(i));
        // A component without a file has no path to name, so it is left out.
        if (c.SourcePath().empty()) continue;
        const std::string path = WrittenPath(c.SourcePath(), folder);
        switch (c.Type()) {
        case vbide::ct::StdModule:
            text += "Module=" + c.Name() + "; " + path + "\r\n";
            break;
        case vbide::ct::ClassModule:
            text += "Class=" + c.Name() + "; " + path + "\r\n";
            break;
        case vbide::ct::UserControl:
            text += "UserControl=" + path + "\r\n";
            break;
        case vbide::ct::PropPage:
            text += "PropertyPage=" + path + "\r\n";
            break;
        case vbide::ct::DocObject:
            text += "UserDocument=" + path + "\r\n";
            break;
        case vbide::ct::ActiveXDesigner:
            text += "Designer=" + path + "\r\n";
            break;
        default:
            text += "Form=" + path + "\r\n";
            break;
        }
    }
    return text + "Name=\"" + project.Name() + "\"\r\n";
}

} // namespace desktop
