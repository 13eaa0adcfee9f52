#pragma once
// The IDE root, projects, components and designers.
#include <string>
#include <string_view>

#include "vbide/fwd.h"

namespace vbide {

class VBE {
public:
    virtual ~VBE() = default;
    virtual vbide::VBProjects& VBProjects() = 0;
    virtual VBProject* ActiveVBProject() = 0;
    virtual VBComponent* SelectedVBComponent() = 0;
    virtual CodePane* ActiveCodePane() = 0;
    virtual vbide::Windows& Windows() = 0;
    virtual vbide::CommandBars& CommandBars() = 0;
    virtual vbide::Events& Events() = 0;
};

class VBProjects {
public:
    virtual ~VBProjects() = default;
    virtual int32_t Count() const = 0;
    virtual VBProject& Item(int32_t index) = 0;         // from 1; error 9 out of range
    virtual VBProject& Item(std::string_view name) = 0; // letter case ignored; error 9 unknown
};

class VBProject {
public:
    virtual ~VBProject() = default;
    virtual std::string Name() const = 0;
    virtual int32_t Type() const = 0; // prj::
    virtual vbide::VBComponents& VBComponents() = 0;
    virtual vbide::VBE& VBE() = 0;
};

class VBComponents {
public:
    virtual ~VBComponents() = default;
    virtual int32_t Count() const = 0;
    virtual VBComponent& Item(int32_t index) = 0;
    virtual VBComponent& Item(std::string_view name) = 0;
};

class VBComponent {
public:
    virtual ~VBComponent() = default;
    virtual std::string Name() const = 0;
    virtual int32_t Type() const = 0; // ct::
    // Nothing for components without code (resource files, related documents).
    virtual vbide::CodeModule* CodeModule() = 0;
    virtual int16_t FileCount() const = 0;
    virtual std::string FileNames(int16_t index) const = 0; // from 1; error 9 out of range
    // Nothing for components without a designer.
    virtual VBControls* Designer() = 0;
    virtual VBProject& Collection() = 0;
};

// The controls of a designer (form, user control, property page, user document).
class VBControls {
public:
    virtual ~VBControls() = default;
    virtual int32_t Count() const = 0;
    virtual VBControl& Item(int32_t index) = 0;
    // Error 9 ("Subscript out of range") for a name no control has. A control
    // array answers with its first member.
    virtual VBControl& Item(std::string_view name) = 0;
};

class VBControl {
public:
    virtual ~VBControl() = default;
    virtual std::string ClassName() const = 0; // "VB.CommandButton"
    // A design property by name, letter case ignored ("Name", "Caption",
    // "Index"); error 438 for a property the control lacks.
    virtual std::string Property(std::string_view name) const = 0;
};

} // namespace vbide
