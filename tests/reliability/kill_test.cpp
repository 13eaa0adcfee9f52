// qzaddin killed (SIGKILL) at random moments while it rewrites a large
// project: every file is afterwards its old or its new version byte for byte,
// symlinks stay symlinks, modes and owners stay, and what a killed writer
// leaves is hidden and gone after the next run.
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <csignal>
#include <random>
#include <thread>

#include "cli_harness.h"
#include "generated_projects.h"

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;
using qzcli::Result;
using qzcli::Tree;

bool IsTemporary(const std::string& relative) {
    const std::string name = fs::path(relative).filename().string();
    return name.find(".qztmp-") != std::string::npos;
}

struct Attributes {
    mode_t mode;
    uid_t uid;
    gid_t gid;
    bool operator==(const Attributes&) const = default;
};

Attributes AttributesOf(const fs::path& path) {
    struct stat st {};
    ::stat(path.c_str(), &st);
    return {st.st_mode & 07777, st.st_uid, st.st_gid};
}

class KillMidway : public qzcli::CliTest {
protected:
    // The project's files and the folder a symlinked module's file lives in, as one tree.
    Tree Files() {
        Tree tree = qzcli::Snapshot(proj);
        for (auto& [name, bytes] : qzcli::Snapshot(elsewhere))
            tree["../elsewhere/" + name] = bytes;
        return tree;
    }

    fs::path proj, elsewhere = dir / "elsewhere";
};

