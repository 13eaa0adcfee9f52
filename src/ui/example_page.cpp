// frmQZAddIn, the Example ErrorLog page (an error-reporting module to paste
// into a project, and "&Copy to Clipboard"), and the contact labels.
#include "ui/example_page.h"

#include "errors/vb_error.h"
#include "platform/services.h"
#include "qz_version.h"
#include "ui/frm_qzaddin.h"
#include "util/error_log.h"

namespace ui {

// The index is the lblEmail index, so BuildCreditFrame fills label i from address i. An index
// outside 0 to 2 gives an empty string rather than an error.
std::string ContactAddress(int32_t index) {
    switch (index) {
    case 0:
        return QZ_CONTACT_MAIL;
    case 1:
        return QZ_CONTACT_MAIL2;
    case 2:
        return QZ_CONTACT_WEB;
    default:
        return {};
    }
}

} // namespace ui

// Fills pic(3), the fourth tab's page, so BuildWindow has to create the page frames first.
// WireExamplePage and cmdCopy_Click use the two pointers stored here without a null check.
void frmQZAddIn::BuildExamplePage() {
    ui::Frame* page = m_pic[3];
    m_txtErrText = &Add<ui::TextBox>("txtErrText", -1, page);
    m_txtErrText->Move(270, 135, 10500, 4110);
    m_txtErrText->SetMultiLine(true);
    // Locked against typing, because cmdCopy_Click copies whatever the box holds.
    m_txtErrText->SetLocked(true);
    m_txtErrText->SetScrollBars(3);
    m_txtErrText->MutableFont().name = "Fixedsys";
    m_txtErrText->MutableFont().size = 9;
    m_txtErrText->SetText(ExampleModuleText());

    m_cmdCopy = &Add<ui::CommandButton>("cmdCopy", -1, page);
    m_cmdCopy->SetCaption("&Copy to Clipboard");
    m_cmdCopy->Move(3510, 4365, 1600, 400);
}

// Runs from WireEvents, after BuildWindow, when m_cmdCopy already points at the button.
void frmQZAddIn::WireExamplePage() {
    m_cmdCopy->OnClick = [this] { cmdCopy_Click(); };
}

// Takes the text from the box, so the clipboard gets what the page shows. A failure is reported
// under the handler's name and goes no further; if SetText is the call that fails, Clear has
// already run.
void frmQZAddIn::cmdCopy_Click() {
    try {
        platform::Clip().Clear();
        platform::Clip().SetText(m_txtErrText->Text());
    } catch (...) {
        Error::ReportCaught("frmQZAddIn.cmdCopy_Click");
    }
}

// The index must be 0 to 2: it goes straight into m_lblEmail, and the try block does not catch a
// bad array index. If opening the address throws, the press of the Close button is skipped.
void frmQZAddIn::lblEmail_Click(int32_t index) {
    try {
        const ui::Label& label = *m_lblEmail[index];
        // BuildCreditFrame tags labels 0 and 1 with "mailto:", so the target is that prefix
        // followed by the visible address. Label 2 has no prefix, and its caption is opened as it
        // stands.
        RunShellExecute("Open", label.Tag() + label.Caption(), "", "", 1);
        // Out of the way of the mail program or browser.
        m_cmdOK->Press();
    } catch (...) {
        Error::ReportCaught("frmQZAddIn.lblEmail_Click");
    }
}

// Only operation and file count; the other three arguments are accepted and ignored. The
// comparison is case-sensitive, so "open" or "print" does nothing and raises no error. An
// exception from ShellOpen passes to the caller, which for the contact labels is lblEmail_Click.
void frmQZAddIn::RunShellExecute(const std::string& operation, const std::string& file,
                                 const std::string& /*parameters*/, const std::string& /*directory*/,
                                 int32_t /*showCommand*/) {
    vb::Frame frame("frmQZAddIn.RunShellExecute");
    frame.Step(1);
    // The platform opens documents only; whether it managed is not examined.
    if (operation == "Open") platform::Sys().ShellOpen(file);
}

