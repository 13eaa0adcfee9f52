#pragma once
// Projects made by the shared VB6 project generator, for property tests over
// realistic code. Each (seed, lines) is generated once per build folder.
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <unistd.h>

namespace qztest {

// The generator script: $QZ_GENERATOR when set, else beside the checkout (shared/bench), if it is there.
inline std::optional<std::filesystem::path> GeneratorScript() {
    if (const char* named = std::getenv("QZ_GENERATOR"); named && *named) {
        if (std::filesystem::exists(named)) return std::filesystem::path(named);
        return std::nullopt;
    }
    for (auto base : {std::filesystem::path(QZ_SOURCE_DIR) / ".." / "shared",
                      std::filesystem::path(QZ_SOURCE_DIR) / "shared"}) {
        auto script = base / "bench" / "gen_vb6_project.py";
        if (std::filesystem::exists(script)) return script;
    }
    return std::nullopt;
}

inline constexpr const char* kNoGenerator =
    "the project generator is not available (set QZ_GENERATOR to gen_vb6_project.py)";

// A test that needs a generated project skips without one, but fails in CI
// (CI set), where a skip would pass unseen.
#define QZ_REQUIRE_GENERATED(project)                                                            \
    do {                                                                                         \
        if (!(project)) {                                                                        \
            const char* ci = std::getenv("CI");                                                  \
            if (ci && *ci) FAIL() << qztest::kNoGenerator << "; CI is set, so this is a failure"; \
            GTEST_SKIP() << qztest::kNoGenerator;                                                \
        }                                                                                        \
    } while (false)

// The folder of a generated project (its .vbp inside), or nullopt when the
// generator is not available. Tests GTEST_SKIP() on nullopt.
inline std::optional<std::filesystem::path> GeneratedProject(int seed, int lines) {
    auto script = GeneratorScript();
    if (!script) return std::nullopt;
    namespace fs = std::filesystem;
    const fs::path dir = fs::path(QZ_BINARY_DIR) / "generated-projects" /
                         ("s" + std::to_string(seed) + "-l" + std::to_string(lines));
    if (fs::exists(dir / ".done")) return dir;
    // Generate aside and rename, so test programs running at once never see half a project.
    const fs::path temp = dir.string() + ".tmp" + std::to_string(::getpid());
    fs::remove_all(temp);
    fs::create_directories(temp.parent_path());
    const std::string cmd = "python3 '" + script->string() + "' --quiet --out '" + temp.string() +
                            "' --seed " + std::to_string(seed) + " --lines " + std::to_string(lines);
    if (std::system(cmd.c_str()) != 0) return std::nullopt;
    std::ofstream(temp / ".done").flush();
    std::error_code ec;
    fs::rename(temp, dir, ec);
    if (ec) fs::remove_all(temp); // another program got there first
    return dir;
}

} // namespace qztest
