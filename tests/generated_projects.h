#pragma once
// Projects made by the project's generator (tools/gen_vb6_project.py), for
// property tests over realistic code. Each (seed, lines) is generated once per
// build folder. A test that needs one fails when it cannot be made.
#include <gtest/gtest.h>

#include <cctype>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <string_view>
#include <unistd.h>
#if !defined(_WIN32)
#include <sys/wait.h>
#else
#define WIFEXITED(status) true
#define WEXITSTATUS(status) (status)
#endif

namespace qztest {

// The generator script: $QZ_GENERATOR when set, else the one in tools/.
inline std::filesystem::path GeneratorScript() {
    if (const char* named = std::getenv("QZ_GENERATOR"); named && *named) return named;
    return QZ_GENERATOR;
}

// The generator's options beyond seed and size, as a folder name takes them.
inline std::string OptionsTag(std::string_view options) {
    std::string tag;
    for (char c : options)
        if (std::isalnum(static_cast<unsigned char>(c)) || c == '.') tag += c;
    return tag.empty() ? tag : "-" + tag;
}

// The folder of a generated project (its .vbp inside), or nullopt after
// reporting a failure that names the generator's command and exit status.
// `options` go to the generator as they stand ("--labels-and-jumps").
inline std::optional<std::filesystem::path> GeneratedProject(int seed, int lines,
                                                             std::string_view options = {}) {
    namespace fs = std::filesystem;
    const fs::path script = GeneratorScript();
    const fs::path dir = fs::path(QZ_BINARY_DIR) / "generated-projects" /
                         ("s" + std::to_string(seed) + "-l" + std::to_string(lines) + OptionsTag(options));
    if (fs::exists(dir / ".done")) return dir;
    // Generate aside and rename, so test programs running at once never see half a project.
    const fs::path temp = dir.string() + ".tmp" + std::to_string(::getpid());
    fs::remove_all(temp);
    fs::create_directories(temp.parent_path());
    const std::string cmd = std::string("'") + QZ_PYTHON + "' '" + script.string() + "' --quiet --out '" +
                            temp.string() + "' --seed " + std::to_string(seed) + " --lines " +
                            std::to_string(lines) + (options.empty() ? "" : " " + std::string(options));
    if (const int status = std::system(cmd.c_str()); status != 0) {
        ADD_FAILURE() << "the project generator failed (exit "
                      << (WIFEXITED(status) ? WEXITSTATUS(status) : status) << "): " << cmd;
        fs::remove_all(temp);
        return std::nullopt;
    }
    std::ofstream(temp / ".done").flush();
    std::error_code ec;
    fs::rename(temp, dir, ec);
    if (ec) fs::remove_all(temp); // another program got there first
    return dir;
}

} // namespace qztest
