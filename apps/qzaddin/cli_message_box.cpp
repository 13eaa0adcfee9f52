/*
 * Shows the add-in's boxes as text on stderr and turns each question into an answer that the
 * calling code can act on. A module's work is bracketed by BeginModule and EndModule; in between,
 * Show adds to one shared outcome, which EndModule hands over and clears. Subjects queued through
 * ExpectQuestions are used up by Yes/No boxes in order, so they must be queued in the order the
 * questions will come. Show first records failures and refusals, then builds the head and body,
 * and last picks the answer from the options, stdin or the default button.
 */
#include "cli_message_box.h"

#include <cstdio>
#include <iostream>
#include <utility>

#include "machine_failure.h"
#include "routine_limits.h"
#include "terminal.h"
#include "text_encoding.h"
#include "util/messages.h"

namespace cli {
namespace {

namespace mb = platform::mb;

// The low four bits are compared as one value, not tested as flags, so icon and default-button
// bits don't disturb the result.
bool IsYesNo(int32_t style) {
    return (style & 0x0F) == mb::YesNo;
}
int32_t Icon(int32_t style) {
    return style & 0x70;
}

// CR LF and lone CRs become the terminal's line ends.
std::string TerminalLines(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    for (size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '\r') {
            out += '\n';
            // Steps over the LF of a pair, so "a\r\nb" gives one line end while "\r\r" gives two.
            if (i + 1 < text.size() && text[i + 1] == '\n') ++i;
        } else {
            out += text[i];
        }
    }
    return DisplayText(out);
}

} // namespace

void CliMessageBox::BeginModule(std::string label) {
    m_label = std::move(label);
    SetWorkingOn(DisplayText(m_label));
    m_outcome = {};
}

CliMessageBox::Outcome CliMessageBox::EndModule() {
    m_label.clear(); // what the run works on stays told until the next module: its report is read after
    // Subjects left unasked would otherwise be named in the next module's questions.
    m_subjects.clear();
    return std::exchange(m_outcome, {});
}

void CliMessageBox::Write(const std::string& text) {
    // An empty std::function throws when called, hence the test.
    if (m_beforeOutput) m_beforeOutput();
    std::fputs(text.c_str(), stderr);
    std::fflush(stderr);
}

int32_t CliMessageBox::Show(std::string_view text, int32_t style, std::string_view) {
    const bool critical = Icon(style) == mb::Critical;
    if (critical) {
        m_outcome.failed = true;
        // Unlike the outcome, this count is not reset between modules.
        ++m_failures;
        // The tool tells this failure in words of its own (routine_limits.h).
        if (IsNumberFieldFull(text)) {
            // Nothing is printed here, so whoever takes the outcome has to report the failure.
            m_outcome.numberFieldFull = true;
            return mb::AnswerOk;
        }
        if (IsNestingTooDeep(text)) {
            m_outcome.nestingTooDeep = true;
            return mb::AnswerOk;
        }
        if (const std::string machine = MachineFailureText(text, m_label); !machine.empty()) {
            Write(Paint("qzaddin:", Color::Bold, m_options.color) + " " +
                  Paint(machine, Color::Red, m_options.color) + "\n");
            return mb::AnswerOk;
        }
    } else if (text == AddIn::GetMessage(AddIn::msg::ReadOnlyModule)) {
        // No return here: the refusal is still printed below.
        m_outcome.refused = true;
    }

    const Color color = critical ? Color::Red : Icon(style) == mb::Exclamation ? Color::Yellow : Color::None;
    std::string head = "qzaddin:";
    std::string where = DisplayText(m_label);
    std::string about; // the routines a question is about
    if (IsYesNo(style) && !m_subjects.empty()) {
        const bool deletion = text == AddIn::GetMessage(AddIn::msg::ConfirmDelete);
        // The delete question is asked once for every marked routine.
        do {
            // A copy, because pop_front destroys the element it came from.
            const Subject subject = m_subjects.front();
            m_subjects.pop_front();
            if (about.empty() && subject.line > 0 && !where.empty())
                where += ":" + std::to_string(subject.line);
            about += (about.empty() ? "" : ", ") + subject.name;
        } while (deletion && !m_subjects.empty());
    }
    if (!where.empty()) head += " " + where + ":";
    if (!about.empty()) head += " " + about + ":";
    std::string body = TerminalLines(text);
    // A report of several lines starts on a line of its own.
    body = (body.find('\n') != std::string::npos ? "\n" : " ") + body;
    std::string message = Paint(head, Color::Bold, m_options.color) + Paint(body, color, m_options.color);

    if (!IsYesNo(style)) {
        Write(message + "\n");
        return mb::AnswerOk;
    }
    const bool noIsDefault = (style & mb::DefaultButton2) != 0;
    if (m_options.assumeYes || m_options.dryRun) {
        // Answered without asking: one line says what the Yes does.
        if (m_options.quiet) return mb::AnswerYes;
        // With both options set, --yes is the reason told.
        const char* why = m_options.dryRun && !m_options.assumeYes ? "answered Yes: a dry run writes nothing"
                                                                   : "answered Yes";
        std::string told;
        if (text == AddIn::GetMessage(AddIn::msg::ConfirmRemoveExtra))
            told = "existing handling" + (about.empty() ? std::string() : " of " + about) + " removed";
        else if (text == AddIn::GetMessage(AddIn::msg::ConfirmDelete))
            told = (about.empty() ? std::string("the routines") : about) + " deleted";
        // Questions without a short wording are printed in full with the reason after them.
        if (told.empty()) {
            Write(message + " [" + why + "]\n");
        } else {
            std::string line = "qzaddin:";
            if (!where.empty()) line += " " + where + ":";
            Write(Paint(line, Color::Bold, m_options.color) + " " + told + " (" + why + ")\n");
        }
        return mb::AnswerYes;
    }
    if (!m_options.askOnTerminal) {
        // Stdin is not read on this path.
        const int32_t answer = platform::DefaultAnswer(style);
        Write(message + (answer == mb::AnswerYes ? " [answered Yes" : " [answered No") +
              ": the default; --yes answers Yes]\n");
        return answer;
    }
    Write(message + (noIsDefault ? " [y/N] " : " [Y/n] "));
    std::string reply;
    // End of input counts as the default answer, as does a blank line below.
    if (!std::getline(std::cin, reply)) return platform::DefaultAnswer(style);
    const size_t first = reply.find_first_not_of(" \t");
    if (first == std::string::npos) return platform::DefaultAnswer(style);
    // Only the first character after blanks decides: " yes" is Yes, "nope" is No, and "maybe"
    // falls to the default.
    const char c = reply[first];
    if (c == 'y' || c == 'Y') return mb::AnswerYes;
    if (c == 'n' || c == 'N') return mb::AnswerNo;
    return platform::DefaultAnswer(style);
}

} // namespace cli
