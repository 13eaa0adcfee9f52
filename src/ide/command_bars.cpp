/*
 * Builds the IDE's menus and toolbars and lets callers look up, add, delete and copy controls on
 * them. The bars object owns every control, while each list of controls holds plain pointers in
 * display order, so taking a control off a list never destroys it. A control points back to its
 * list, and a null pointer there marks it as detached. Pop-ups carry a list of their own, which is
 * why searching for an id and dropping temporary controls both recurse.
 */
#include "ide/command_bars.h"

#include <algorithm>

#include "errors/vb_error.h"
#include "util/vbstring.h"
#include "vbide/fwd.h"

namespace ide {

ControlImpl::ControlImpl(CommandBarsImpl& bars, ControlsImpl* parent, int32_t type, int32_t id,
                         std::string caption, bool temporary)
    : m_parent(parent), m_type(type), m_id(id), m_caption(std::move(caption)), m_temporary(temporary) {
    // Only a pop-up gets a child list, so Children() is null for a button and callers test it
    // before descending.
    if (type == vbide::cbt::Popup) m_children = std::make_unique<ControlsImpl>(bars);
}

// Defined here because the header only forward-declares ControlsImpl ahead of this class, and the
// unique_ptr needs the complete type to destroy the child list.
ControlImpl::~ControlImpl() = default;

int32_t ControlImpl::Index() const {
    return m_parent ? m_parent->IndexOf(*this) : 0;
}

// A second call does nothing, since the parent is already null. The object itself stays in the
// bars' storage, so a held reference still works and its Index() is 0.
void ControlImpl::Delete() {
    if (m_parent) m_parent->Remove(*this);
    m_parent = nullptr;
}

vbide::CommandBarControls& ControlImpl::Controls() {
    if (!m_children) vb::Raise(vb::errnum::ObjectDoesNotSupport);
    return *m_children;
}

vbide::CommandBarControl& ControlsImpl::Item(int32_t index) {
    if (index < 1 || index > Count()) vb::Raise(vb::errnum::InvalidCall);
    return *m_items[static_cast<size_t>(index - 1)];
}

// Looks at this list only, not inside pop-ups, and the first match wins when captions repeat.
vbide::CommandBarControl& ControlsImpl::Item(std::string_view caption) {
    for (ControlImpl* control : m_items)
        if (vb::TextEqual(control->Caption(), caption)) return *control;
    vb::Raise(vb::errnum::InvalidCall);
}

vbide::CommandBarControl& ControlsImpl::Add(int32_t type, int32_t id, std::string_view parameter,
                                            int32_t before, bool temporary) {
    if (type != vbide::cbt::Button && type != vbide::cbt::Popup) vb::Raise(vb::errnum::InvalidCall);
    // 0 appends, and so does Count() + 1. Both argument checks come before anything is created, so
    // a refused call leaves no stray control behind.
    if (before < 0 || before > Count() + 1) vb::Raise(vb::errnum::InvalidCall);
    std::string caption;
    int32_t faceId = 0;
    // Id 1 makes a blank control with no caption and face 0. Any other id must already be on some
    // bar.
    if (id != 1) {
        // A copy of one of the IDE's own controls.
        ControlImpl* model = nullptr;
        // Bars are searched in the order they were added and the first hit wins. With the bars as
        // first built, id 3 gives "&Save Project" from the File menu, not "Save Project" from the
        // Standard bar. Only caption and face are copied; the type is the caller's, and a copied
        // pop-up starts empty.
        for (int32_t i = 1; i <= m_bars.Count() && !model; ++i)
            model = static_cast<CommandBarImpl&>(m_bars.Item(i)).Own().FindId(id);
        if (!model) vb::Raise(vb::errnum::InvalidCall);
        caption = model->Caption();
        faceId = model->FaceId();
    }
    ControlImpl& control = m_bars.NewControl(this, type, id, std::move(caption), temporary);
    control.SetParameter(parameter);
    control.SetFaceId(faceId);
    // Turns the 1-based position into an offset: with three controls, before = 2 gives 1, so the
    // new one lands between the first and second.
    const size_t at = before == 0 ? m_items.size() : static_cast<size_t>(before - 1);
    m_items.insert(m_items.begin() + static_cast<std::ptrdiff_t>(at), &control);
    return control;
}

ControlImpl& ControlsImpl::AddOwn(int32_t type, int32_t id, std::string caption, int32_t faceId) {
    ControlImpl& control = m_bars.NewControl(this, type, id, std::move(caption), false);
    control.SetFaceId(faceId);
    m_items.push_back(&control);
    return control;
}

// Compares addresses, not ids or captions, so copies with the same id stay distinct. Returns a
// 1-based position, or 0 when the control is not in this list.
int32_t ControlsImpl::IndexOf(const ControlImpl& control) const {
    auto it = std::find(m_items.begin(), m_items.end(), &control);
    return it == m_items.end() ? 0 : static_cast<int32_t>(it - m_items.begin()) + 1;
}

void ControlsImpl::Remove(ControlImpl& control) {
    m_items.erase(std::remove(m_items.begin(), m_items.end(), &control), m_items.end());
}

void ControlsImpl::DropTemporary() {
    for (ControlImpl* control : m_items) {
        // A temporary pop-up goes as a whole, without visiting its children; a permanent one stays
        // and has its own list cleaned.
        if (control->Temporary())
            control->Detach();
        else if (control->Children())
            control->Children()->DropTemporary();
    }
    // Detaching first and erasing afterwards keeps the loop above from changing the list it walks,
    // and leaves held references reporting that they are no longer attached.
    m_items.erase(
        std::remove_if(m_items.begin(), m_items.end(), [](ControlImpl* c) { return !c->Attached(); }),
        m_items.end());
}

// Depth first: a pop-up is tested before its children, and its children before the next control in
// the list.
ControlImpl* ControlsImpl::FindId(int32_t id) {
    for (ControlImpl* control : m_items) {
        if (control->Id() == id) return control;
        if (control->Children())
            if (ControlImpl* inner = control->Children()->FindId(id)) return inner;
    }
    return nullptr;
}

namespace {

struct OwnControl {
    const char* caption;
    int32_t id;
    bool beginGroup = false; // a separator above it
};

void Fill(ControlsImpl& controls, std::initializer_list<OwnControl> items) {
    for (const auto& item : items)
        controls.AddOwn(vbide::cbt::Button, item.id, item.caption).SetBeginGroup(item.beginGroup);
}

void Popup(ControlsImpl& controls, const char* caption, int32_t id, std::initializer_list<OwnControl> items) {
    ControlImpl& popup = controls.AddOwn(vbide::cbt::Popup, id, caption);
    // Children() cannot be null here, because the control was just created with the pop-up type.
    Fill(*popup.Children(), items);
}

} // namespace

// The order of bars and controls matters, as it sets their 1-based indexes and which control
// FindId meets first. A command that appears on several bars is a separate control on each,
// sharing only the id.
CommandBarsImpl::CommandBarsImpl() {
    ControlsImpl& menu = AddBar("Menu Bar").Own();
    Popup(menu, "&File", 30002,
          {{"&New Project", 2578},
           {"&Open Project...", 23},
           {"&Save Project", 3},
           {"Save Project &As...", 2580},
           {"&Print...", 4},
           {"E&xit", 752}});
    Popup(menu, "&Edit", 30003,
          {{"&Undo", 128},
           {"&Redo", 129},
           {"Cu&t", 21},
           {"&Copy", 19},
           {"&Paste", 22},
           {"&Find...", 141},
           {"&Replace...", 313}});
    Popup(menu, "&View", 30004,
          {{"&Code", 2558},
           {"O&bject", 2559},
           {"&Immediate Window", 2554},
           {"Project E&xplorer", 2557},
           {"Properties &Window", 2555}});
    Popup(
        menu, "&Project", 30005,
        {{"Add &Form", 2579}, {"Add &Module", 2581}, {"Add &Class Module", 2582}, {"Re&ferences...", 2590}});
    Popup(menu, "F&ormat", 30006, {{"&Align", 2591}, {"&Lock Controls", 2592}});
    Popup(menu, "&Debug", 30007, {{"Step &Into", 2593}, {"Toggle &Breakpoint", 51}});
    Popup(menu, "&Run", 30008, {{"&Start", 186}, {"&Break", 189}, {"&End", 228}});
    Popup(menu, "&Tools", 30009,
          {{"&Add Procedure...", 2594}, {"&Menu Editor...", 2595}, {"&Options...", 522}});
    Popup(menu, "&Add-Ins", 30010, {{"&Visual Data Manager...", 2596}, {"&Add-In Manager...", 2597}});
    Popup(menu, "&Window", 30011, {{"&Split", 2598}, {"&Cascade", 2599}});
    Popup(menu, "&Help", 30012, {{"&Contents", 983}, {"&About Microsoft Visual Basic...", 927}});

    Fill(AddBar("Standard").Own(), {{"Add Standard EXE Project", 2600},
                                    {"Add Form", 2579},
                                    {"Menu Editor", 2595},
                                    {"Open Project", 23},
                                    {"Save Project", 3},
                                    {"Project Explorer", 548},
                                    {"Properties Window", 2555},
                                    {"Object Browser", 473},
                                    {"Start", 186},
                                    {"End", 228}});
    // An entry marked true starts a group with a separator above it; "Last Positio&n" is unmarked
    // and so stays in the group "&Definition" opens.
    Fill(AddBar("Code Window").Own(), {{"Cu&t", 21},
                                       {"&Copy", 19},
                                       {"&Paste", 22},
                                       {"List Properties/Methods", 2601, true},
                                       {"&Definition", 32805, true},
                                       {"Last Positio&n", 2602},
                                       {"&Object Browser", 473, true},
                                       {"Add &Watch...", 2603, true},
                                       {"&Hide", 2604, true}});
    Fill(AddBar("Project Window Form Folder").Own(), {{"View &Code", 2558},
                                                      {"View O&bject", 2559},
                                                      {"&Properties...", 222},
                                                      {"&Save", 3},
                                                      {"&Print...", 4},
                                                      {"&Hide", 2604}});
    Fill(AddBar("Project Window Module/Class Folder").Own(),
         {{"View &Code", 2558}, {"&Properties...", 222}, {"&Save", 3}, {"&Print...", 4}, {"&Hide", 2604}});
    Fill(AddBar("Project Window").Own(), {{"View &Code", 2558}, {"View O&bject", 2559}, {"&Hide", 2604}});
    Fill(AddBar("Edit").Own(), {{"List Properties/Methods", 2601}, {"&Indent", 2605}, {"&Outdent", 2606}});
    Fill(AddBar("Debug").Own(), {{"Start", 186}, {"Break", 189}, {"End", 228}, {"Toggle Breakpoint", 51}});
    Fill(AddBar("Form Editor").Own(), {{"Bring to Front", 2607}, {"Send to Back", 2608}});
    Fill(AddBar("Immediate Window").Own(), {{"Cu&t", 21}, {"&Copy", 19}, {"&Paste", 22}});
}

vbide::CommandBar& CommandBarsImpl::Item(int32_t index) {
    if (index < 1 || index > Count()) vb::Raise(vb::errnum::InvalidCall);
    return *m_bars[static_cast<size_t>(index - 1)];
}

vbide::CommandBar& CommandBarsImpl::Item(std::string_view name) {
    for (auto& bar : m_bars)
        if (vb::TextEqual(bar->Name(), name)) return *bar;
    vb::Raise(vb::errnum::InvalidCall);
}

// Bars are held by pointer, so the returned reference stays valid when the vector grows.
CommandBarImpl& CommandBarsImpl::AddBar(std::string name) {
    m_bars.push_back(std::make_unique<CommandBarImpl>(*this, std::move(name)));
    return *m_bars.back();
}

// Removes the first bar whose name matches and does nothing when there is none.
void CommandBarsImpl::RemoveBar(std::string_view name) {
    for (auto it = m_bars.begin(); it != m_bars.end(); ++it) {
        if (!vb::TextEqual((*it)->Name(), name)) continue;
        // Its controls live on, detached, for whoever still holds them.
        ControlsImpl& controls = (*it)->Own();
        // Each Delete() shortens the list, so item 1 is the next control until none is left. This
        // must finish before the bar is erased, or the controls would keep pointers to a destroyed
        // list.
        while (controls.Count() > 0)
            controls.Item(1).Delete();
        m_bars.erase(it);
        // The erase invalidates the iterator, so the loop must not go on.
        return;
    }
}

// Only creates and stores the control; the caller has to put it in the parent's list, or it would
// count as attached while its Index() is 0.
ControlImpl& CommandBarsImpl::NewControl(ControlsImpl* parent, int32_t type, int32_t id, std::string caption,
                                         bool temporary) {
    m_controls.push_back(
        std::make_unique<ControlImpl>(*this, parent, type, id, std::move(caption), temporary));
    return *m_controls.back();
}

// Bars themselves stay, even when this empties them.
void CommandBarsImpl::DropTemporary() {
    for (auto& bar : m_bars)
        bar->Own().DropTemporary();
}

} // namespace ide
