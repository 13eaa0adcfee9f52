// The progress line: shown only for a run over several modules that lasts,
// its percentage following the count, without escapes where none are taken.
#include <gtest/gtest.h>

#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <thread>

#include "cli_harness.h"
#include "progress.h"

namespace {

// What the progress line wrote to stderr while `work` ran.
template <class Work> std::string Stderr(Work work) {
    // Text buffered before this point still belongs to the real stderr, so it is flushed before
    // descriptor 2 is turned to the file.
    std::fflush(stderr);
    char name[] = "/tmp/qzaddin-progress-XXXXXX";
    // mkstemp writes the chosen name over the Xs, which is why `name` is a writable array.
    const int file = ::mkstemp(name);
    const int saved = ::dup(STDERR_FILENO);
    ::dup2(file, STDERR_FILENO);
    work();
    // What `work` left in the buffer must reach the file before descriptor 2 is turned back.
    std::fflush(stderr);
    ::dup2(saved, STDERR_FILENO);
    ::close(saved);
    ::close(file);
    const std::string text = qzcli::ReadFile(name);
    ::unlink(name);
    return text;
}

// Longer than the half second a run must last before the line shows.
constexpr auto kLasting = std::chrono::milliseconds(600);

TEST(Progress, ShowsOnlyForLastingRunsOverSeveralModules) {
    EXPECT_EQ(Stderr([] {
                  cli::Progress quick(true, true);
                  quick.Step("modA", 1, 4);
                  quick.Step("modB", 2, 4);
              }),
              "")
        << "a run shorter than half a second shows no bar";
    // The sleep meets the time condition here, so the total of 1 alone keeps the line away.
    EXPECT_EQ(Stderr([] {
                  cli::Progress one(true, true);
                  std::this_thread::sleep_for(kLasting);
                  one.Step("modA", 1, 1);
              }),
              "")
        << "nor does a run over one module";
}

TEST(Progress, PercentageFollowsTheCount) {
    const std::string shown = Stderr([] {
        cli::Progress progress(true, true);
        std::this_thread::sleep_for(kLasting);
        progress.Step("modA", 1, 4);
        progress.Step("modC", 3, 4);
        progress.Clear();
    });
    // The percentage counts the modules finished before the named one: (1 - 1) / 4 is 0%, and (3 -
    // 1) / 4 is 50% below.
    EXPECT_NE(shown.find("1/4 0% modA\033[K"), std::string::npos) << shown;
    EXPECT_NE(shown.find("3/4 50% modC\033[K"), std::string::npos) << shown;
    EXPECT_EQ(shown.find("100%"), std::string::npos) << shown;
}

TEST(Progress, NoEscapesWhereTheTerminalTakesNone) {
    const std::string shown = Stderr([] {
        cli::Progress progress(true, false);
        std::this_thread::sleep_for(kLasting);
        // The longer name comes first, so the shorter line after it has leftovers to cover without
        // \033[K.
        progress.Step("clsLongerName", 1, 2);
        progress.Step("modB", 2, 2);
        progress.Clear();
    });
    EXPECT_EQ(shown.find('\033'), std::string::npos) << shown;
    EXPECT_NE(shown.find("2/2 50% modB"), std::string::npos) << shown;
    EXPECT_TRUE(shown.ends_with("\r")) << "the line is wiped with spaces";
}

} // namespace
