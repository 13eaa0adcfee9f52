#pragma once
// The IDE object model as the add-in sees it. Objects are owned by the IDE;
// the add-in holds references only for the length of an operation. "Nothing"
// is a null pointer; vb::Deref turns a call on Nothing into error 91.
// Failures are vb::Error with the numbers the VB6 IDE raises.
#include <cstdint>

namespace vbide {

class VBE;
class VBProjects;
class VBProject;
class VBComponents;
class VBComponent;
class VBControls;
class VBControl;
class CodeModule;
class CodePane;
class Members;
class Member;
class Windows;
class Window;
class CommandBars;
class CommandBar;
class CommandBarControls;
class CommandBarControl;
class Events;
class CommandBarEvents;

// Procedure kinds (vbext_ProcKind).
namespace pk {
inline constexpr int32_t Proc = 0; // Sub or Function
inline constexpr int32_t Let = 1;
inline constexpr int32_t Set = 2;
inline constexpr int32_t Get = 3;
} // namespace pk

// Member types (vbext_MemberType) and scopes (vbext_Scope).
namespace mt {
inline constexpr int32_t Method = 1;
inline constexpr int32_t Property = 2;
inline constexpr int32_t Variable = 3;
inline constexpr int32_t Event = 4;
inline constexpr int32_t Const = 5;
} // namespace mt
namespace scope {
inline constexpr int32_t Private = 1;
inline constexpr int32_t Public = 2;
inline constexpr int32_t Friend = 3;
} // namespace scope

// Component types (vbext_ComponentType).
namespace ct {
inline constexpr int32_t StdModule = 1;
inline constexpr int32_t ClassModule = 2;
inline constexpr int32_t MSForm = 3;
inline constexpr int32_t ResFile = 4;
inline constexpr int32_t VBForm = 5;
inline constexpr int32_t VBMDIForm = 6;
inline constexpr int32_t PropPage = 7;
inline constexpr int32_t UserControl = 8;
inline constexpr int32_t DocObject = 9;
inline constexpr int32_t RelatedDocument = 10;
inline constexpr int32_t ActiveXDesigner = 11;
} // namespace ct

// Project types (vbext_ProjectType).
namespace prj {
inline constexpr int32_t StandardExe = 0;
inline constexpr int32_t ActiveXExe = 1;
inline constexpr int32_t ActiveXDll = 2;
inline constexpr int32_t ActiveXControl = 3;
} // namespace prj

// Window types (vbext_WindowType), 0 to 15.
namespace wt {
inline constexpr int32_t CodeWindow = 0;
inline constexpr int32_t Designer = 1;
inline constexpr int32_t Browser = 2;
inline constexpr int32_t Watch = 3;
inline constexpr int32_t Locals = 4;
inline constexpr int32_t Immediate = 5;
inline constexpr int32_t ProjectWindow = 6;
inline constexpr int32_t PropertyWindow = 7;
inline constexpr int32_t Find = 8;
inline constexpr int32_t FindReplace = 9;
inline constexpr int32_t Toolbox = 10;
inline constexpr int32_t LinkedWindowFrame = 11;
inline constexpr int32_t MainWindow = 12;
inline constexpr int32_t Preview = 13;
inline constexpr int32_t ColorPalette = 14;
inline constexpr int32_t ToolWindow = 15;
} // namespace wt

// Command-bar control types (msoControlType).
namespace cbt {
inline constexpr int32_t Button = 1;
inline constexpr int32_t Popup = 10;
} // namespace cbt

} // namespace vbide
