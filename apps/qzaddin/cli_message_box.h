#pragma once
// The add-in's message boxes on a terminal: the text goes to stderr word for
// word. A Yes/No question is answered Yes with --yes, asked "[y/N]" when
// stdin is a terminal, and otherwise gets its default button. An error
// report (the critical icon) marks the module being worked on as failed.
#include <cstdint>
#include <deque>
#include <functional>
#include <string>
#include <string_view>

#include "platform/services.h"

namespace cli {

class CliMessageBox : public platform::MessageBox {
public:
    struct Options {
        bool assumeYes = false;     // --yes
        bool askOnTerminal = false; // stdin is a terminal
        bool color = false;         // stderr takes colour
        bool quiet = false;         // --quiet: answers given without asking are not told
        bool dryRun = false;        // nothing is written, so every question is answered Yes
    };
    // `beforeOutput` runs before anything is written (the progress line clears itself).
    CliMessageBox(Options options, std::function<void()> beforeOutput)
        : m_options(options), m_beforeOutput(std::move(beforeOutput)) {}

    int32_t Show(std::string_view text, int32_t style, std::string_view title) override;

    // What the boxes shown while one module was worked on said about it.
    struct Outcome {
        bool failed = false;          // an error report
        bool refused = false;         // "A read-only module cannot be updated."
        bool numberFieldFull = false; // the error report was of a routine too long to number (not shown)
        bool nestingTooDeep = false;  // or of blocks nested too deep to indent (not shown)
        bool Ok() const { return !failed && !refused; }
    };
    // From now on boxes name `label` (the module's file) and count against it.
    void BeginModule(std::string label);
    Outcome EndModule();

    // What the next questions are about, in the order they come: a routine,
    // with the line of the file where it stands (0: none), for the question's head.
    struct Subject {
        std::string name; // UTF-8
        int32_t line = 0;
    };
    void ExpectQuestions(std::deque<Subject> subjects) { m_subjects = std::move(subjects); }

    const Options& Settings() const { return m_options; }
    // Every error report shown so far.
    int Failures() const { return m_failures; }

private:
    void Write(const std::string& text);

    Options m_options;
    std::function<void()> m_beforeOutput;
    std::string m_label;
    std::deque<Subject> m_subjects;
    Outcome m_outcome;
    int m_failures = 0;
};

} // namespace cli
