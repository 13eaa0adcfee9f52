#pragma once
// Exit codes of qzaddin and the exception that ends a command with one.
#include <stdexcept>
#include <string>

namespace cli {

namespace exitcode {
inline constexpr int Done = 0;
inline constexpr int CheckFound = 1; // --check found routines to fix
inline constexpr int Usage = 2;
inline constexpr int BadInput =
    3;                            // a file missing, unreadable or malformed; an unknown name; nothing written
inline constexpr int Refused = 4; // a read-only module or a failure inside an operation
} // namespace exitcode

// Ends the command: `message` goes to stderr (unless empty), `code` is the exit code.
class CliError : public std::runtime_error {
public:
    CliError(int code, const std::string& message) : std::runtime_error(message), m_code(code) {}
    int Code() const { return m_code; }

private:
    int m_code;
};

[[noreturn]] inline void Fail(int code, const std::string& message) {
    throw CliError(code, message);
}

} // namespace cli
