// Which routines Visual Basic calls directly: event procedures of designers,
// their controls and WithEvents variables.
#include <utility>

#include "codemodel/handler_tail.h"
#include "codemodel/line_class.h"
#include "codemodel/routine.h"
#include "errors/vb_error.h"
#include "util/common32.h"
#include "util/like.h"
#include "util/vbstring.h"

namespace AddIn {
namespace {

// A yes/no test that fails has answered no; the failure is not left pending.
template <class F> bool SucceedsQuietly(F&& body) {
    const bool ok = vb::ResumeNext(std::forward<F>(body));
    if (!ok) vb::Err().Clear();
    return ok;
}

} // namespace

// Accepts only a name with exactly one underscore: Form_Load goes on, while cmd_OK_Click and Main
// are turned down before a control is asked for. The designer's own prefix is tried first, then
// the part before the underscore as a control's name.
bool CheckAtTop(std::string_view name, vbide::VBControls* controls, int32_t componentType) {
    vb::Frame frame("AddIn.CheckAtTop");
    frame.Step(1);
    if (vb::Like(name, "*_*_*")) return false;
    frame.Step(2);
    if (!vb::Like(name, "*_*")) return false;

    frame.Step(3);
    const char* designerPrefix = nullptr;
    switch (componentType) {
    case vbide::ct::VBForm:
        designerPrefix = "form_";
        break;
    case vbide::ct::VBMDIForm:
        designerPrefix = "mdiform_";
        break;
    case vbide::ct::DocObject:
        designerPrefix = "userdocument_";
        break;
    case vbide::ct::PropPage:
        designerPrefix = "PropertyPage_";
        break;
    default:
        break;
    }
    if (designerPrefix && modSearchText::StringInRoutine(name, designerPrefix)) return true;

    frame.Step(4);
    return ControlExists(controls, name.substr(0, name.rfind('_')));
}

bool ControlExists(vbide::VBControls* controls, std::string_view name) {
    // The value read is thrown away; only whether the lookup raised an error counts.
    return SucceedsQuietly([&] { vb::Deref(controls).Item(name).Property("name"); });
}

// Finds the declaration of the variable named before the underscore and looks for WithEvents in
// it. The answer is set only by the lambda's last statement, so each early return and a failed IDE
// call, such as for an unknown variable, leave it false.
bool CheckWithEvents(vbide::Member& member, bool designerMode) {
    bool answer = false;
    SucceedsQuietly([&] {
        if (!designerMode) {
            const int32_t projectType = vb::Deref(member.VBE().ActiveVBProject()).Type();
            if (projectType == vbide::prj::StandardExe || projectType == vbide::prj::ActiveXControl) return;
        }
        const std::string name = member.Name();
        if (!vb::Like(name, "*_*")) return;
        // An underscore in the last position does not part the name.
        const size_t underscore = name.size() < 2 ? std::string::npos : name.rfind('_', name.size() - 2);
        // App_Quit is searched from index 6 down and parts at 3, giving App; App_ is searched from
        // index 2 and has no match. A leading underscore would leave an empty variable name.
        if (underscore == std::string::npos || underscore == 0) return;
        const std::string variable = name.substr(0, underscore);

        vbide::CodeModule& module = member.Collection().Parent();
        vbide::Member& declared = module.Members().Item(variable);
        int32_t line = declared.CodeLocation();
        // A member located below the declaration section cannot be a module-level variable.
        if (line > module.CountOfDeclarationLines()) return;

        std::string declaration = vb::Trim(module.Lines(line, 1));
        const int32_t lineCount = module.CountOfLines();
        while (EndsWithUnderscore(declaration) && line < lineCount) {
            // Only the underscore goes; the blank before it still parts the words, so "Private
            // WithEvents _" and "App As Foo" join correctly.
            declaration.pop_back();
            declaration += vb::Trim(module.Lines(++line, 1));
        }
        declaration = Common32::ReplaceChars(declaration, "  ", " ", vb::Compare::Text);
        answer = vb::Like(declaration, "* WithEvents *") &&
                 (designerMode || declared.Scope() == vbide::scope::Public);
    });
    return answer;
}

} // namespace AddIn
