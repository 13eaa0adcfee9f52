#pragma once
// A component of a project: its code module (if it has code), its designer's
// controls (if it is a designer) and the file it was loaded from.
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "ide/code_module.h"
#include "ide/context.h"
#include "ide/designer.h"
#include "ide/module_file.h"
#include "vbide/project.h"

namespace platform {
class AtomicWrites;
}

namespace ide {

class ProjectImpl;
struct ModuleFile;

class ComponentImpl final : public vbide::VBComponent {
public:
    ComponentImpl(ProjectImpl& project, IdeContext& context, std::string name, int32_t type);
    ~ComponentImpl() override;

    std::string Name() const override { return m_name; }
    int32_t Type() const override { return m_type; }
    vbide::CodeModule* CodeModule() override { return m_code.get(); }
    int16_t FileCount() const override { return static_cast<int16_t>(m_files.size()); }
    std::string FileNames(int16_t index) const override;
    vbide::VBControls* Designer() override { return m_designer.get(); }
    vbide::VBProject& Collection() override;

    CodeModuleImpl* Code() { return m_code.get(); }
    const CodeModuleImpl* Code() const { return m_code.get(); }
    DesignerControls* Controls() { return m_designer.get(); }
    ProjectImpl& Project() { return m_project; }

    // --- the file behind the component (none for components made in memory)
    void AttachFile(std::unique_ptr<ModuleFile> file, std::vector<std::string> fileNames);
    const ModuleFile* File() const { return m_file.get(); }
    // The path it was loaded from ("" when none).
    std::filesystem::path SourcePath() const;
    // Its file gives the owner no write permission (read when loaded).
    bool ReadOnly() const;
    // The bytes as loaded (or last saved), read again from the file: error 75
    // naming it when it no longer holds them. Their line count, and whether a
    // text is them, without reading.
    std::string OriginalText() const;
    size_t OriginalLineCount() const;
    bool IsOriginalText(std::string_view text) const;
    // The bytes saving would write now.
    std::string TextToSave() const;
    // Saving would write different bytes.
    bool Changed() const;
    // Writes the file when it changed (atomically); error 75 naming the file
    // for a read-only one, for a file that changed or vanished on disk since it
    // was loaded (it is left alone), and the system's error for a failed write.
    void Save();
    // Error 75 naming the file when it is read-only, or changed or gone since it
    // was loaded (or last saved): what Save checks before it writes.
    void CheckUnchangedOnDisk() const;
    // Another program changed or removed the file since it was loaded (or
    // last saved); false for components without a file.
    bool ChangedOnDisk() const;
    // Save over what another program did to the file (or where it removed
    // it); a read-only file is still refused, and a failed write changes nothing.
    void SaveOverDisk();
    // Writes the component to `path`, over what is there, and makes that its
    // file; a binary companion is copied beside it, under its own name, when
    // the folder has none. Error 75 naming the file when a write fails, or
    // when a different companion of that name is there (nothing is written).
    void SaveAs(const std::filesystem::path& path);
    // Reads the file again and shows what it holds now: the edits not saved
    // are gone. Fails as loading does (nothing changes then).
    void Reload();
    // Save in two steps, so that many components are flushed to the disk
    // together: StageSave checks the file as Save does and writes `text`
    // (what TextToSave returns now, built once by the caller) beside it;
    // CommitSave checks the file again and puts the text in place. Each fails as Save does.
    void StageSave(platform::AtomicWrites& writes, std::string_view text);
    void CommitSave(platform::AtomicWrites& writes);
    // Line `codeLine` of the code module as its file numbers it, and back
    // (0 when the file line is no code-module line).
    int32_t FileLineOf(int32_t codeLine) const;
    int32_t CodeLineOf(int32_t fileLine) const;

private:
    // CheckUnchangedOnDisk; `readWhenUnsure` false: a file that looks as it did when
    // loaded, but was looked at too soon after a change to vouch for its bytes, passes
    // unread (a later check reads it).
    void CheckOnDisk(bool readWhenUnsure) const;
    // Writes `text` to `path` in one step and makes it the file as last saved.
    void WriteTo(const std::filesystem::path& path, const std::string& text);
    void WriteTo(const std::filesystem::path& path, const std::string& text, platform::AtomicWrites& writes);

    ProjectImpl& m_project;
    std::string m_name;
    int32_t m_type;
    std::unique_ptr<CodeModuleImpl> m_code;
    std::unique_ptr<DesignerControls> m_designer;
    std::unique_ptr<ModuleFile> m_file;
    std::vector<std::string> m_files;
    // Between StageSave and CommitSave: the staged write and its bytes.
    size_t m_staged = 0;
    TextPrint m_stagedPrint; // of the staged text, which the file holds once committed
};

// Whether a component of that type has a code module, and a designer.
bool HasCode(int32_t type);
bool HasDesigner(int32_t type);

} // namespace ide
