/*
 * Turns a caught failure into a report on the clipboard and in a message box, and keeps one error
 * aside for later. ReportCaught fills vb::Err and hands over to ErrorLog, which composes the text,
 * delivers it and clears both the pending and the saved error. ErrorSave and ErrorRestore share a
 * single slot, so a second save overwrites the first.
 */
#include "util/error_log.h"

#include "errors/vb_error.h"
#include "platform/services.h"

namespace Error {
namespace {

// The error ErrorSave keeps (m_sDesc, m_lNumb, m_sSrc).
struct Saved {
    std::string m_sDesc;
    int32_t m_lNumb = 0;
    std::string m_sSrc;
};
Saved& SavedError() {
    static Saved saved;
    return saved;
}

} // namespace

std::string ComposeReport(std::string_view functionName, int32_t number, std::string_view description,
                          std::string_view source, int32_t line) {
    std::string msg = "An error has occurred.  Contact Varnel with the following information:";
    msg += "\r\n\r\n\tFunction: ";
    msg += functionName;
    msg += "\r\n\r\n\tError Source: \r\n\t\t";
    // Each colon in the source chain starts a new indented line, so "A:B" is shown as A above B.
    msg += ReplaceChars(source, ":", "\r\n\t\t", vb::Compare::Text);
    msg += "\r\n\r\n\tError Number: ";
    msg += std::to_string(number);
    msg += "\r\n\r\n\tError Description: ";
    msg += description;
    msg += "\r\n\r\nTHIS INFORMATION HAS BEEN COPIED TO THE CLIPBOARD.";
    if (line != 0) {
        msg += "\tLast known line number: ";
        msg += std::to_string(line);
    }
    return msg;
}

void ErrorLog(std::string_view functionName) {
    // Copied first, because the guarded steps below may change vb::Err themselves.
    const vb::ErrorRecord err = vb::Err().Record();
    SavedError() = {};
    std::string msg;
    vb::ResumeNext(
        [&] { msg = ComposeReport(functionName, err.number, err.description, err.source, err.line); });
    // Still empty if composing failed, for instance on the overflow in ReplaceChars; the handler's
    // name is then reported alone.
    if (msg.empty()) msg = std::string(functionName);
    // Each step is guarded separately, so a clipboard failure does not keep the message box from
    // appearing.
    vb::ResumeNext([&] { platform::Clip().Clear(); });
    vb::ResumeNext([&] { platform::Clip().SetText(msg); });
    vb::ResumeNext([&] { platform::Box().Show(msg, platform::mb::Critical, platform::App().title); });
    vb::Err().Clear();
}

void ReportCaught(std::string_view handlerName) {
    // Has to run inside the catch block and before ErrorLog, which reads vb::Err and not the
    // exception.
    vb::CatchError();
    ErrorLog(handlerName);
}

void ErrorSave() {
    auto& s = SavedError();
    s.m_sDesc = vb::Err().Description();
    s.m_lNumb = vb::Err().Number();
    s.m_sSrc = vb::Err().Source();
}

void ErrorRestore() {
    const auto& s = SavedError();
    vb::Err().Clear();
    vb::Err().SetDescription(s.m_sDesc);
    vb::Err().SetNumber(s.m_lNumb);
    vb::Err().SetSource(s.m_sSrc);
}

std::string ReplaceChars(std::string_view text, std::string_view search, std::string_view replacement,
                         vb::Compare compare) {
    vb::Frame frame("Error.ReplaceChars");
    if (search.empty()) return std::string(text);
    std::string out;
    size_t pos = 0;
    // The count restarts after each match, so length alone does not overflow: a match after a gap
    // of 32766 characters passes, one after 32767 fails.
    frame.Step(1);
    for (size_t p; (p = vb::Find(text, search, pos, compare)) != std::string_view::npos;
         pos = p + search.size()) {
        // Positions are counted in the remaining text, 1-based, in 16 bits.
        if (p - pos + 1 > 32767) vb::Raise(vb::errnum::Overflow);
        out.append(text.substr(pos, p - pos));
        out.append(replacement);
    }
    out.append(text.substr(pos));
    return out;
}

void ResetSavedError() {
    SavedError() = {};
}

} // namespace Error
