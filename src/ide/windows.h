#pragma once
// The IDE's windows: its tool windows, the main window, and the code windows
// and designers that open and close.
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "errors/vb_error.h"
#include "vbide/windows.h"

namespace ide {

class WindowList;

class WindowImpl final : public vbide::Window {
public:
    WindowImpl(WindowList& list, int32_t type, std::string caption, const void* owner)
        : m_list(list), m_type(type), m_caption(std::move(caption)), m_owner(owner) {}
    int32_t Type() const override { return m_type; }
    std::string Caption() const override { return m_caption; }
    bool Visible() const override { return m_visible; }
    void SetVisible(bool visible) override { m_visible = visible; }
    void Close() override;

    // A test hook: Close raises this error and leaves the window as it is.
    void RefuseClose(int32_t number, std::string description = {});
    void AllowClose() { m_refusal.reset(); }
    // The pane or component the window shows (code windows and designers).
    const void* Owner() const { return m_owner; }

private:
    WindowList& m_list;
    int32_t m_type;
    std::string m_caption;
    const void* m_owner;
    bool m_visible = true;
    std::optional<vb::ErrorRecord> m_refusal;
};

class WindowList final : public vbide::Windows {
public:
    int32_t Count() const override { return static_cast<int32_t>(m_open.size()); }
    vbide::Window& Item(int32_t index) override; // from 1; error 9 out of range

    WindowImpl& Add(int32_t type, std::string caption, const void* owner = nullptr);
    // The open window showing `owner`, or null.
    WindowImpl* Find(int32_t type, const void* owner) const;
    // Takes a window out of the list; the object lives on for whoever holds it.
    void Remove(WindowImpl& window);

private:
    std::vector<WindowImpl*> m_open;
    std::vector<std::unique_ptr<WindowImpl>> m_all;
};

} // namespace ide
