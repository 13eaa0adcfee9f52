#include "cli_harness.h"

#include <fcntl.h>
#include <pty.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <cstring>
#include <fstream>
#include <sstream>
#include <thread>

extern char** environ;

namespace qzcli {

namespace fs = std::filesystem;

std::string ReadFile(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream bytes;
    bytes << in.rdbuf();
    return bytes.str();
}

void WriteFile(const fs::path& path, const std::string& bytes) {
    std::ofstream(path, std::ios::binary) << bytes;
}

Tree Snapshot(const fs::path& root) {
    Tree tree;
    for (const auto& entry : fs::recursive_directory_iterator(root))
        if (entry.is_regular_file()) tree[fs::relative(entry.path(), root).string()] = ReadFile(entry.path());
    return tree;
}

void ApplyUnifiedDiff(const fs::path& root, const std::string& diff) {
    std::istringstream in(diff);
    std::string line;
    std::vector<std::string> old, out;
    fs::path file;
    size_t next = 0; // index in `old` of the first line not yet copied
    char last = 0;   // the kind of the diff line before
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
            size_t start = std::stoul(line.substr(4));
            const size_t comma = line.find(',', 4), space = line.find(' ', 4);
            const size_t count = comma < space ? std::stoul(line.substr(comma + 1)) : 1;
            if (count > 0) --start;
            for (; next < start; ++next)
                out.push_back(old[next]);
        } else if (line.rfind("\\ No newline", 0) == 0) {
            // An added line without a line end: take back the one put after it.
            if (last == '+' && !out.empty()) out.back().pop_back();
        } else if (!line.empty()) {
            const std::string body = line.substr(1) + "\n";
            last = line[0];
            if (line[0] == ' ') {
                out.push_back(old[next++]);
            } else if (line[0] == '-') {
                ++next;
            } else if (line[0] == '+') {
                out.push_back(body);
            }
        }
    }
    finish();
}

std::string BasModule(const std::string& name, const std::vector<std::string>& lines) {
    std::string text = "Attribute VB_Name = \"" + name + "\"\r\n";
    for (const auto& l : lines)
        text += l + "\r\n";
    return text;
}

CliTest::CliTest() {
    static int serial = 0;
    dir = fs::temp_directory_path() /
          ("qzaddin-cli-" + std::to_string(::getpid()) + "-" + std::to_string(++serial));
    fs::remove_all(dir);
    fs::create_directories(dir);
    config = dir / "config";
    fs::create_directories(config);
}

CliTest::~CliTest() {
    std::error_code ec;
    // Read-only files left by a test must not stop the clean-up.
    for (auto it = fs::recursive_directory_iterator(dir, ec); it != fs::recursive_directory_iterator(); ++it)
        fs::permissions(it->path(), fs::perms::owner_write, fs::perm_options::add, ec);
    fs::remove_all(dir, ec);
}

fs::path CliTest::CopyOf(const fs::path& source, const std::string& name) {
    const fs::path target = dir / name;
    fs::copy(source, target, fs::copy_options::recursive);
    return target;
}

Result CliTest::Run(const std::vector<std::string>& args, bool stdinTty, const std::string& input) {
    Running running = Start(args, stdinTty, input);
    if (running.pid > 0 && whileRunning) whileRunning(running.pid);
    return Finish(running);
}

CliTest::Running CliTest::Start(const std::vector<std::string>& args, bool stdinTty,
                                const std::string& input) {
    std::vector<std::string> argv{QZADDIN_BINARY};
    argv.insert(argv.end(), args.begin(), args.end());
    std::vector<char*> cargv;
    for (auto& a : argv)
        cargv.push_back(a.data());
    cargv.push_back(nullptr);

    std::vector<std::string> env{"XDG_CONFIG_HOME=" + config.string()};
    for (char** e = environ; *e; ++e)
        if (std::strncmp(*e, "XDG_CONFIG_HOME=", 16) != 0) env.emplace_back(*e);
    env.insert(env.end(), extraEnv.begin(), extraEnv.end());
    std::vector<char*> cenv;
    for (auto& e : env)
        cenv.push_back(e.data());
    cenv.push_back(nullptr);

    Running running;
    const std::string n = std::to_string(++m_started);
    running.outFile = dir / (".stdout" + n);
    running.errFile = dir / (".stderr" + n);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    if (stdinTty) {
        EXPECT_EQ(::openpty(&running.master, &running.slave, nullptr, nullptr, nullptr), 0);
        EXPECT_EQ(::write(running.master, input.data(), input.size()), static_cast<ssize_t>(input.size()));
        posix_spawn_file_actions_adddup2(&actions, running.slave, 0);
    } else {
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
    if (posix_spawn(&running.pid, cargv[0], &actions, nullptr, cargv.data(), cenv.data()) != 0)
        running.pid = -1;
    fs::current_path(before);
    posix_spawn_file_actions_destroy(&actions);
    return running;
}

Result CliTest::Finish(Running& running) {
    Result result;
    if (running.pid > 0) {
        const auto deadline = std::chrono::steady_clock::now() + timeout;
        int status = 0;
        auto pause = std::chrono::microseconds(100);
        while (::waitpid(running.pid, &status, WNOHANG) == 0) {
            if (std::chrono::steady_clock::now() > deadline) {
                ::kill(running.pid, SIGKILL);
                ::waitpid(running.pid, &status, 0);
                result.timedOut = true;
                break;
            }
            std::this_thread::sleep_for(pause);
            pause = std::min(pause * 2, std::chrono::microseconds(10000));
        }
        result.exit = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
    }
    if (running.master >= 0) ::close(running.master);
    if (running.slave >= 0) ::close(running.slave);
    result.out = ReadFile(running.outFile);
    result.err = ReadFile(running.errFile);
    fs::remove(running.outFile);
    fs::remove(running.errFile);
    running = {};
    return result;
}

} // namespace qzcli
