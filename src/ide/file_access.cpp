#include "ide/file_access.h"

#include <sys/stat.h>

#include <cerrno>
#include <cstring>
#include <fstream>
#include <system_error>
#include <vector>

#include "errors/vb_error.h"
#include "util/vbstring.h"

namespace ide {

namespace fs = std::filesystem;

std::string ReadFileBytes(const fs::path& path) {
    std::error_code ec;
    if (!fs::exists(path, ec)) vb::Raise(vb::errnum::FileNotFound, path.string() + ": file not found");
    if (fs::is_directory(path, ec)) vb::Raise(vb::errnum::PathFileAccess, path.string() + ": is a folder, not a file");
    if (!fs::is_regular_file(path, ec))
        vb::Raise(vb::errnum::PathFileAccess, path.string() + ": is not a regular file (a pipe, device or socket)");
    std::ifstream in(path, std::ios::binary);
    if (!in) vb::Raise(vb::errnum::PathFileAccess, path.string() + ": cannot read the file (" + std::strerror(errno) + ")");
    // Sized from the start: the text is kept for the whole run, and a growing buffer ends up to twice the file.
    std::string bytes;
    if (const auto size = fs::file_size(path, ec); !ec) bytes.reserve(static_cast<size_t>(size));
    char chunk[1 << 16];
    while (in.read(chunk, sizeof chunk) || in.gcount() > 0) bytes.append(chunk, static_cast<size_t>(in.gcount()));
    if (in.bad()) vb::Raise(vb::errnum::PathFileAccess, path.string() + ": cannot read the file");
    return bytes;
}

bool IsReadOnlyFile(const fs::path& path) {
    struct stat st {};
    if (::stat(path.c_str(), &st) != 0) return false;
    return (st.st_mode & S_IWUSR) == 0;
}

const std::vector<std::string>& FolderListings::Names(const fs::path& folder) {
    auto [it, fresh] = m_names.try_emplace(folder);
    if (fresh) {
        std::error_code ec;
        for (fs::directory_iterator entry(folder, ec), end; !ec && entry != end; entry.increment(ec))
            it->second.push_back(entry->path().filename().string());
    }
    return it->second;
}

namespace {
// The entry of `folder` named `name` regardless of letter case.
bool FindEntry(const fs::path& folder, const std::string& name, FolderListings& listings, fs::path& found) {
    std::error_code ec;
    if (fs::exists(folder / name, ec)) {
        found = folder / name;
        return true;
    }
    for (const std::string& entry : listings.Names(folder)) {
        if (vb::TextEqual(entry, name)) {
            found = folder / entry;
            return true;
        }
    }
    return false;
}
} // namespace

namespace {
// Walks the parts from `current`, trying every entry whose name matches
// regardless of case (two folders may differ only in case).
bool Walk(const fs::path& current, const std::vector<std::string>& parts, size_t at, fs::path& found) {
    if (at == parts.size()) {
        found = current;
        return true;
    }
    const std::string& name = parts[at];
    std::error_code ec;
    if (name == "..") return Walk(current / "..", parts, at + 1, found);
    if (fs::exists(current / name, ec) && Walk(current / name, parts, at + 1, found)) return true;
    // A project named without a folder ("Example.vbp") has its files in the working folder.
    for (fs::directory_iterator it(current.empty() ? fs::path(".") : current, ec), end; !ec && it != end;
         it.increment(ec)) {
        const std::string entry = it->path().filename().string();
        if (entry != name && vb::TextEqual(entry, name) && Walk(current / entry, parts, at + 1, found)) return true;
    }
    return false;
}
} // namespace

fs::path ResolveProjectPath(const fs::path& base, std::string_view written) {
    std::string text(vb::TrimView(written));
    for (char& c : text)
        if (c == '\\') c = '/';
    const bool absolute = fs::path(text).is_absolute();
    const fs::path given = absolute ? fs::path(text) : base / text;
    std::error_code ec;
    if (fs::exists(given, ec)) return given;
    std::vector<std::string> parts;
    for (const auto& part : fs::path(text).relative_path())
        if (!part.empty() && part != ".") parts.push_back(part.string());
    fs::path found;
    return Walk(absolute ? fs::path("/") : base, parts, 0, found) ? found : given;
}

fs::path Companion(const fs::path& path, std::string_view extension, FolderListings& listings) {
    fs::path wanted = path;
    wanted.replace_extension(std::string(extension));
    fs::path found;
    if (FindEntry(path.parent_path().empty() ? fs::path(".") : path.parent_path(), wanted.filename().string(),
                  listings, found))
        return path.parent_path().empty() ? found.filename() : found;
    return {};
}

} // namespace ide
