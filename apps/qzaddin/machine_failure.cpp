#include "machine_failure.h"

#include "errors/vb_error.h"
#include "text_encoding.h"

namespace cli {
namespace {

std::string g_workingOn;

// The number of the add-in's error report; 0 when the text is no report.
int32_t ReportedNumber(std::string_view report) {
    constexpr std::string_view kNumber = "\tError Number: ";
    const size_t at = report.find(kNumber);
    if (at == std::string_view::npos) return 0;
    int32_t number = 0;
    for (size_t i = at + kNumber.size(); i < report.size() && report[i] >= '0' && report[i] <= '9'; ++i)
        number = number * 10 + (report[i] - '0');
    return number;
}

// The file a file-system failure names: the last place of the report's source
// (the report puts each of the source's colon-separated parts on a line).
std::string ReportedFile(std::string_view report) {
    constexpr std::string_view kSource = "\tError Source: \r\n\t\t", kEnd = "\r\n\r\n\tError Number: ";
    const size_t start = report.find(kSource), end = report.find(kEnd);
    if (start == std::string_view::npos || end == std::string_view::npos || end < start) return {};
    const std::string_view source = report.substr(start + kSource.size(), end - start - kSource.size());
    constexpr std::string_view kBreak = "\r\n\t\t";
    size_t last = source.rfind(kBreak);
    std::string file(last == std::string_view::npos ? source : source.substr(last + kBreak.size()));
    // A Windows path's drive ("C:\...") was split at its colon too.
    if (last != std::string_view::npos && !file.empty() && (file[0] == '\\' || file[0] == '/')) {
        const size_t before = source.rfind(kBreak, last - 1);
        const std::string_view drive =
            before == std::string_view::npos
                ? source.substr(0, last)
                : source.substr(before + kBreak.size(), last - before - kBreak.size());
        if (drive.size() == 1) file = std::string(drive) + ":" + file;
    }
    return DisplayText(file);
}

} // namespace

std::string OutOfMemoryText(const std::string& workingOn) {
    return (workingOn.empty() ? std::string() : workingOn + ": ") +
           "out of memory: the memory this process may use ran out (see ulimit -v), so the work stopped "
           "there; a file not yet written is left as it was";
}

std::string MachineFailureText(std::string_view report, const std::string& label) {
    switch (ReportedNumber(report)) {
    case vb::errnum::OutOfMemory:
        return OutOfMemoryText(DisplayText(label));
    case vb::errnum::DiskFull: {
        const std::string file = ReportedFile(report);
        return (file.empty() ? DisplayText(label) : file) +
               ": cannot be written: the disk is full; the file is left as it was";
    }
    default:
        return {};
    }
}

void SetWorkingOn(std::string what) {
    g_workingOn = std::move(what);
}

const std::string& WorkingOn() {
    return g_workingOn;
}

} // namespace cli
