/*
 * Ties a component's in-memory code and controls to the file they came from, and decides when and
 * how that file is written. The text to save is rebuilt from the ModuleFile and the code module;
 * an edit count tells cheaply whether there may be something to save, and a print of the last
 * loaded or saved bytes settles it. Save runs StageSave and then CommitSave on one AtomicWrites,
 * and these share m_staged and m_stagedPrint. SaveAs and SaveOverDisk go through WriteTo instead,
 * which skips the check for changes on disk.
 */
#include "ide/component.h"

#include <filesystem>
#include <optional>

#include "errors/vb_error.h"
#include "ide/file_access.h"
#include "ide/module_file.h"
#include "ide/project.h"
#include "platform/atomic_writes.h"

namespace ide {

bool HasCode(int32_t type) {
    return type != vbide::ct::ResFile && type != vbide::ct::RelatedDocument;
}

// A type missing from this list gets no designer, whereas HasCode gives code to any type it does
// not name.
bool HasDesigner(int32_t type) {
    return type == vbide::ct::VBForm || type == vbide::ct::VBMDIForm || type == vbide::ct::PropPage ||
           type == vbide::ct::UserControl || type == vbide::ct::DocObject ||
           type == vbide::ct::ActiveXDesigner;
}

ComponentImpl::ComponentImpl(ProjectImpl& project, IdeContext& context, std::string name, int32_t type)
    : m_project(project), m_name(std::move(name)), m_type(type) {
    if (HasCode(type)) m_code = std::make_unique<CodeModuleImpl>(*this, context);
    if (HasDesigner(type)) m_designer = std::make_unique<DesignerControls>();
}

ComponentImpl::~ComponentImpl() = default;

std::string ComponentImpl::FileNames(int16_t index) const {
    if (index < 1 || index > FileCount()) vb::Raise(vb::errnum::SubscriptOutOfRange);
    return m_files[static_cast<size_t>(index - 1)];
}

vbide::VBProject& ComponentImpl::Collection() {
    return m_project;
}

void ComponentImpl::AttachFile(std::unique_ptr<ModuleFile> file, std::vector<std::string> fileNames) {
    m_file = std::move(file);
    m_files = std::move(fileNames);
    // The count at this moment is the baseline for Changed and Save, so lines put into the module
    // before the call pass as already saved.
    if (m_file && m_code) m_file->savedEdits = m_code->EditCount();
}

std::filesystem::path ComponentImpl::SourcePath() const {
    return m_file ? m_file->path : std::filesystem::path();
}

bool ComponentImpl::ReadOnly() const {
    return m_file && m_file->readOnly;
}

std::string ComponentImpl::OriginalText() const {
    if (!m_file) return {};
    std::string bytes = ReadFileBytes(m_file->path);
    // Only a print of the bytes is kept, not the text itself, so what is read now must match it
    // before it can pass as the loaded text.
    if (!m_file->original.Matches(bytes))
        vb::Raise(vb::errnum::PathFileAccess,
                  m_file->path.string() + ": the file was changed on disk since it was loaded");
    return bytes;
}

size_t ComponentImpl::OriginalLineCount() const {
    return m_file ? m_file->original.lines : 0;
}

bool ComponentImpl::IsOriginalText(std::string_view text) const {
    return m_file ? m_file->original.Matches(text) : text.empty();
}

std::string ComponentImpl::TextToSave() const {
    if (!m_file) return {};
    // Without a code module there is nothing to rebuild, so the file's own bytes are returned, and
    // OriginalText raises if they changed.
    if (!m_code) return OriginalText();
    return BuildModuleText(*m_file, *m_code);
}

bool ComponentImpl::Changed() const {
    if (!m_file || !m_code || m_code->EditCount() == m_file->savedEdits) return false;
    // The count may have moved while the text ended up as it was, as when a line is added and
    // deleted again, so the bytes decide.
    return !IsOriginalText(TextToSave());
}

void ComponentImpl::Save() {
    if (!m_file || !m_code || m_code->EditCount() == m_file->savedEdits) return;
    std::string text = TextToSave();
    if (IsOriginalText(text)) return;
    platform::AtomicWrites writes;
    StageSave(writes, text);
    CommitSave(writes);
}

void ComponentImpl::CheckUnchangedOnDisk() const {
    CheckOnDisk(true);
}

void ComponentImpl::CheckOnDisk(bool readWhenUnsure) const {
    const std::string path = m_file->path.string();
    const std::optional<FileStamp> now = LookAt(m_file->path);
    // Both the flag from loading and the present mode count: a file made writable since it was
    // loaded is still refused.
    if (m_file->readOnly || (now && now->ReadOnly()))
        vb::Raise(vb::errnum::PathFileAccess, path + ": the file is read-only; not written");
    // Another program may have changed or removed the file since we read it: never overwrite its work.
    if (!now)
        vb::Raise(vb::errnum::PathFileAccess, path + ": the file is gone since it was loaded; not written");
    // SameAsLoaded also says no when the loaded stamp was taken too soon after a change, so a
    // mismatch alone proves nothing yet.
    if (!SameAsLoaded(m_file->stamp, *now)) {
        const FileStamp& loaded = m_file->stamp;
        if (!readWhenUnsure && loaded.device == now->device && loaded.inode == now->inode &&
            loaded.size == now->size && loaded.mtimeNs == now->mtimeNs && loaded.ctimeNs == now->ctimeNs)
            return;
        bool same = false;
        try {
            // The bytes have the last word: a file merely touched, with new times but the same
            // content, passes.
            same = m_file->original.Matches(ReadFileBytes(m_file->path));
        } catch (const vb::Error& e) {
            // ReadFileBytes raises FileNotFound if the file vanished after LookAt; here it becomes
            // the same error as the other refusals.
            vb::Raise(vb::errnum::PathFileAccess, e.Description() + "; not written");
        }
        if (!same)
            vb::Raise(vb::errnum::PathFileAccess,
                      path + ": the file was changed on disk since it was loaded; not written");
    }
}

bool ComponentImpl::ChangedOnDisk() const {
    if (!m_file || !m_code) return false;
    const std::optional<FileStamp> now = LookAt(m_file->path);
    if (!now) return true;
    if (SameAsLoaded(m_file->stamp, *now)) return false;
    try {
        return !m_file->original.Matches(ReadFileBytes(m_file->path));
    } catch (const vb::Error&) {
        return false; // unreadable: saving reports it
    }
}

void ComponentImpl::SaveOverDisk() {
    if (!m_file || !m_code) return;
    const std::optional<FileStamp> now = LookAt(m_file->path);
    if (m_file->readOnly || (now && now->ReadOnly()))
        vb::Raise(vb::errnum::PathFileAccess, m_file->path.string() + ": the file is read-only; not written");
    WriteTo(m_file->path, TextToSave());
}

void ComponentImpl::SaveAs(const std::filesystem::path& path) {
    if (!m_file || !m_code) return;
    const std::string text = TextToSave();
    platform::AtomicWrites writes;
    // Set only when a copy of the companion is staged; stays empty when the target is the source
    // itself or already holds equal bytes.
    std::optional<size_t> companion;
    std::filesystem::path companionTarget;
    if (m_files.size() > 1) {
        const std::filesystem::path from = m_files[1];
        companionTarget = path.parent_path() / from.filename();
        std::error_code same;
        if (!std::filesystem::exists(companionTarget)) {
            try {
                // Staged before the module is written, so a companion that cannot be read or
                // staged stops SaveAs with nothing replaced.
                companion = writes.Stage(companionTarget, ReadFileBytes(from));
            } catch (const std::exception& e) {
                vb::Raise(vb::errnum::PathFileAccess,
                          companionTarget.string() + ": cannot write the file (" + e.what() + ")");
            }
        } else if (!std::filesystem::equivalent(from, companionTarget, same) &&
                   ReadFileBytes(companionTarget) != ReadFileBytes(from)) {
            vb::Raise(vb::errnum::PathFileAccess,
                      companionTarget.string() + ": another file of that name is there; nothing written");
        }
    }
    WriteTo(path, text, writes);
    if (companion) {
        try {
            writes.Commit(*companion);
        } catch (const std::exception& e) {
            vb::Raise(vb::errnum::PathFileAccess, companionTarget.string() + ": cannot write the file (" +
                                                      e.what() + "); the module is written");
        }
    }
    // The flag described the old file; left set, it would make CheckOnDisk refuse the next Save.
    m_file->readOnly = false;
    m_files[0] = path.string();
    if (m_files.size() > 1) m_files[1] = companionTarget.string();
}

void ComponentImpl::Reload() {
    if (!m_file || !m_code) return;
    FileStamp stamp;
    // Reading and parsing come before the first change to the component, so an error in either
    // leaves its code and controls as they were.
    ParsedModule parsed = ParseModuleFile(m_file->path, ReadFileBytes(m_file->path, &stamp));
    parsed.file.readOnly = stamp.ReadOnly();
    parsed.file.stamp = stamp;
    m_code->Reload(ShownLines(std::move(parsed.lines), m_code->TabWidth()));
    if (m_designer) {
        // The old set is destroyed, so pointers got earlier from Designer or Controls end here.
        m_designer = std::make_unique<DesignerControls>();
        for (auto& control : parsed.controls) {
            ControlInfo& info = m_designer->Add(control.className, control.name, control.index);
            for (auto& [name, value] : control.properties)
                info.SetProperty(name, value);
        }
    }
    *m_file = std::move(parsed.file);
    // Taken last, because the assignment above replaced savedEdits along with the rest of the file
    // data.
    m_file->savedEdits = m_code->EditCount();
}

void ComponentImpl::WriteTo(const std::filesystem::path& path, const std::string& text) {
    platform::AtomicWrites writes;
    WriteTo(path, text, writes);
}

void ComponentImpl::WriteTo(const std::filesystem::path& path, const std::string& text,
                            platform::AtomicWrites& writes) {
    try {
        // m_file is touched only after the commit returns, so a failed write leaves it describing
        // the earlier file.
        writes.Commit(writes.Stage(path, text));
    } catch (const std::exception& e) {
        vb::Raise(vb::errnum::PathFileAccess, path.string() + ": cannot write the file (" + e.what() + ")");
    }
    m_file->path = path;
    m_file->original = TextPrint::Of(text);
    m_file->stamp = FileStamp{};
    m_code->AdoptOrphans();
    m_file->savedEdits = m_code->EditCount();
}

void ComponentImpl::StageSave(platform::AtomicWrites& writes, std::string_view text) {
    const std::string path = m_file->path.string();
    // The bytes of a file changed too recently to tell by its times are compared once, by CommitSave.
    CheckOnDisk(false);
    try {
        m_staged = writes.Stage(m_file->path, text);
    } catch (const std::exception& e) {
        vb::Raise(vb::errnum::PathFileAccess, path + ": cannot write the file (" + e.what() + ")");
    }
    m_stagedPrint = TextPrint::Of(text);
}

void ComponentImpl::CommitSave(platform::AtomicWrites& writes) {
    // Again, as late as can be: a program that takes no lock (an editor) may have saved it since it was
    // staged.
    CheckUnchangedOnDisk();
    try {
        writes.Commit(m_staged);
    } catch (const std::exception& e) {
        vb::Raise(vb::errnum::PathFileAccess,
                  m_file->path.string() + ": cannot write the file (" + e.what() + ")");
    }
    // Not before the commit: after a failed one, m_file must still describe the old bytes.
    m_file->original = m_stagedPrint;
    // Our own write is too fresh to vouch for the bytes: a later save compares them.
    m_file->stamp = FileStamp{};
    if (const std::string above = m_code->AdoptOrphans(); !above.empty()) {
        // A header without a final line end would run into the added text: "A" and "B" would
        // become "AB" on one line.
        if (!m_file->header.empty() && m_file->header.back() != '\n' && m_file->header.back() != '\r')
            m_file->header += EolText(m_file->eol);
        m_file->header += above;
        m_file->headerLines += static_cast<int32_t>(CountLines(above));
    }
    m_file->savedEdits = m_code->EditCount();
}

int32_t ComponentImpl::FileLineOf(int32_t codeLine) const {
    // The ide:: prefix is needed: inside the class the member of the same name hides the free
    // function.
    return m_file && m_code ? ide::FileLineOf(*m_file, *m_code, codeLine) : 0;
}

int32_t ComponentImpl::CodeLineOf(int32_t fileLine) const {
    return m_file && m_code ? ide::CodeLineOf(*m_file, *m_code, fileLine) : 0;
}

} // namespace ide
