/*
 * Fills the record that describes the program to the add-in: fixed title, name and description,
 * version numbers from the build's macros, and the caller's start mode unchanged.
 */
#include "application.h"

#include "qz_version.h"

namespace apps {

platform::Application AddInApplication(int startMode) {
    platform::Application app;
    app.title = "qzAddIn2";
    app.exeName = "qzAddIn2";
    app.description = "Standard error handling, line numbers and tidy code for Visual Basic 6";
    app.major = QZ_VERSION_MAJOR;
    app.minor = QZ_VERSION_MINOR;
    app.revision = QZ_VERSION_PATCH;
    app.startMode = startMode;
    return app;
}

} // namespace apps
