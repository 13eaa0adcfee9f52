#include "ide/file_access.h"

#include <sys/stat.h>

#include <cerrno>
#include <cstring>
#include <fstream>
#include <sstream>
#include <system_error>

#include "errors/vb_error.h"
#include "util/vbstring.h"

namespace ide {

namespace fs = std::filesystem;

std::string ReadFileBytes(const fs::path& path) {
    std::error_code ec;
    if (!fs::exists(path, ec)) vb::Raise(vb::errnum::FileNotFound, path.string() + ": file not found");
    if (fs::is_directory(path, ec)) vb::Raise(vb::errnum::PathFileAccess, path.string() + ": is a folder, not a file");
    std::ifstream in(path, std::ios::binary);
    if (!in) vb::Raise(vb::errnum::PathFileAccess, path.string() + ": cannot read the file (" + std::strerror(errno) + ")");
    std::ostringstream bytes;
    bytes << in.rdbuf();
    if (in.bad()) vb::Raise(vb::errnum::PathFileAccess, path.string() + ": cannot read the file");
    return std::move(bytes).str();
}

bool IsReadOnlyFile(const fs::path& path) {
    struct stat st {};
    if (::stat(path.c_str(), &st) != 0) return false;
    return (st.st_mode & S_IWUSR) == 0;
}

namespace {
// The entry of `folder` named `name` regardless of letter case.
bool FindEntry(const fs::path& folder, const std::string& name, fs::path& found) {
    std::error_code ec;
    if (fs::exists(folder / name, ec)) {
        found = folder / name;
        return true;
    }
    for (fs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
        if (vb::TextEqual(it->path().filename().string(), name)) {
            found = it->path();
            return true;
        }
    }
    return false;
}
} // namespace

fs::path ResolveProjectPath(const fs::path& base, std::string_view written) {
    std::string text(vb::TrimView(written));
    for (char& c : text)
        if (c == '\\') c = '/';
    const fs::path given = fs::path(text).is_absolute() ? fs::path(text) : base / text;
    std::error_code ec;
    if (fs::exists(given, ec)) return given;
    fs::path current = fs::path(text).is_absolute() ? fs::path("/") : base;
    for (const auto& part : fs::path(text).relative_path()) {
        const std::string name = part.string();
        if (name.empty() || name == ".") continue;
        if (name == "..") {
            current /= "..";
            continue;
        }
        fs::path next;
        if (!FindEntry(current, name, next)) return given;
        current = next;
    }
    return current;
}

fs::path Companion(const fs::path& path, std::string_view extension) {
    fs::path wanted = path;
    wanted.replace_extension(std::string(extension));
    fs::path found;
    if (FindEntry(path.parent_path().empty() ? fs::path(".") : path.parent_path(), wanted.filename().string(), found))
        return path.parent_path().empty() ? found.filename() : found;
    return {};
}

} // namespace ide
