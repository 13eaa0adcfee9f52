#pragma once
// Opening what a user names (projects, groups, loose module files) in our
// IDE, the same way in every program that hosts the add-in.
#include <stdexcept>
#include <string>
#include <vector>

#include "ide/ide.h"

namespace apps {

// A path that cannot be opened; the message names the file and the problem.
// Nothing of the paths is left open after it.
class OpenError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// Loads the projects (.vbp, .vbg) and module files into `ide`; module files
// form one project "Project1". The first project named becomes the active one.
// A file named twice, or a module file a project already names, counts once.
void OpenPaths(ide::Ide& ide, const std::vector<std::string>& paths);

// A file the user named: there, a regular file, readable; else OpenError
// naming it and saying that it is not `what`.
void CheckReadable(const std::string& name, const std::string& what = "a project or module file");

// Every component with code of every project, in the IDE's order.
std::vector<ide::ComponentImpl*> CodeComponents(ide::Ide& ide);

} // namespace apps
