#pragma once
// Temporary folders with module files, for the loading and saving tests.
#include <gtest/gtest.h>
#if !defined(_WIN32)
#include <sys/stat.h>
#include <unistd.h>
#endif

#include <filesystem>
#include <fstream>
#include <random>
#include <sstream>
#include <string>

namespace idetest {

namespace fs = std::filesystem;

class TempFolder {
public:
    TempFolder() {
        // A fresh folder of our own: create_directory tells whether it was there already.
        static std::random_device seed;
        std::mt19937_64 random(seed());
        for (int attempt = 0; m_path.empty(); ++attempt) {
            const fs::path candidate = fs::temp_directory_path() / ("qz-ide-" + std::to_string(random()));
            if (fs::create_directory(candidate))
                m_path = candidate;
            else if (attempt > 100)
                throw std::runtime_error("no temporary folder could be made");
        }
    }
    ~TempFolder() {
        std::error_code ec;
        fs::permissions(m_path, fs::perms::owner_all, fs::perm_options::add, ec);
        for (auto& entry : fs::recursive_directory_iterator(m_path, ec))
            fs::permissions(entry.path(), fs::perms::owner_all, fs::perm_options::add, ec);
        fs::remove_all(m_path, ec);
    }
    const fs::path& Path() const { return m_path; }
    fs::path Write(const std::string& name, const std::string& bytes) const {
        const fs::path path = m_path / name;
        fs::create_directories(path.parent_path());
        std::ofstream(path, std::ios::binary) << bytes;
        return path;
    }

private:
    fs::path m_path;
};

inline std::string ReadAll(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream out;
    out << in.rdbuf();
    return out.str();
}

// Every file of a folder with its bytes, to see that nothing was written.
inline std::map<std::string, std::string> Snapshot(const fs::path& folder) {
    std::map<std::string, std::string> files;
    for (auto& entry : fs::recursive_directory_iterator(folder))
        if (entry.is_regular_file()) files[entry.path().string()] = ReadAll(entry.path());
    return files;
}

} // namespace idetest
