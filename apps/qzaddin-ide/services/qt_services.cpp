#include "qt_services.h"

#include <cstdio>

#include "application.h"
#include "platform/config_folder.h"
#include "text_encoding.h"

namespace qtservices {

QtServices::QtServices(int startMode) : m_system(platform::ConfigHome()) {
    // A damaged settings file is worth a line, not a box at every read.
    m_store.warn = [](const std::string& text) {
        std::fprintf(stderr, "qzaddin-ide: warning: %s\n", apptext::DisplayText(text).c_str());
    };
    platform::ServiceSet set;
    set.settings = &m_store;
    set.messageBox = &m_box;
    set.clipboard = &m_clipboard;
    set.system = &m_system;
    set.app = apps::AddInApplication(startMode);
    m_services.emplace(set);
    ApplyScreenMetrics();
}

QtServices::~QtServices() = default;

} // namespace qtservices
