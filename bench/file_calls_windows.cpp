// The file-system calls of a qzaddin.exe run on the modules of the current
// folder, made one after another with no work between them, so that a run
// under an emulation of Windows tells the emulation's cost of those calls
// from the program's own time (bench/run --windows).
//
//   qzaddin_file_calls read    each module looked at and read, as loading does
//   qzaddin_file_calls write   the same, then as a writing run: each module
//                              checked (looked at, read again) and its new
//                              version staged in a hidden temporary, all flushed
//                              at once, then each checked again, given its
//                              attributes and renamed into place
//
// The calls are those of src/ide/file_access_windows.cpp and
// src/platform/profile_file_windows.cpp; every module gets a new version.
#include <windows.h>
#include <winternl.h>

#include <atomic>
#include <cstdio>
#include <cstring>
#include <string>
#include <thread>
#include <vector>

extern "C" NTSTATUS NTAPI NtQueryFullAttributesFile(POBJECT_ATTRIBUTES attributes,
                                                    PFILE_NETWORK_OPEN_INFORMATION information);

namespace {

bool IsModule(const std::wstring& name) {
    const size_t dot = name.rfind(L'.');
    if (dot == std::wstring::npos) return false;
    const std::wstring ext = name.substr(dot);
    for (const wchar_t* known : {L".bas", L".cls", L".frm", L".ctl", L".pag", L".dob"})
        if (::lstrcmpiW(ext.c_str(), known) == 0) return true;
    return false;
}

std::vector<std::wstring> Modules() {
    std::vector<std::wstring> names;
    WIN32_FIND_DATAW found;
    HANDLE listing = ::FindFirstFileW(L"*", &found);
    if (listing == INVALID_HANDLE_VALUE) return names;
    do {
        if (!(found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) && IsModule(found.cFileName))
            names.emplace_back(found.cFileName);
    } while (::FindNextFileW(listing, &found));
    ::FindClose(listing);
    return names;
}

void LookAt(const std::wstring& path) {
    UNICODE_STRING ntPath{};
    if (!::RtlDosPathNameToNtPathName_U(path.c_str(), &ntPath, nullptr, nullptr)) return;
    OBJECT_ATTRIBUTES attributes{};
    InitializeObjectAttributes(&attributes, &ntPath, OBJ_CASE_INSENSITIVE, nullptr, nullptr);
    FILE_NETWORK_OPEN_INFORMATION info{};
    NtQueryFullAttributesFile(&attributes, &info);
    ::RtlFreeUnicodeString(&ntPath);
}

std::string ReadBytes(const std::wstring& path) {
    HANDLE file = ::CreateFileW(path.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                                nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL | FILE_FLAG_SEQUENTIAL_SCAN, nullptr);
    if (file == INVALID_HANDLE_VALUE) return {};
    ::GetFileType(file);
    IO_STATUS_BLOCK io{};
    FILE_BASIC_INFORMATION basic{};
    FILE_STANDARD_INFORMATION standard{};
    ::NtQueryInformationFile(file, &io, &basic, sizeof basic, FileBasicInformation);
    ::NtQueryInformationFile(file, &io, &standard, sizeof standard, FileStandardInformation);
    std::string bytes(static_cast<size_t>(standard.EndOfFile.QuadPart) + 1, '\0');
    DWORD got = 0;
    ::ReadFile(file, bytes.data(), static_cast<DWORD>(bytes.size()), &got, nullptr);
    bytes.resize(got);
    ::CloseHandle(file);
    return bytes;
}

std::wstring FullPath(const std::wstring& path) {
    std::wstring full(MAX_PATH * 4, L'\0');
    full.resize(::GetFullPathNameW(path.c_str(), static_cast<DWORD>(full.size()), full.data(), nullptr));
    return full;
}

} // namespace

int wmain(int argc, wchar_t** argv) {
    const bool write = argc == 2 && std::wcscmp(argv[1], L"write") == 0;
    if (argc != 2 || (!write && std::wcscmp(argv[1], L"read") != 0)) {
        std::fprintf(stderr, "usage: qzaddin_file_calls read|write (in a project's folder)\n");
        return 2;
    }
    const std::vector<std::wstring> modules = Modules();
    std::vector<std::string> texts;
    for (const std::wstring& module : modules) {
        ::GetFileAttributesW(module.c_str());
        texts.push_back(ReadBytes(module));
    }
    if (!write) return 0;

    std::vector<HANDLE> staged;
    std::vector<std::wstring> temps;
    for (size_t i = 0; i < modules.size(); ++i) {
        LookAt(modules[i]);
        ReadBytes(modules[i]);
        ::GetFileAttributesW(modules[i].c_str());
        temps.push_back(L"." + modules[i] + L".qztmp-" + std::to_wstring(::GetCurrentProcessId()));
        HANDLE file = ::CreateFileW(temps.back().c_str(), GENERIC_READ | GENERIC_WRITE | DELETE, 0, nullptr,
                                    CREATE_ALWAYS, FILE_ATTRIBUTE_HIDDEN, nullptr);
        texts[i] += "' a new version\r\n";
        DWORD written = 0;
        ::WriteFile(file, texts[i].data(), static_cast<DWORD>(texts[i].size()), &written, nullptr);
        staged.push_back(file);
    }
    std::atomic<size_t> next{0};
    std::vector<std::thread> flushers;
    for (int t = 0; t < 8; ++t)
        flushers.emplace_back([&] {
            for (size_t i; (i = next++) < staged.size();)
                ::FlushFileBuffers(staged[i]);
        });
    for (std::thread& flusher : flushers)
        flusher.join();
    for (size_t i = 0; i < modules.size(); ++i) {
        LookAt(modules[i]);
        ReadBytes(modules[i]);
        ::GetFileAttributesW(modules[i].c_str());
        FILE_BASIC_INFO basic{};
        basic.FileAttributes = FILE_ATTRIBUTE_NORMAL;
        ::SetFileInformationByHandle(staged[i], FileBasicInfo, &basic, sizeof basic);
        ::CloseHandle(staged[i]);
        ::MoveFileExW(FullPath(temps[i]).c_str(), FullPath(modules[i]).c_str(),
                      MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH);
    }
    return 0;
}
