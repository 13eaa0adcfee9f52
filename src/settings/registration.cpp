/*
 * Runs the start-up work: start mode 0 only writes the add-in list entry, while any other mode
 * checks the stored stamp, clears settings older than 3.2.0 and saves the running version. The
 * steps are wrapped in vb::ResumeNext one by one, so that a failure in one does not skip the next.
 */
#include "settings/registration.h"

#include <cstdio>

#include "errors/vb_error.h"
#include "platform/services.h"
#include "settings/settings.h"
#include "util/common32.h"

namespace AddIn {
namespace {

// The stamp as twelve digits for comparison, "" when it is not three parts.
std::string ComparisonKey(const std::string& stamp) {
    const auto parts = Common32::GetList(stamp, ".", true);
    if (parts.size() != 3) return {};
    for (const auto& p : parts)
        if (!vb::IsNumeric(p)) return stamp;
    std::string key;
    for (const auto& p : parts) {
        char buf[32];
        // Zero padding makes text order match number order: "3.1.9" gives "000300010009", below
        // the limit in Main, and "3.2.0" gives "000300020000", which equals it and keeps the
        // settings.
        std::snprintf(buf, sizeof buf, "%04.0f", vb::Val(p));
        key += buf;
    }
    return key;
}

} // namespace

std::string VersionStamp() {
    const auto& app = platform::App();
    return std::to_string(app.major) + "." + std::to_string(app.minor) + "." + std::to_string(app.revision);
}

void Main() {
    if (platform::App().startMode == 0) {
        vb::ResumeNext([] { RegisterAddIn(); });
        return;
    }
    std::string stamp;
    vb::ResumeNext([&] { stamp = StoreGet(kVersionKey, ""); });
    std::string key;
    vb::ResumeNext([&] { key = ComparisonKey(stamp); });
    // A missing stamp gives an empty key, which also sorts below the limit. Deleting must come
    // before saving, since the stamp lies in the same section.
    if (key < "000300020000") vb::ResumeNext([] { StoreDeleteSection(); });
    vb::ResumeNext([] { StoreSave(kVersionKey, VersionStamp()); });
    vb::Err().Clear();
}

void RegisterAddIn() {
    vb::ResumeNext(
        [] { platform::Sys().WritePrivateProfileString(kAddInListSection, kProgId, "0", kAddInListFile); });
    vb::Err().Clear();
}

} // namespace AddIn