TEST_F(KillMidway, EveryFileIsItsOldOrItsNewVersion) {
    // The Windows build's replace is tested where it is made (tests/platform).
    if (qzcli::UnderLauncher()) GTEST_SKIP() << "POSIX stop hook, modes, owners and symlinks";
    const auto generated = qztest::GeneratedProject(11, 200000);
    ASSERT_TRUE(generated);
    proj = CopyOf(*generated, "proj");
    fs::path vbp;
    std::vector<fs::path> modules;
    for (const auto& entry : fs::directory_iterator(proj)) {
        if (entry.path().extension() == ".vbp")
            vbp = entry.path();
        else if (entry.path().extension() == ".bas" || entry.path().extension() == ".cls")
            modules.push_back(entry.path());
    }
    std::sort(modules.begin(), modules.end());
    ASSERT_FALSE(vbp.empty());
    ASSERT_GE(modules.size(), 3u);

    // One module is a symlink to a file in another folder; two have modes (and, as root, an owner) of their
    // own.
    fs::create_directories(elsewhere);
    const fs::path linked = modules[0];
    fs::rename(linked, elsewhere / linked.filename());
    fs::create_symlink(fs::path("..") / "elsewhere" / linked.filename(), linked);
    const fs::path linkText = fs::read_symlink(linked);
    ::chmod(modules[1].c_str(), 0600);
    ::chmod(modules[2].c_str(), 0664);
    if (::geteuid() == 0) {
        ASSERT_EQ(::chown(modules[2].c_str(), 65534, 65534), 0);
    }
    std::map<fs::path, Attributes> attributes;
    for (const fs::path& m : {modules[1], modules[2], elsewhere / linked.filename()})
        attributes[m] = AttributesOf(m);

    const Tree before = Files();
    const std::vector<std::string> args{"add-error-handling", fs::relative(vbp, dir).string()};
    auto restore = [&](const Tree& now) {
        for (const auto& [name, bytes] : before)
            if (now.at(name) != bytes)
                qzcli::WriteFile(proj / name, bytes); // through the link, keeping mode and owner
    };

    // One whole run, paused before its first write, tells the new versions and how long writing takes.
    extraEnv = {"QZADDIN_TEST_STOP_AT=before-write"};
    Clock::time_point start = Clock::now(), writing{};
    whileRunning = [&](pid_t pid) {
        int status = 0;
        ASSERT_EQ(::waitpid(pid, &status, WUNTRACED), pid);
        ASSERT_TRUE(WIFSTOPPED(status));
        writing = Clock::now();
        ::kill(pid, SIGCONT);
    };
    const Result whole = Run(args);
    const auto runTime = Clock::now() - start, writeTime = Clock::now() - writing;
    ASSERT_EQ(whole.exit, 0) << whole.err;
    const Tree after = Files();
    size_t changed = 0;
    for (const auto& [name, bytes] : before)
        changed += after.at(name) != bytes;
    ASSERT_GT(changed, modules.size() / 2) << "most modules get error handling";
    restore(after);

    std::random_device device;
    const unsigned seed = device();
    SCOPED_TRACE("seed " + std::to_string(seed));
    std::mt19937 random(seed);
    int runs = 0, caughtWriting = 0;
    // As many runs as fit in the time (a sanitizer build manages a few, an optimised one dozens).
    const auto budget = std::chrono::seconds(15);
    while (runs < 2 || (runs < 40 && Clock::now() - start < budget)) {
        SCOPED_TRACE("run " + std::to_string(runs));
        // Every other run is killed while it writes (well inside that phase, so
        // that a slower or faster run still dies in it); the others at any moment.
        // The first dies with every file staged and none renamed, which a loaded
        // machine's timing cannot make it miss.
        const bool whileWriting = runs % 2 == 0;
        const bool staged = runs == 0;
        const auto delay = std::chrono::duration_cast<Clock::duration>(
            whileWriting ? writeTime * std::uniform_real_distribution<double>(0.05, 0.8)(random)
                         : runTime * std::uniform_real_distribution<double>(0.0, 1.0)(random));
        extraEnv.clear();
        if (whileWriting)
            extraEnv = {staged ? "QZADDIN_TEST_STOP_AT=before-rename" : "QZADDIN_TEST_STOP_AT=before-write"};
        whileRunning = [&](pid_t pid) {
            if (whileWriting) {
                int status = 0;
                ASSERT_EQ(::waitpid(pid, &status, WUNTRACED), pid);
                ASSERT_TRUE(WIFSTOPPED(status));
                if (staged) {
                    ::kill(pid, SIGKILL);
                    return;
                }
                ::kill(pid, SIGCONT);
            }
            std::this_thread::sleep_for(delay);
            ::kill(pid, SIGKILL);
        };
        const Result killed = Run(args);
        ++runs;
        ASSERT_FALSE(killed.timedOut);

        const Tree now = Files();
        size_t fresh = 0;
        bool temporary = false;
        for (const auto& [name, bytes] : now) {
            if (IsTemporary(name)) {
                temporary = true;
                EXPECT_EQ(fs::path(name).filename().string()[0], '.') << name << " is not hidden";
                continue;
            }
            ASSERT_TRUE(before.count(name)) << name << " was not there before";
            EXPECT_TRUE(bytes == before.at(name) || bytes == after.at(name))
                << name << " is neither old nor new";
            fresh += bytes != before.at(name);
        }
        for (const auto& [name, bytes] : before)
            EXPECT_TRUE(now.count(name)) << name << " is gone";
        EXPECT_TRUE(fs::is_symlink(linked));
        EXPECT_EQ(fs::read_symlink(linked), linkText);
        for (const auto& [path, attrs] : attributes)
            EXPECT_EQ(AttributesOf(path), attrs) << path;
        if (temporary || (fresh > 0 && fresh < changed)) ++caughtWriting;
        restore(now);
    }
    EXPECT_GT(caughtWriting, 0) << "no kill fell into the writing";

    // The next run takes away what the killed writers left.
    extraEnv.clear();
    whileRunning = nullptr;
    ASSERT_EQ(Run({"status", args[1]}).exit, 0);
    for (const auto& [name, bytes] : Files())
        EXPECT_FALSE(IsTemporary(name)) << name << " is left";
    std::printf("[   INFO   ] %d runs killed (%d while writing) in %.1f s; one whole run %.2f s, its writing "
                "%.3f s\n",
                runs, caughtWriting, std::chrono::duration<double>(Clock::now() - start).count(),
                std::chrono::duration<double>(runTime).count(),
                std::chrono::duration<double>(writeTime).count());
}

} // namespace
