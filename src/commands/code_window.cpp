#include "commands/code_window.h"

#include <optional>
#include <string>

#include "commands/routine_numbers.h"
#include "errors/vb_error.h"
#include "generator/insertion.h"
#include "platform/services.h"
#include "tidy/routine_tidy.h"
#include "util/messages.h"
#include "util/vbstring.h"

namespace AddIn {
namespace {

// Stands for the distance to an accessor that is absent or starts below the cursor; it must exceed
// every real distance so that it loses each comparison.
constexpr int32_t kNoStart = 99999;

struct RoutineAtCursor {
    vbide::Member* member;
    int32_t kind;
};

// The routine under the cursor of the module's pane, or nullopt where the
// command stops: a read-only module (after message 4), the declarations
// section, below the module's end. Failures carry the command's own frame,
// on steps 1 to 8.
std::optional<RoutineAtCursor> FindRoutineAtCursor(vbide::CodeModule& module, vb::Frame& frame) {
    frame.Step(1);
    int32_t line = 0, startColumn = 0, endLine = 0, endColumn = 0;
    module.CodePane().GetSelection(line, startColumn, endLine, endColumn);
    frame.Step(2);
    int32_t ownerKind = 0;
    const std::string routineName = module.ProcOfLine(line, ownerKind);
    frame.Step(3);
    const std::string moduleName = module.Name();
    frame.Step(4);
    if (IsReadOnly(module.Parent())) {
        MyMsgBox(msg::ReadOnlyModule, 0);
        return std::nullopt;
    }
    frame.Step(5);
    if (routineName.empty() && moduleName.empty()) return std::nullopt;
    frame.Step(6);
    // A line without a routine name is either in the declarations at the top or past the last
    // line, and neither has a member to look up.
    if (routineName.empty() && (line <= module.CountOfDeclarationLines() || line > module.CountOfLines()))
        return std::nullopt;
    frame.Step(7);
    vbide::Member& member = module.Members().Item(routineName);
    frame.Step(8);
    return RoutineAtCursor{&member, GetRoutineKind(module, member.Name(), line)};
}

// ProcStartLine of one kind, or nullopt when the module has no such accessor.
std::optional<int32_t> StartLineOf(vbide::CodeModule& module, std::string_view name, int32_t kind) {
    int32_t start = 0;
    // A failed lookup is the normal answer for a missing accessor, so it is turned into a false
    // result and Err is cleared before the next probe.
    const bool found = vb::ResumeNext([&] { start = module.ProcStartLine(name, kind); });
    vb::Err().Clear();
    return found ? std::optional<int32_t>(start) : std::nullopt;
}

} // namespace

bool IsReadOnly(vbide::VBComponent& component) {
    try {
        const int16_t count = component.FileCount();
        for (int16_t i = 1; i <= count; ++i) {
            const std::string fileName = component.FileNames(i);
            // Blank names are skipped before the file system is asked. The attributes are a set of
            // flags, so only the read-only bit is tested.
            if (!vb::TrimView(fileName).empty() &&
                (platform::Sys().FileAttributes(fileName) & platform::AttrReadOnly) != 0)
                return true;
        }
    } catch (...) {
        // A file that is not there, or a component without files, is not read-only.
        vb::CatchError();
        vb::Err().Clear();
    }
    return false;
}

// A plain routine is settled by one probe. A property can have up to three accessors of the same
// name, so the one that starts nearest at or above the line is chosen.
int32_t GetRoutineKind(vbide::CodeModule& module, std::string_view name, int32_t line) {
    // The IDE gives a routine's start line only for its own kind, so ask.
    if (StartLineOf(module, name, vbide::pk::Proc)) return vbide::pk::Proc;
    auto distance = [&](int32_t kind) {
        const int32_t d = line - StartLineOf(module, name, kind).value_or(kNoStart);
        return d < 0 ? kNoStart : d;
    };
    const int32_t getDistance = distance(vbide::pk::Get);
    const int32_t setDistance = distance(vbide::pk::Set);
    const int32_t letDistance = distance(vbide::pk::Let);
    int32_t kind = vbide::pk::Get;
    // The strict comparisons let Get win a tie, also when no accessor was found at all.
    if (setDistance < getDistance) kind = vbide::pk::Set;
    if (letDistance < getDistance && letDistance < setDistance) kind = vbide::pk::Let;
    return kind;
}

void AddErrorHandling(const AddInContext& context, vbide::CodeModule& module) {
    vb::Frame frame("AddIn.AddErrorHandling");
    const auto routine = FindRoutineAtCursor(module, frame);
    if (!routine) return;
    frame.Step(9);
    std::string message;
    if (AddRoutineErrorHandling(*routine->member, routine->kind, context.Handler(), message)) return;
    frame.Step(10);
    using namespace platform::mb;
    platform::Box().Show(message, Information + SystemModal, platform::App().title);
}

void AddLineNos(const AddInContext& context, vbide::CodeModule& module) {
    vb::Frame frame("AddIn.AddLineNos");
    const auto routine = FindRoutineAtCursor(module, frame);
    if (!routine) return;
    frame.Step(9);
    AddLineNumbers_Mem(*routine->member, routine->kind, context.g_keywordTables, context.Format());
}

void TidyUpTheRoutine(const AddInContext& context, vbide::CodeModule& module) {
    vb::Frame frame("AddIn.TidyUpTheRoutine");
    frame.Step(1);
    vbide::CodePane& pane = module.CodePane();
    int32_t startLine = 0, startColumn = 0, endLine = 0, endColumn = 0;
    pane.GetSelection(startLine, startColumn, endLine, endColumn);
    const int32_t topLine = pane.TopLine();
    frame.Step(2);
    int32_t ownerKind = 0;
    const std::string routineName = module.ProcOfLine(startLine, ownerKind);
    const std::string moduleName = module.Name();
    frame.Step(3);
    if (IsReadOnly(module.Parent())) {
        MyMsgBox(msg::ReadOnlyModule, 0);
        return;
    }
    frame.Step(4);
    if (startLine > module.CountOfLines()) return;
    if (routineName.empty() && moduleName.empty()) return;
    if (routineName.empty() && startLine <= module.CountOfDeclarationLines()) {
        frame.Step(5);
        Tidy::Tidy_Declarations(module, context.g_keywordTables, context.Format());
    } else {
        frame.Step(6);
        vbide::Member& member = module.Members().Item(routineName);
        frame.Step(7);
        const int32_t kind = GetRoutineKind(module, member.Name(), startLine);
        frame.Step(8);
        Tidy::Tidy_Routine(member, kind, context.g_keywordTables, context.Format());
    }
    // The same numbers as before, even where lines above them have gone.
    frame.Step(9);
    pane.SetSelection(startLine, startColumn, endLine, endColumn);
    frame.Step(10);
    pane.SetTopLine(topLine);
}

} // namespace AddIn
