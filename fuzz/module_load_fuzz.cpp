// A module file of any bytes, loaded as each kind of file: it loads or fails
// with "invalid file format" (321), and once loaded it saves the same bytes
// unchanged, maps each code line to its file line and back, and its routines
// can be listed and given a status.
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <fstream>

#include "fuzz_support.h"
#include "ide/ide.h"
#include "routine_walk.h"
#include "settings/settings.h"

namespace {

std::filesystem::path g_dir;

void Write(const std::filesystem::path& path, std::string_view bytes) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    if (!out) qzfuzz::Fail("cannot write the module file", path.string());
}

// With `walk`, the routines are listed and given a status too.
void LoadAs(std::string_view bytes, const char* extension, bool walk) {
    const std::filesystem::path path = g_dir / (std::string("Fuzz") + extension);
    Write(path, bytes);
    ide::Ide ide;
    vbide::VBProject* project = nullptr;
    const vb::ErrorRecord e = qzfuzz::Try([&] { project = &ide.LoadFiles({path}); });
    if (e.number == 321) return;
    qzfuzz::NoError(e, "loading failed other than as a bad file");

    vbide::VBComponent& component = project->VBComponents().Item(1);
    ide::ComponentImpl& impl = ide::Ide::Impl(component);
    if (impl.OriginalText() != bytes) qzfuzz::Fail("the loaded bytes are not the file's");
    if (impl.Changed()) qzfuzz::Fail("an unchanged module counts as changed");
    const std::string saved = impl.TextToSave();
    if (saved != bytes) qzfuzz::Fail("an unchanged module saves other bytes", saved);

    vbide::CodeModule& module = *component.CodeModule();
    // Each mapping walks the module, so a few dozen lines spread over it do.
    const int32_t count = module.CountOfLines();
    for (int32_t line = 1; line <= count; line += 1 + count / 32) {
        const int32_t fileLine = impl.FileLineOf(line);
        if (fileLine < 1 || impl.CodeLineOf(fileLine) != line)
            qzfuzz::Fail("code line and file line do not map back",
                         std::to_string(line) + " -> " + std::to_string(fileLine) + " -> " +
                             std::to_string(impl.CodeLineOf(fileLine)));
    }
    if (walk) qzfuzz::WalkRoutines(ide, project->Name(), component.Name());
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    AddIn::GetSettings(g_connection);
    std::string dir = (std::filesystem::temp_directory_path() / "qz-module-fuzz-XXXXXX").string();
    if (!::mkdtemp(dir.data())) qzfuzz::Fail("no temporary folder");
    g_dir = dir;
    std::atexit([] {
        std::error_code ec;
        std::filesystem::remove_all(g_dir, ec);
    });
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    // The status walk does not depend on the kind of file; once is enough.
    bool walk = true;
    for (const char* extension : {".bas", ".cls", ".frm", ".ctl"}) {
        LoadAs(bytes, extension, walk);
        walk = false;
    }
    return 0;
}
