// The end of a command that writes: the line counts of its "written" lines, and its stop hook.
#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <iterator>

#include "cli_error.h"
#include "session.h"
#include "writes.h"

namespace {

TEST(LineCount, CountsLinesAsAnEditorNumbersThem) {
    const struct {
        std::string_view text;
        size_t lines;
    } cases[] = {
        {"", 0},
        {"a", 1},
        {"a\r\n", 1},
        {"a\r\nb", 2},
        {"a\r\nb\r\n", 2},
        {"\n\n", 2},
        {std::string_view("a\0\nb", 4), 2},
    };
    for (const auto& c : cases)
        EXPECT_EQ(cli::LineCount(c.text), c.lines) << c.text;
}

} // namespace

// The write phase in process, through its stop hook: a file changed on disk
// after the plan is left as its writer made it, and the others are written.
namespace {

namespace fs = std::filesystem;

std::string Read(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

TEST(FinishWrites, AFileChangedAfterThePlanIsNotOverwritten) {
    const fs::path dir = fs::temp_directory_path() / ("qz-writes-" + std::to_string(::getpid()));
    fs::remove_all(dir);
    fs::copy(fs::path(QZ_SOURCE_DIR) / "examples", dir, fs::copy_options::recursive);
    const fs::path mine = dir / "modMain.bas", other = dir / "clsAccount.cls";
    const std::string otherBefore = Read(other);
    {
        cli::Session session(cli::Terminal{}, true);
        session.Load({(dir / "Example.vbp").string()});
        const auto modules = session.CodeComponents();
        for (ide::ComponentImpl* component : modules)
            component->Code()->InsertLines(1, "' a comment of ours");
        const std::string theirs = Read(mine) + "' a line of theirs\r\n";
        cli::Session::StopAt([&](cli::StopPoint point) {
            if (point == cli::StopPoint::BeforeWrite) std::ofstream(mine, std::ios::binary) << theirs;
        });
        EXPECT_EQ(cli::FinishWrites(session, modules, {}, cli::Options{}), cli::exitcode::Refused);
        cli::Session::StopAt({});
        EXPECT_EQ(Read(mine), theirs);
    }
    EXPECT_NE(Read(other), otherBefore);
    EXPECT_NE(Read(other).find("' a comment of ours"), std::string::npos);
    fs::remove_all(dir);
}

} // namespace
