/*
 * Holds one process-wide set of service pointers, which the accessors turn into references, using
 * an in-memory default wherever a pointer is null. Installing replaces the whole set and
 * destruction restores the one before, so nested installations must end in reverse order. The set
 * does not own its services: they must outlive their installation.
 */
#include "platform/services.h"

#include <cstdio>

#include "platform/scripted.h"

namespace platform {
namespace {

// Quiet defaults, so that nothing the add-in calls is ever missing.
struct Defaults {
    MemorySettingsStore settings;
    ScriptedMessageBox box;
    MemoryClipboard clipboard;
    ScriptedSystem system;
};
Defaults& DefaultServices() {
    // Shared by all fallbacks, so a setting saved to the default store can be read back later.
    static Defaults d;
    return d;
}

} // namespace

ServiceSet& Services() {
    static ServiceSet set{nullptr, nullptr, nullptr, nullptr, ScriptedPlatform::TestApplication()};
    return set;
}

SettingsStore& Settings() {
    auto* s = Services().settings;
    return s ? *s : DefaultServices().settings;
}
MessageBox& Box() {
    auto* s = Services().messageBox;
    return s ? *s : DefaultServices().box;
}
Clipboard& Clip() {
    auto* s = Services().clipboard;
    return s ? *s : DefaultServices().clipboard;
}
System& Sys() {
    auto* s = Services().system;
    return s ? *s : DefaultServices().system;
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

std::string FormatGeneralDate(const DateTime& v, bool withTime) {
    // The short date and long time of VB's default (English) regional settings.
    char buf[64];
    if (!withTime) {
        std::snprintf(buf, sizeof buf, "%d/%d/%04d", v.month, v.day, v.year);
        return buf;
    }
    // Hours 0 and 12 both show as 12: 0:05:09 becomes 12:05:09 AM, and 14:05:09 becomes 2:05:09
    // PM.
    int hour12 = v.hour % 12 == 0 ? 12 : v.hour % 12;
    std::snprintf(buf, sizeof buf, "%d/%d/%04d %d:%02d:%02d %s", v.month, v.day, v.year, hour12, v.minute,
                  v.second, v.hour < 12 ? "AM" : "PM");
    return buf;
}

} // namespace platform
