// The file-system calls of a qzaddin.exe run on the modules of the current
// folder, made one after another with no work between them, so that a run
// under an emulation of Windows tells the emulation's cost of those calls
// from the program's own time (bench/run --windows).
//
//   qzaddin_file_calls read    each module looked at and read, as loading does
//   qzaddin_file_calls write   the same, then as a writing run: each module
//                              checked (looked at, read again) and its new
//                              version staged, flushed in groups, then each
//                              checked again and put in place
//
// The calls are the program's own (ide/file_access.h, platform/atomic_writes.h);
// every module gets a new version.
#include "platform/win32_api.h"

#include <cstdio>
#include <cwchar>
#include <filesystem>
#include <string>
#include <vector>

#include "ide/file_access.h"
#include "platform/atomic_writes.h"

namespace {

namespace fs = std::filesystem;

// As the write phase starts the flush of what it has staged (apps/qzaddin/writes.cpp).
constexpr size_t kFlushGroup = 64;

bool IsModule(const fs::path& path) {
    const std::wstring ext = path.extension().wstring();
    for (const wchar_t* known : {L".bas", L".cls", L".frm", L".ctl", L".pag", L".dob"})
        if (::lstrcmpiW(ext.c_str(), known) == 0) return true;
    return false;
}

// The change check of a module whose times have not settled: looked at, then its bytes read.
void Check(const fs::path& module) {
    ide::LookAt(module);
    ide::ReadFileBytes(module);
}

} // namespace

int wmain(int argc, wchar_t** argv) {
    const bool write = argc == 2 && std::wcscmp(argv[1], L"write") == 0;
    if (argc != 2 || (!write && std::wcscmp(argv[1], L"read") != 0)) {
        std::fprintf(stderr, "usage: qzaddin_file_calls read|write (in a project's folder)\n");
        return 2;
    }
    try {
        std::vector<fs::path> modules;
        for (const fs::directory_entry& entry : fs::directory_iterator("."))
            if (entry.is_regular_file() && IsModule(entry.path())) modules.push_back(entry.path().filename());
        std::vector<std::string> texts;
        for (const fs::path& module : modules) {
            ide::FileStamp stamp;
            texts.push_back(ide::ReadFileBytes(module, &stamp));
        }
        if (!write) return 0;

        platform::AtomicWrites writes;
        std::vector<size_t> staged;
        for (size_t i = 0; i < modules.size(); ++i) {
            Check(modules[i]);
            staged.push_back(writes.Stage(modules[i], texts[i] + "' a new version\r\n"));
            if (staged.size() % kFlushGroup == 0) writes.StartFlush();
        }
        writes.StartFlush();
        for (size_t i = 0; i < modules.size(); ++i) {
            Check(modules[i]);
            writes.Commit(staged[i]);
        }
    } catch (const std::exception& e) {
        std::fprintf(stderr, "qzaddin_file_calls: %s\n", e.what());
        return 1;
    }
    return 0;
}