// The text is joined on the first call and kept in a static, so later calls return the same string
// and the reference stays valid until the program ends.
const std::string& frmQZAddIn::ExampleModuleText() {
    static const std::string text = [] {
        // One entry for each line of the VB module, without line ends, which the loop below adds.
        // The long ReplaceChars header is a single entry made of adjacent literals. The numbers 1
        // to 13 in that routine are VB line numbers, which Erl reports. ErrorLog calls it to break
        // up an error source: "A(3):B(7)" is cut at position 5, and A(3) and B(7) come out on
        // separate lines.
        static const char* const lines[] = {
            "Option Explicit",
            "",
            "' The error kept across the end of an object (see ErrorSave and ErrorRestore).",
            "Private m_sDesc As String",
            "Private m_lNumb As Long",
            "Private m_sSrc As String",
            "",
            "Public Sub ErrorSave()",
            "\t' this is used when adding error hanlding to Class_Terminate",
            "\tm_sDesc = Err.Description",
            "\tm_lNumb = Err.Number",
            "\tm_sSrc = Err.Source",
            "End Sub",
            "",
            "Public Sub ErrorRestore()",
            "\t' this is used when adding error hanlding to Class_Terminate",
            "\tErr.Clear",
            "\tErr.Description = m_sDesc",
            "\tErr.Number = m_lNumb",
            "\tErr.Source = m_sSrc",
            "End Sub",
            "",
            "' an example of an error logging routine",
            "Public Sub ErrorLog(sFunctionName As String)",
            "\tDim sDesc As String",
            "\tDim lNumb As Long",
            "\tDim sSrc As String",
            "\tDim lLine As Long",
            "\tDim sText As String",
            "",
            "\tsDesc = Err.Description",
            "\tlNumb = Err.Number",
            "\tsSrc = Err.Source",
            "\tlLine = Erl",
            "\tm_sDesc = \"\"",
            "\tm_lNumb = 0",
            "\tm_sSrc = \"\"",
            "",
            "\t' don't put error stuff earlier - it will reset the error!",
            "\tOn Error Resume Next",
            "",
            "\t' roll back any open transactions here",
            "",
            "\tsText = \"An error has occurred.  \" & \"Contact Varnel with the following information:\"",
            "\tsText = sText & vbCrLf & vbCrLf & vbTab & \"Function: \" & sFunctionName",
            "\tsText = sText & vbCrLf & vbCrLf & vbTab & \"Error Source: \" & vbCrLf & vbTab & vbTab & _",
            "\t\tReplaceChars(sSrc, \":\", vbCrLf & vbTab & vbTab)",
            "\tsText = sText & vbCrLf & vbCrLf & vbTab & \"Error Number: \" & lNumb",
            "\tsText = sText & vbCrLf & vbCrLf & vbTab & \"Error Description: \" & sDesc",
            "\tsText = sText & vbCrLf & vbCrLf & \"THIS INFORMATION HAS BEEN COPIED TO THE CLIPBOARD.\"",
            "\tIf lLine <> 0 Then",
            "\t\tsText = sText & vbTab & \"Last known line number: \" & lLine",
            "\tEnd If",
            "",
            "\tClipboard.Clear",
            "\tClipboard.SetText sText",
            "",
            "\tIf Not InDebug Then",
            "\t\t' log the error here: to a file, the network or the event log",
            "\tEnd If",
            "",
            "\tDebug.Print",
            "\tDebug.Print String$(40, \"-\")",
            "\tDebug.Print sText",
            "\tMsgBox sText, vbCritical, App.Title",
            "\tErr.Clear",
            "End Sub",
            "",
            "' True when running in the development environment, where Debug.Print is executed.",
            "Private Function InDebug() As Boolean",
            "\tStatic vInDebug As Variant",
            "",
            "\tIf IsEmpty(vInDebug) Then",
            "\t\tOn Error Resume Next",
            "\t\tDebug.Print 1 / 0",
            "\t\tvInDebug = (Err.Number <> 0)",
            "\t\tErr.Clear",
            "\tEnd If",
            "\tInDebug = vInDebug",
            "End Function",
            "",
            "' Replaces every occurrence of Find, left to right, never inside text already replaced.",
            ("Private Function ReplaceChars(ByVal sLine As String, ByVal Find As String, ByVal Replace As "
             "String, "
             "Optional compare As VbCompareMethod = vbTextCompare) As String"),
            "\tDim sResult As String",
            "\tDim lPos As Long",
            "\tDim lFindLen As Long",
            "",
            "\tOn Error GoTo Error_Routine",
            "",
            "1\t\tlFindLen = Len(Find)",
            "2\t\tIf lFindLen = 0 Then",
            "3\t\t\tReplaceChars = sLine",
            "4\t\t\tExit Function",
            "5\t\tEnd If",
            "6\t\tlPos = InStr(1, sLine, Find, compare)",
            "7\t\tDo While lPos > 0",
            "8\t\t\tsResult = sResult & Left$(sLine, lPos - 1) & Replace",
            "9\t\t\tsLine = Mid$(sLine, lPos + lFindLen)",
            "10\t\t\tlPos = InStr(1, sLine, Find, compare)",
            "11\t\tLoop",
            "12\t\tsResult = sResult & sLine",
            "13\t\tReplaceChars = sResult",
            "",
            "Exit_Routine:",
            "\tExit Function",
            "Error_Routine:",
            "\tDebug.Print \"Error.ReplaceChars\", Err.Number, Err.Source, Err.Description",
            "\tDebug.Assert False",
            "\tErr.Raise Err.Number, \"Error.ReplaceChars(\" & Erl & \"):\" & Err.Source, Err.Description",
            "End Function",
        };
        std::string joined;
        for (const char* line : lines) {
            // The line end goes before every entry but the first, so the text ends without one.
            // This relies on the first entry not being empty. An empty entry later on still adds
            // its line end, so "Option Explicit", "" and a comment keep the blank line between
            // them.
            if (!joined.empty()) joined += "\r\n";
            joined += line;
        }
        return joined;
    }();
    return text;
}
