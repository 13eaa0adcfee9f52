#pragma once
// The IDE's command bars: named bars holding the IDE's own controls and the
// controls added to them, pop-ups with their own controls, temporary controls
// that vanish when the IDE closes.
#include <deque>
#include <memory>
#include <string>
#include <vector>

#include "vbide/commandbars.h"

namespace ide {

class CommandBarsImpl;
class ControlsImpl;

class ControlImpl final : public vbide::CommandBarControl {
public:
    ControlImpl(CommandBarsImpl& bars, ControlsImpl* parent, int32_t type, int32_t id, std::string caption,
                bool temporary);
    ~ControlImpl() override;

    int32_t Type() const override { return m_type; }
    int32_t Id() const override { return m_id; }
    int32_t Index() const override;
    std::string Caption() const override { return m_caption; }
    void SetCaption(std::string_view caption) override { m_caption = caption; }
    std::string Parameter() const override { return m_parameter; }
    void SetParameter(std::string_view parameter) override { m_parameter = parameter; }
    std::string Tag() const override { return m_tag; }
    void SetTag(std::string_view tag) override { m_tag = tag; }
    int32_t FaceId() const override { return m_faceId; }
    void SetFaceId(int32_t faceId) override { m_faceId = faceId; }
    bool BeginGroup() const override { return m_beginGroup; }
    void SetBeginGroup(bool value) override { m_beginGroup = value; }
    bool Visible() const override { return m_visible; }
    void SetVisible(bool value) override { m_visible = value; }
    bool Enabled() const override { return m_enabled; }
    void SetEnabled(bool value) override { m_enabled = value; }
    void Delete() override;
    vbide::CommandBarControls& Controls() override;

    bool Temporary() const { return m_temporary; }
    // False once deleted (or gone with the IDE's closing).
    bool Attached() const { return m_parent != nullptr; }
    void Detach() { m_parent = nullptr; }
    ControlsImpl* Children() { return m_children.get(); }

private:
    ControlsImpl* m_parent;
    int32_t m_type, m_id;
    std::string m_caption, m_parameter, m_tag;
    int32_t m_faceId = 0;
    bool m_beginGroup = false, m_visible = true, m_enabled = true;
    bool m_temporary;
    std::unique_ptr<ControlsImpl> m_children;
};

class ControlsImpl final : public vbide::CommandBarControls {
public:
    explicit ControlsImpl(CommandBarsImpl& bars) : m_bars(bars) {}
    int32_t Count() const override { return static_cast<int32_t>(m_items.size()); }
    vbide::CommandBarControl& Item(int32_t index) override;
    vbide::CommandBarControl& Item(std::string_view caption) override;
    vbide::CommandBarControl& Add(int32_t type, int32_t id = 1, std::string_view parameter = {},
                                  int32_t before = 0, bool temporary = false) override;

    // One of the IDE's own controls.
    ControlImpl& AddOwn(int32_t type, int32_t id, std::string caption, int32_t faceId = 0);
    int32_t IndexOf(const ControlImpl& control) const;
    void Remove(ControlImpl& control);
    // Takes out every temporary control, here and in pop-ups.
    void DropTemporary();
    // The first control with that Id, here or in pop-ups; null when none.
    ControlImpl* FindId(int32_t id);

private:
    CommandBarsImpl& m_bars;
    std::vector<ControlImpl*> m_items;
};

class CommandBarImpl final : public vbide::CommandBar {
public:
    CommandBarImpl(CommandBarsImpl& bars, std::string name) : m_name(std::move(name)), m_controls(bars) {}
    std::string Name() const override { return m_name; }
    vbide::CommandBarControls& Controls() override { return m_controls; }
    ControlsImpl& Own() { return m_controls; }

private:
    std::string m_name;
    ControlsImpl m_controls;
};

class CommandBarsImpl final : public vbide::CommandBars {
public:
    // With the IDE's own bars and controls.
    CommandBarsImpl();
    int32_t Count() const override { return static_cast<int32_t>(m_bars.size()); }
    vbide::CommandBar& Item(int32_t index) override;
    vbide::CommandBar& Item(std::string_view name) override;

    CommandBarImpl& AddBar(std::string name);
    // A test hook: the IDE without that bar, as an IDE that names its bars otherwise.
    void RemoveBar(std::string_view name);
    ControlImpl& NewControl(ControlsImpl* parent, int32_t type, int32_t id, std::string caption,
                            bool temporary);
    // The IDE closes: temporary controls vanish.
    void DropTemporary();

private:
    std::vector<std::unique_ptr<CommandBarImpl>> m_bars;
    // Controls live as long as the IDE, so references to deleted ones stay valid.
    std::deque<std::unique_ptr<ControlImpl>> m_controls;
};

} // namespace ide
