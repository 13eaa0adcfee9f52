// Real crashes in a child process on Windows: the system's exception codes
// reach the filter, the three boxes are shown, and the process ends with the code.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "errors/crash_filter.h"
#include "platform/services.h"
#include "platform/utf8_path.h"
#include "windows_child.h"

namespace {

namespace fs = std::filesystem;

// Appends every box's text to a file, one box a record.
class FileBox : public platform::MessageBox {
public:
    explicit FileBox(fs::path path) : m_path(std::move(path)) {}
    int32_t Show(std::string_view text, int32_t, std::string_view) override {
        std::ofstream(m_path, std::ios::binary | std::ios::app) << text << '\x1e';
        return platform::mb::AnswerOk;
    }

private:
    fs::path m_path;
};

volatile int g_zero = 0, g_seven = 7;
volatile bool g_keepRecursing = true;
int Recurse(int depth) {
    volatile char frame[512];
    frame[0] = static_cast<char>(depth);
    if (!g_keepRecursing) return frame[0];
    return Recurse(depth + 1) + frame[0];
}

// Run as a child: "<kind> <boxes file>", crashes as the kind says.
TEST(CrashChild, DISABLED_Crashes) {
    const std::string role = qztest::ChildRole();
    const std::string kind = role.substr(0, role.find(' '));
    static FileBox box(platform::PathFromUtf8(role.substr(role.find(' ') + 1)));
    platform::Services().messageBox = &box;
    modException::InstallExceptionFilter();
    if (kind == "access") *static_cast<volatile int*>(nullptr) = 1;
    if (kind == "divide") std::printf("%d\n", g_seven / g_zero);
    if (kind == "stack") std::printf("%d\n", Recurse(0));
    if (kind == "abort") std::abort();
}

TEST(CrashFilterWindows, ACrashInAChildShowsTheThreeBoxesAndEndsItWithItsCode) {
    const struct {
        const char* kind;
        DWORD exitCode;
        const char* name;
    } cases[] = {
        {"access", 0xC0000005, "Access Violation"},
        {"divide", 0xC0000094, "Integer Divide By Zero"},
        {"stack", 0xC00000FD, "Stack Overflow"},
        {"abort", 3, "Unknown (&H40000015)"},
    };
    const fs::path boxes = fs::temp_directory_path() / ("qz-crash-" + std::to_string(::GetCurrentProcessId()));
    // Wine ends a thread whose stack overflowed before any filter runs.
    const bool wine = ::GetProcAddress(::GetModuleHandleW(L"ntdll.dll"), "wine_get_version") != nullptr;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.kind);
        if (wine && std::string(c.kind) == "stack") continue;
        fs::remove(boxes);
        qztest::Child child("CrashChild.DISABLED_Crashes", std::string(c.kind) + " " + boxes.string());
        EXPECT_EQ(child.Wait(), c.exitCode) << std::hex << child.Wait();
        std::ifstream in(boxes, std::ios::binary);
        std::stringstream all;
        all << in.rdbuf();
        std::vector<std::string> shown;
        for (std::string box; std::getline(all, box, '\x1e');) shown.push_back(box);
        ASSERT_EQ(shown.size(), 3u) << all.str();
        EXPECT_EQ(shown[0].rfind("An EXCEPTION has been encountered\r\n", 0), 0u) << shown[0];
        EXPECT_EQ(shown[1], std::string("Exception: ") + c.name);
        EXPECT_EQ(shown[2], std::string("10000\r\nmodException.MyExceptionFilter:10\r\nMyExceptionFilter\r\n") + c.name);
    }
    fs::remove(boxes);
}

TEST(CrashFilterWindows, RemovingPutsThePreviousFilterBack) {
    const LPTOP_LEVEL_EXCEPTION_FILTER before = ::SetUnhandledExceptionFilter(nullptr);
    ::SetUnhandledExceptionFilter(before);
    modException::InstallExceptionFilter();
    modException::InstallExceptionFilter(); // a second installation must not save our own filter
    EXPECT_TRUE(modException::ExceptionFilterInstalled());
    modException::RemoveExceptionFilter();
    EXPECT_FALSE(modException::ExceptionFilterInstalled());
    EXPECT_EQ(::SetUnhandledExceptionFilter(before), before);
}

} // namespace
