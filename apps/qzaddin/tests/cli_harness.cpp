/*
 * Runs a command-line program as a child process for tests and gathers its exit code and output.
 * Start builds the command line, environment and stdin and spawns the child; Finish waits within
 * the timeout, then reads the captured files; Run joins the two with a hook between them, and
 * AwaitStop and Resume let a test hold the child midway. Whether a launcher is set decides how
 * settings, paths, typed input and stops are handled: natively the settings are an ini file in the
 * test's own folder, under a launcher they are registry values reached with `reg`.
 */
#include "cli_harness.h"

#include <fcntl.h>
#include <pty.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <sstream>
#include <thread>

extern char** environ;

namespace qzcli {

namespace fs = std::filesystem;

// Binary mode keeps CRLF as it is. A file that can't be opened gives an empty string, which
// StoredValues relies on when no settings were written.
std::string ReadFile(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream bytes;
    bytes << in.rdbuf();
    return bytes.str();
}

// Replaces the whole file. The folder must exist already; the temporary stream closes at the end
// of the statement, so the bytes can be read back at once.
void WriteFile(const fs::path& path, const std::string& bytes) {
    std::ofstream(path, std::ios::binary) << bytes;
}

// Keys are relative to root, so the same file has the same key in a copy elsewhere. Only regular
// files count: an empty folder leaves no trace.
Tree Snapshot(const fs::path& root) {
    Tree tree;
    for (const auto& entry : fs::recursive_directory_iterator(root))
        if (entry.is_regular_file()) tree[fs::relative(entry.path(), root).string()] = ReadFile(entry.path());
    return tree;
}

// Rebuilds each named file in `out` from its old lines and the hunks, then writes it whole. Hunks
// must come in ascending order, since `next` only moves forward, and the path after "--- " is
// taken as it stands, relative to root.
void ApplyUnifiedDiff(const fs::path& root, const std::string& diff) {
    std::istringstream in(diff);
    std::string line;
    std::vector<std::string> old, out;
    fs::path file;
    size_t next = 0; // index in `old` of the first line not yet copied
    char last = 0;   // the kind of the diff line before
    // Each piece keeps its line end, so joining them gives the same bytes back: "a\r\nb" becomes
    // "a\r\n" and "b". Empty text gives no lines.
    auto lines = [](const std::string& text) {
        std::vector<std::string> result;
        for (size_t start = 0; start < text.size();) {
            size_t end = text.find('\n', start);
            end = end == std::string::npos ? text.size() : end + 1;
            result.push_back(text.substr(start, end - start));
            start = end;
        }
        return result;
    };
    // Copies what follows the last hunk and writes the file. Clearing `file` makes the call before
    // the first header, or on an empty diff, do nothing.
    auto finish = [&] {
        if (file.empty()) return;
        for (; next < old.size(); ++next)
            out.push_back(old[next]);
        std::string text;
        for (const auto& l : out)
            text += l;
        WriteFile(file, text);
        out.clear();
        file.clear();
    };
    while (std::getline(in, line)) {
        if (line.rfind("--- ", 0) == 0) {
            finish();
            file = root / line.substr(4);
            old = lines(ReadFile(file));
            next = 0;
            std::getline(in, line); // +++
        } else if (line.rfind("@@ -", 0) == 0) {
            // stoul stops at the first character that is no digit, so "5,3 +5,4 @@" gives 5.
            size_t start = std::stoul(line.substr(4));
            const size_t comma = line.find(',', 4), space = line.find(' ', 4);
            // The count may be left out and is then 1. The comma must come before the first space,
            // or it would belong to the new file's range.
            const size_t count = comma < space ? std::stoul(line.substr(comma + 1)) : 1;
            if (count > 0) --start;
            for (; next < start; ++next)
                out.push_back(old[next]);
        } else if (line.rfind("\\ No newline", 0) == 0) {
            // An added line without a line end: take back the one put after it.
            if (last == '+' && !out.empty()) out.back().pop_back();
        } else if (!line.empty()) {
            // getline took the "\n" off, so it is put back; a "\r" before it is still in the line.
            const std::string body = line.substr(1) + "\n";
            last = line[0];
            if (line[0] == ' ') {
                // Taken from the old file, not the diff, so a last line without a line end stays
                // that way.
                out.push_back(old[next++]);
            } else if (line[0] == '-') {
                ++next;
            } else if (line[0] == '+') {
                out.push_back(body);
            }
        }
    }
    // The last file has no header after it to trigger the write.
    finish();
}

// The last line gets its CRLF too: {"a", "b"} gives "a\r\nb\r\n".
std::string Lines(const std::vector<std::string>& lines) {
    std::string text;
    for (const auto& l : lines)
        text += l + "\r\n";
    return text;
}

std::string BasModule(const std::string& name, const std::vector<std::string>& lines) {
    return "Attribute VB_Name = \"" + name + "\"\r\n" + Lines(lines);
}

namespace {

// Under a launcher each test keeps its settings under a registry key of its own
// (QZADDIN_TEST_REGISTRY_KEY), so that no test sees another's and none has to empty the store.
constexpr const char* kTestKeys = "Software\\qzaddin-tests";

// A program of the launcher's system (`reg` under Wine), its output and exit code.
std::pair<int, std::string> RunBeside(const std::string& arguments) {
    std::string command;
    for (const std::string& word : Launcher())
        command += "'" + word + "' ";
    command += arguments + " 2>/dev/null";
    std::string out;
    std::FILE* pipe = ::popen(command.c_str(), "r");
    if (!pipe) return {-1, out};
    char buffer[4096];
    for (size_t n; (n = std::fread(buffer, 1, sizeof buffer, pipe)) > 0;)
        out.append(buffer, n);
    const int status = ::pclose(pipe);
    return {WIFEXITED(status) ? WEXITSTATUS(status) : -1, out};
}

// The %APPDATA% of the launcher's Windows user: Wine sets it from its prefix,
// whatever the environment says.
fs::path LauncherAppData() {
    // An empty variable counts as unset. With WINEPREFIX=/p and USER=ann the result is
    // /p/drive_c/users/ann/AppData/Roaming.
    const char* prefix = std::getenv("WINEPREFIX");
    const char* home = std::getenv("HOME");
    const fs::path root = prefix && *prefix ? fs::path(prefix) : fs::path(home ? home : "/") / ".wine";
    const char* user = std::getenv("USER");
    return root / "drive_c" / "users" / (user && *user ? user : "root") / "AppData" / "Roaming";
}

} // namespace

// Uses the short root name for `reg` commands, while StoreName spells the root out. It makes sense
// only under a launcher, as the constructor sets m_registryKey only there.
std::string CliTest::StoreKey() const {
    return "HKCU\\" + m_registryKey + "\\qzAddIn2";
}

std::string CliTest::StoreName() const {
    if (!UnderLauncher()) return (config / "qzAddIn2" / "settings.ini").string();
    return "HKEY_CURRENT_USER\\" + m_registryKey + "\\qzAddIn2";
}

// Natively the config folder belongs to this test alone, so it must be wholly empty. Under a
// launcher it is the user's shared AppData, so only the names the constructor clears are looked
// for, then the registry key.
bool CliTest::NothingStored() {
    if (!UnderLauncher()) return fs::is_empty(config);
    for (const char* ours : {"qzAddIn2", "vbaddin.ini", "vbaddin.ini.lock"})
        if (fs::exists(config / ours)) return false;
    return !StoreExists();
}

bool CliTest::StoreExists() {
    if (!UnderLauncher()) return fs::exists(config / "qzAddIn2" / "settings.ini");
    // `reg query` exits with 0 only when it finds the key.
    return RunBeside("reg query '" + StoreKey() + "'").first == 0;
}

// Returns an empty map when the store or the section does not exist, in both branches.
std::map<std::string, std::string> CliTest::StoredValues(const std::string& section) {
    std::map<std::string, std::string> values;
    if (!UnderLauncher()) {
        std::istringstream in(ReadFile(config / "qzAddIn2" / "settings.ini"));
        std::string current;
        for (std::string line; std::getline(in, line);) {
            // Cuts both brackets off: "[View]" has 6 characters, of which 4 are kept from index 1.
            // Values are split at the first "=", so later ones stay in the value.
            if (line.size() > 1 && line.front() == '[')
                current = line.substr(1, line.size() - 2);
            else if (const size_t eq = line.find('='); current == section && eq != std::string::npos)
                values[line.substr(0, eq)] = line.substr(eq + 1);
        }
        return values;
    }
    // "    Name    REG_SZ    value" lines.
    std::istringstream in(RunBeside("reg query '" + StoreKey() + "\\" + section + "'").second);
    for (std::string line; std::getline(in, line);) {
        if (!line.empty() && line.back() == '\r') line.pop_back();
        const size_t type = line.find("    REG_SZ    ");
        // Skips the line that repeats the key's name, blank lines and values of other types.
        if (type == std::string::npos || line.rfind("    ", 0) != 0) continue;
        // The separator is 14 characters long: four spaces, REG_SZ, four spaces. For "    Name
        // REG_SZ    x" it starts at 8, so the name is 4 characters from index 4 and the value
        // starts at 22.
        values[line.substr(4, type - 4)] = line.substr(type + 14);
    }
    return values;
}

// Natively each call rewrites the whole file with this one section; under a launcher the values
// are added to what the key holds. ASSERT_EQ returns at the first failed `reg add`, leaving the
// rest unwritten.
void CliTest::StoreValues(const std::string& section,
                          const std::vector<std::pair<std::string, std::string>>& values) {
    if (!UnderLauncher()) {
        std::string text = "[" + section + "]\n";
        for (const auto& [key, value] : values)
            text += key + "=" + value + "\n";
        fs::create_directories(config / "qzAddIn2");
        WriteFile(config / "qzAddIn2" / "settings.ini", text);
        return;
    }
    for (const auto& [key, value] : values)
        ASSERT_EQ(
            RunBeside("reg add '" + StoreKey() + "\\" + section + "' /v '" + key + "' /d '" + value + "' /f")
                .first,
            0);
}

CliTest::CliTest() {
    static int serial = 0;
    // The process id keeps parallel test processes apart, the serial number the tests within one
    // process. The registry key below uses the same pair.
    dir = fs::temp_directory_path() /
          ("qzaddin-cli-" + std::to_string(::getpid()) + "-" + std::to_string(++serial));
    // A process with the same id may have left a folder of this name behind.
    fs::remove_all(dir);
    fs::create_directories(dir);
    config = dir / "config";
    if (UnderLauncher()) {
        // One Windows user for every test: each starts with no settings and no add-in list.
        config = LauncherAppData();
        for (const char* ours : {"qzAddIn2", "vbaddin.ini", "vbaddin.ini.lock"})
            fs::remove_all(config / ours);
        m_registryKey =
            std::string(kTestKeys) + "\\" + std::to_string(::getpid()) + "-" + std::to_string(serial);
    }
    fs::create_directories(config);
}

// Errors go to `ec`, as a destructor must not throw. Only `dir` is removed: under a launcher
// `config` lies outside it and stays.
CliTest::~CliTest() {
    std::error_code ec;
    // Read-only files left by a test must not stop the clean-up.
    for (auto it = fs::recursive_directory_iterator(dir, ec); it != fs::recursive_directory_iterator(); ++it)
        fs::permissions(it->path(), fs::perms::owner_write, fs::perm_options::add, ec);
    fs::remove_all(dir, ec);
}

// The copy lies in the test's folder and goes with it. The name should be a fresh one, because
// copying onto an existing file throws.
fs::path CliTest::CopyOf(const fs::path& source, const std::string& name) {
    const fs::path target = dir / name;
    fs::copy(source, target, fs::copy_options::recursive);
    return target;
}

// The environment variable wins over the path compiled in, unless it is empty.
std::string Binary() {
    const char* binary = std::getenv("QZADDIN_BINARY");
    return binary && *binary ? binary : QZADDIN_BINARY;
}

// Splits at white space without regard to quotes, so a path with a space can't be one word. Unset
// or blank means no launcher.
std::vector<std::string> Launcher() {
    std::vector<std::string> words;
    std::istringstream in(std::getenv("QZADDIN_LAUNCHER") ? std::getenv("QZADDIN_LAUNCHER") : "");
    for (std::string word; in >> word;)
        words.push_back(word);
    return words;
}

bool UnderLauncher() {
    return !Launcher().empty();
}

// "/tmp/a/b.bas" becomes "Z:\tmp\a\b.bas". The path must be absolute, since a drive letter without
// a root is relative to that drive's current folder.
std::string NativePath(const fs::path& absolute) {
    if (!UnderLauncher()) return absolute.string();
    std::string path = "Z:" + absolute.string(); // Wine's drive of the whole file system
    std::replace(path.begin(), path.end(), '/', '\\');
    return path;
}

Result CliTest::Run(const std::vector<std::string>& args, bool stdinTty, const std::string& input) {
    Running running = Start(args, stdinTty, input);
    // The hook gets the process id while the child has not been waited for yet. Its time does not
    // count against the timeout, which Finish starts.
    if (running.pid > 0 && whileRunning) whileRunning(running.pid);
    return Finish(running);
}

CliTest::Running CliTest::Start(const std::vector<std::string>& args, bool stdinTty,
                                const std::string& input) {
    // The order is wrapper, launcher, program, arguments, so the wrapper encloses all the rest.
    std::vector<std::string> argv = wrapper;
    const std::vector<std::string> launcher = Launcher();
    argv.insert(argv.end(), launcher.begin(), launcher.end());
    argv.push_back(Binary());
    argv.insert(argv.end(), args.begin(), args.end());
    // These pointers lead into the strings of `argv`, which must not change from here until the
    // spawn. The same holds for `cenv` and `env`.
    std::vector<char*> cargv;
    for (auto& a : argv)
        cargv.push_back(a.data());
    cargv.push_back(nullptr);

    std::vector<std::string> env{"XDG_CONFIG_HOME=" + config.string()};
    if (!m_registryKey.empty()) env.push_back("QZADDIN_TEST_REGISTRY_KEY=" + m_registryKey);
    // The inherited setting is left out so that it can't compete with the test's own; 16 is the
    // length of the name with its "=".
    for (char** e = environ; *e; ++e)
        if (std::strncmp(*e, "XDG_CONFIG_HOME=", 16) != 0) env.emplace_back(*e);
    env.insert(env.end(), extraEnv.begin(), extraEnv.end());
    std::vector<char*> cenv;
    for (auto& e : env)
        cenv.push_back(e.data());
    cenv.push_back(nullptr);

    Running running;
    // Each start gets its own pair of files, so several children can run side by side.
    const std::string n = std::to_string(++m_started);
    running.outFile = dir / (".stdout" + n);
    running.errFile = dir / (".stderr" + n);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    // Wine makes a terminal its console, which drops what was typed before it
    // started and takes CR for Enter: there the input is typed at the question.
    if (stdinTty && UnderLauncher()) running.typeAtQuestion = input;
    if (stdinTty) {
        // The parent keeps both ends open until Finish; input written now waits in the terminal
        // until the child reads it.
        EXPECT_EQ(::openpty(&running.master, &running.slave, nullptr, nullptr, nullptr), 0);
        if (!running.typeAtQuestion) {
            EXPECT_EQ(::write(running.master, input.data(), input.size()),
                      static_cast<ssize_t>(input.size()));
        }
        posix_spawn_file_actions_adddup2(&actions, running.slave, 0);
    } else {
        // Without a terminal the `input` parameter has no effect: stdin comes from the file
        // `stdinFrom`, or is empty.
        const std::string input = stdinFrom.empty() ? std::string("/dev/null") : stdinFrom.string();
        posix_spawn_file_actions_addopen(&actions, 0, input.c_str(), O_RDONLY, 0);
    }
    posix_spawn_file_actions_addopen(&actions, 1, running.outFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC,
                                     0644);
    posix_spawn_file_actions_addopen(&actions, 2, running.errFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC,
                                     0644);
    // The child starts in the test's folder, so that paths stay short and relative.
    const fs::path before = fs::current_path();
    fs::current_path(dir);
    // The folder has changed by now, so a relative program path with a slash would be looked up
    // from `dir`. A pid of -1 tells Run and Finish that there is nothing to wait for.
    if (posix_spawnp(&running.pid, cargv[0], &actions, nullptr, cargv.data(), cenv.data()) != 0)
        running.pid = -1;
    fs::current_path(before);
    posix_spawn_file_actions_destroy(&actions);
    return running;
}

// Natively waits for a real stop signal, which WUNTRACED reports. Under a launcher a file in the
// child's starting folder marks the stop, so it is polled for until the child ends or the timeout
// passes.
bool CliTest::AwaitStop(pid_t pid) {
    if (!UnderLauncher()) {
        int status = 0;
        return ::waitpid(pid, &status, WUNTRACED) == pid && WIFSTOPPED(status);
    }
    const auto deadline = std::chrono::steady_clock::now() + timeout;
    while (!fs::exists(dir / kStopFile)) {
        siginfo_t info{};
        // WNOWAIT leaves an ended child to be collected, so that Finish still gets its exit code.
        // With WNOHANG, si_pid stays 0 while the child runs.
        const bool ended = ::waitid(P_PID, static_cast<id_t>(pid), &info, WEXITED | WNOHANG | WNOWAIT) != 0 ||
                           info.si_pid != 0;
        if (ended || std::chrono::steady_clock::now() > deadline) return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    return true;
}

// Ends the stop that AwaitStop saw, by the same means: the marker file or the signal.
void CliTest::Resume(pid_t pid) {
    if (UnderLauncher())
        fs::remove(dir / kStopFile);
    else
        ::kill(pid, SIGCONT);
}

Result CliTest::Finish(Running& running) {
    Result result;
    if (running.pid > 0) {
        const auto deadline = std::chrono::steady_clock::now() + timeout;
        int status = 0;
        // Doubles with each round up to 10 ms, so short runs are noticed quickly and long ones
        // cost little.
        auto pause = std::chrono::microseconds(100);
        // Typed again while the question stands unanswered: the console may still
        // drop what comes before it reads (it empties the terminal's input as it starts).
        auto lastTyped = std::chrono::steady_clock::time_point{};
        while (::waitpid(running.pid, &status, WNOHANG) == 0) {
            if (running.typeAtQuestion &&
                std::chrono::steady_clock::now() - lastTyped > std::chrono::milliseconds(500)) {
                const std::string told = ReadFile(running.errFile);
                // The question must be the last thing on stderr; any output after it means it was
                // answered. Typing is repeated at most every 500 ms.
                if (told.ends_with("[y/N] ") || told.ends_with("[Y/n] ")) {
                    std::string keys = *running.typeAtQuestion;
                    std::replace(keys.begin(), keys.end(), '\n', '\r');
                    EXPECT_EQ(::write(running.master, keys.data(), keys.size()),
                              static_cast<ssize_t>(keys.size()));
                    lastTyped = std::chrono::steady_clock::now();
                }
            }
            if (std::chrono::steady_clock::now() > deadline) {
                ::kill(running.pid, SIGKILL);
                ::waitpid(running.pid, &status, 0);
                // The killed child has been collected above, so `status` is valid and the exit
                // code becomes 128 + 9 = 137.
                result.timedOut = true;
                break;
            }
            std::this_thread::sleep_for(pause);
            pause = std::min(pause * 2, std::chrono::microseconds(10000));
        }
        // Death by a signal is given as 128 plus its number, as shells do.
        result.exit = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
    }
    if (running.master >= 0) ::close(running.master);
    if (running.slave >= 0) ::close(running.slave);
    result.out = ReadFile(running.outFile);
    result.err = ReadFile(running.errFile);
    // Removed so that the captures don't show up among the files a test finds in its folder.
    fs::remove(running.outFile);
    fs::remove(running.errFile);
    // Forgets the process id and the closed descriptors, which the system may give out again.
    running = {};
    return result;
}

} // namespace qzcli
