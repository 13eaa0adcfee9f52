#include "platform/services.h"

#include <charconv>
#include <cstdio>
#include <cstdlib>

#include "platform/scripted.h" // the test application, until a set is installed

namespace platform {
namespace {

// A service nobody installed is a fault of the program, not of the user:
// it ends the process, naming the service, rather than carry on with a stand-in.
template <class T> T& Installed(T* service, const char* what) {
    if (!service) {
        std::fprintf(stderr, "qzaddin: no %s is installed (platform::ServiceSet)\n", what);
        std::abort();
    }
    return *service;
}

} // namespace

ServiceSet& Services() {
    static ServiceSet set{nullptr, nullptr, nullptr, nullptr, ScriptedPlatform::TestApplication()};
    return set;
}

SettingsStore& Settings() {
    return Installed(Services().settings, "settings store");
}
MessageBox& Box() {
    return Installed(Services().messageBox, "message box");
}
Clipboard& Clip() {
    return Installed(Services().clipboard, "clipboard");
}
System& Sys() {
    return Installed(Services().system, "system service");
}
const Application& App() { return Services().app; }

// The current set is copied into m_previous before the body overwrites it.
ScopedServices::ScopedServices(ServiceSet set) : m_previous(Services()) { Services() = std::move(set); }
ScopedServices::~ScopedServices() { Services() = std::move(m_previous); }

int32_t DefaultAnswer(int32_t style) {
    // The low four bits choose the buttons. For 4 + 32 + 256 = 292 they give 4 and the second
    // button is the default, so the answer is 7.
    const int32_t buttons = style & 0xF;
    const bool second = (style & mb::DefaultButton2) != 0;
    switch (buttons) {
    case 1: return second ? 2 : 1;                       // OK, Cancel
    case 2: return second ? 4 : 3;                       // Abort, Retry, Ignore
    case 3: return second ? mb::AnswerNo : mb::AnswerYes; // Yes, No, Cancel
    case mb::YesNo: return second ? mb::AnswerNo : mb::AnswerYes;
    case 5: return second ? 2 : 4;                       // Retry, Cancel
    default: return mb::AnswerOk;
    }
}

namespace {

// printf's "%0*d": zeros between the sign and the digits, to `width` characters in all.
// Formatted by hand: the add-in formats the date twice per routine it gives handling.
void AppendPadded(std::string& out, int value, int width = 0) {
    char digits[16];
    const char* const end = std::to_chars(digits, digits + sizeof digits, value).ptr;
    const char* first = digits;
    if (*first == '-') {
        out += '-';
        ++first;
        --width;
    }
    for (auto n = end - first; n < width; ++n)
        out += '0';
    out.append(first, end);
}

} // namespace

std::string FormatGeneralDate(const DateTime& v, bool withTime) {
    // The short date and long time of VB's default (English) regional settings.
    std::string out;
    out.reserve(32);
    AppendPadded(out, v.month);
    out += '/';
    AppendPadded(out, v.day);
    out += '/';
    AppendPadded(out, v.year, 4);
    if (!withTime) return out;
    out += ' ';
    AppendPadded(out, v.hour % 12 == 0 ? 12 : v.hour % 12);
    out += ':';
    AppendPadded(out, v.minute, 2);
    out += ':';
    AppendPadded(out, v.second, 2);
    out += v.hour < 12 ? " AM" : " PM";
    return out;
}

} // namespace platform
