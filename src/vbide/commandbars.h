#pragma once
// The IDE's command bars (Office command-bar objects) and their click events.
#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "vbide/fwd.h"

namespace vbide {

class CommandBars {
public:
    virtual ~CommandBars() = default;
    virtual int32_t Count() const = 0;
    virtual CommandBar& Item(int32_t index) = 0;
    // Error 5 for a bar name the IDE does not know.
    virtual CommandBar& Item(std::string_view name) = 0;
};

class CommandBar {
public:
    virtual ~CommandBar() = default;
    virtual std::string Name() const = 0;
    virtual CommandBarControls& Controls() = 0;
};

class CommandBarControls {
public:
    virtual ~CommandBarControls() = default;
    virtual int32_t Count() const = 0;
    virtual CommandBarControl& Item(int32_t index) = 0;            // from 1
    virtual CommandBarControl& Item(std::string_view caption) = 0; // caption as set, case ignored
    // `before` is a 1-based index; 0 means at the end.
    virtual CommandBarControl& Add(int32_t type, int32_t id = 1, std::string_view parameter = {},
                                   int32_t before = 0, bool temporary = false) = 0;
};

class CommandBarControl {
public:
    virtual ~CommandBarControl() = default;
    virtual int32_t Type() const = 0; // cbt::
    virtual int32_t Id() const = 0;
    virtual int32_t Index() const = 0;
    virtual std::string Caption() const = 0;
    virtual void SetCaption(std::string_view caption) = 0;
    virtual std::string Parameter() const = 0;
    virtual void SetParameter(std::string_view parameter) = 0;
    virtual std::string Tag() const = 0;
    virtual void SetTag(std::string_view tag) = 0;
    virtual int32_t FaceId() const = 0;
    virtual void SetFaceId(int32_t faceId) = 0;
    virtual bool BeginGroup() const = 0;
    virtual void SetBeginGroup(bool value) = 0;
    virtual bool Visible() const = 0;
    virtual void SetVisible(bool value) = 0;
    virtual bool Enabled() const = 0;
    virtual void SetEnabled(bool value) = 0;
    virtual void Delete() = 0;
    // A pop-up's own controls; error 438 for a button.
    virtual CommandBarControls& Controls() = 0;
};

// Source of one control's Click. The sink that holds it receives the clicks;
// dropping it stops them.
class CommandBarEvents {
public:
    using ClickHandler = std::function<void(CommandBarControl& control, bool& handled, bool& cancelDefault)>;
    virtual ~CommandBarEvents() = default;
    virtual void OnClick(ClickHandler handler) = 0;
};

class Events {
public:
    virtual ~Events() = default;
    virtual std::shared_ptr<vbide::CommandBarEvents> CommandBarEvents(CommandBarControl& control) = 0;
};

} // namespace vbide
