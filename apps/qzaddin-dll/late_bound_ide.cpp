/*
 * Drives the VB6 IDE's object model through IDispatch and shows it to the add-in as the vbide
 * interfaces. Each wrapper class pairs one vbide interface with one kind of IDE object: a call
 * turns its arguments into variants, goes out by member name through a dispid cache, and the
 * result comes back as a plain value or as another wrapper. RootVBE is where the add-in starts;
 * objects reached from it are wrapped through the root's one table, which the wrappers reach
 * through Root(). Button clicks travel the other way, from the IDE's connection point through
 * ClickSink to the handler stored there.
 */
#include "late_bound_ide.h"

#include <string>

#include "dispatch_object.h"
#include "extensibility.h"

namespace latebound {
namespace {

using com::Variant;

// One cache of dispids per kind of IDE object.
template <class T> com::DispidCache& CacheOf() {
    // One static per instantiation, so all wrappers of kind T share it for as long as the module
    // is loaded, whichever RootVBE they belong to. This rests on a member name having the same
    // dispid on every object of that kind; objects of different kinds must not share a cache.
    static com::DispidCache cache;
    return cache;
}

// A wrapper's calls on its own IDE object, with the dispids of its kind.
#define QZ_ON_SELF On(CacheOf<std::remove_cv_t<std::remove_reference_t<decltype(*this)>>>())

class Projects;
class Project;
class Components;
class Component;
class Controls;
class Control;
class Module;
class Pane;
class MemberList;
class MemberItem;
class WindowList;
class WindowItem;
class Bars;
class Bar;
class BarControls;
class BarControl;
class EventsObject;

class Projects final : public Object, public vbide::VBProjects {
public:
    using Object::Object;
    // In a const method `*this` is a const type. QZ_ON_SELF strips const and the reference, so
    // const and non-const methods of one class use the same CacheOf instance.
    int32_t Count() const override { return QZ_ON_SELF.Get("Count").AsLong(); }
    vbide::VBProject& Item(int32_t index) override;
    vbide::VBProject& Item(std::string_view name) override;
};

class Project final : public Object, public vbide::VBProject {
public:
    using Object::Object;
    std::string Name() const override { return QZ_ON_SELF.Get("Name").AsText(); }
    int32_t Type() const override { return QZ_ON_SELF.Get("Type").AsLong(); }
    vbide::VBComponents& VBComponents() override;
    // Answered from the root without asking the IDE, so callers get the same RootVBE object they
    // started from and not a second wrapper of it.
    vbide::VBE& VBE() override { return Root(); }
};

class Components final : public Object, public vbide::VBComponents {
public:
    using Object::Object;
    int32_t Count() const override { return QZ_ON_SELF.Get("Count").AsLong(); }
    vbide::VBComponent& Item(int32_t index) override;
    vbide::VBComponent& Item(std::string_view name) override;
};

class Component final : public Object, public vbide::VBComponent {
public:
    using Object::Object;
    std::string Name() const override { return QZ_ON_SELF.Get("Name").AsText(); }
    int32_t Type() const override { return QZ_ON_SELF.Get("Type").AsLong(); }
    // A pointer, unlike most of the getters here, because a component may have no code module;
    // callers must test it for null.
    vbide::CodeModule* CodeModule() override;
    int16_t FileCount() const override { return static_cast<int16_t>(QZ_ON_SELF.Get("FileCount").AsLong()); }
    // The index goes out as a 16-bit Integer, the type this method takes, and not as a Long like
    // the other indexes.
    std::string FileNames(int16_t index) const override {
        return QZ_ON_SELF.Get("FileNames", {Variant::Integer(index)}).AsText();
    }
    vbide::VBControls* Designer() override;
    // Gives the owning project, not the collection the name suggests; the body below takes the
    // extra step.
    vbide::VBProject& Collection() override;
};

// A designer's controls: Designer.VBControls of the IDE.
class Controls final : public Object, public vbide::VBControls {
public:
    using Object::Object;
    int32_t Count() const override { return QZ_ON_SELF.Get("Count").AsLong(); }
    vbide::VBControl& Item(int32_t index) override;
    vbide::VBControl& Item(std::string_view name) override;
};

class Control final : public Object, public vbide::VBControl {
public:
    using Object::Object;
    std::string ClassName() const override { return QZ_ON_SELF.Get("ClassName").AsText(); }
    std::string Property(std::string_view name) const override;
};

class Module final : public Object, public vbide::CodeModule {
public:
    using Object::Object;
    std::string Name() const override { return QZ_ON_SELF.Get("Name").AsText(); }
    vbide::VBComponent& Parent() override;
    vbide::VBE& VBE() override { return Root(); }
    // Nothing of the module's text is kept here: counts and lines are read from the IDE at each
    // call. A line number taken before InsertLines or DeleteLines may therefore point at another
    // line afterwards.
    int32_t CountOfLines() const override { return QZ_ON_SELF.Get("CountOfLines").AsLong(); }
    int32_t CountOfDeclarationLines() const override {
        return QZ_ON_SELF.Get("CountOfDeclarationLines").AsLong();
    }
    std::string Lines(int32_t start, int32_t count) const override {
        return QZ_ON_SELF.Get("Lines", {Variant::Long(start), Variant::Long(count)}).AsText();
    }
    void InsertLines(int32_t line, std::string_view text) override {
        QZ_ON_SELF.Call("InsertLines", {Variant::Long(line), Variant::Text(text)});
    }
    void DeleteLines(int32_t start, int32_t count) override {
        QZ_ON_SELF.Call("DeleteLines", {Variant::Long(start), Variant::Long(count)});
    }
    void ReplaceLine(int32_t line, std::string_view text) override {
        QZ_ON_SELF.Call("ReplaceLine", {Variant::Long(line), Variant::Text(text)});
    }
    int32_t ProcStartLine(std::string_view name, int32_t kind) const override {
        return QZ_ON_SELF.Get("ProcStartLine", {Variant::Text(name), Variant::Long(kind)}).AsLong();
    }
    int32_t ProcBodyLine(std::string_view name, int32_t kind) const override {
        return QZ_ON_SELF.Get("ProcBodyLine", {Variant::Text(name), Variant::Long(kind)}).AsLong();
    }
    int32_t ProcCountLines(std::string_view name, int32_t kind) const override {
        return QZ_ON_SELF.Get("ProcCountLines", {Variant::Text(name), Variant::Long(kind)}).AsLong();
    }
    std::string ProcOfLine(int32_t line, int32_t& kind) const override {
        // The IDE writes the kind through a by-reference Long, which needs a LONG to point at;
        // int32_t is a distinct type of the same size. The caller's kind is set only after the
        // call and the text conversion are done, so an exception leaves it as it was.
        LONG result = 0;
        std::string name =
            QZ_ON_SELF.Get("ProcOfLine", {Variant::Long(line), Variant::RefLong(&result)}).AsText();
        kind = result;
        return name;
    }
    bool Find(std::string_view target, int32_t& startLine, int32_t& startColumn, int32_t& endLine,
              int32_t& endColumn, bool wholeWord, bool matchCase, bool patternSearch) const override {
        // The four positions go in as the range to search and come out as the place found. They
        // must outlive the call, since the variants only point at them.
        LONG at[4] = {startLine, startColumn, endLine, endColumn};
        const bool found =
            QZ_ON_SELF
                .Call("Find", {Variant::Text(target), Variant::RefLong(&at[0]), Variant::RefLong(&at[1]),
                               Variant::RefLong(&at[2]), Variant::RefLong(&at[3]), Variant::Bool(wholeWord),
                               Variant::Bool(matchCase), Variant::Bool(patternSearch)})
                .AsBool();
        // Copied back only on a hit. With a search over 1, 1, 40, 80 and a match that sets the
        // array to 12, 5, 12, 9, the caller sees those four numbers; on a miss it keeps 1, 1, 40,
        // 80.
        if (found) {
            startLine = at[0];
            startColumn = at[1];
            endLine = at[2];
            endColumn = at[3];
        }
        return found;
    }
    vbide::Members& Members() override;
    vbide::CodePane& CodePane() override;
};

class Pane final : public Object, public vbide::CodePane {
public:
    using Object::Object;
    void GetSelection(int32_t& startLine, int32_t& startColumn, int32_t& endLine,
                      int32_t& endColumn) const override {
        // Output only, unlike the array in Find: the zeros are just a defined start for the IDE to
        // overwrite.
        LONG at[4] = {};
        QZ_ON_SELF.Call("GetSelection", {Variant::RefLong(&at[0]), Variant::RefLong(&at[1]),
                                         Variant::RefLong(&at[2]), Variant::RefLong(&at[3])});
        startLine = at[0];
        startColumn = at[1];
        endLine = at[2];
        endColumn = at[3];
    }
    void SetSelection(int32_t startLine, int32_t startColumn, int32_t endLine, int32_t endColumn) override {
        QZ_ON_SELF.Call("SetSelection", {Variant::Long(startLine), Variant::Long(startColumn),
                                         Variant::Long(endLine), Variant::Long(endColumn)});
    }
    int32_t TopLine() const override { return QZ_ON_SELF.Get("TopLine").AsLong(); }
    void SetTopLine(int32_t line) override { QZ_ON_SELF.Put("TopLine", Variant::Long(line)); }
    int32_t CountOfVisibleLines() const override { return QZ_ON_SELF.Get("CountOfVisibleLines").AsLong(); }
    vbide::CodeModule& CodeModule() override;
    vbide::Window& Window() override;
};

class MemberList final : public Object, public vbide::Members {
public:
    using Object::Object;
    int32_t Count() const override { return QZ_ON_SELF.Get("Count").AsLong(); }
    vbide::Member& Item(int32_t index) override;
    vbide::Member& Item(std::string_view name) override;
    vbide::CodeModule& Parent() override;
    vbide::VBE& VBE() override { return Root(); }
};

class MemberItem final : public Object, public vbide::Member {
public:
    using Object::Object;
    std::string Name() const override { return QZ_ON_SELF.Get("Name").AsText(); }
    int32_t Type() const override { return QZ_ON_SELF.Get("Type").AsLong(); }
    int32_t Scope() const override { return QZ_ON_SELF.Get("Scope").AsLong(); }
    bool Static() const override { return QZ_ON_SELF.Get("Static").AsBool(); }
    int32_t CodeLocation() const override { return QZ_ON_SELF.Get("CodeLocation").AsLong(); }
    vbide::Members& Collection() override;
    vbide::VBE& VBE() override { return Root(); }
};

class WindowList final : public Object, public vbide::Windows {
public:
    using Object::Object;
    int32_t Count() const override { return QZ_ON_SELF.Get("Count").AsLong(); }
    vbide::Window& Item(int32_t index) override;
};

// Reached both from the window list and from a code pane's Window; either way it is the same
// wrapper kind and uses the same cache.
class WindowItem final : public Object, public vbide::Window {
public:
    using Object::Object;
    int32_t Type() const override { return QZ_ON_SELF.Get("Type").AsLong(); }
    std::string Caption() const override { return QZ_ON_SELF.Get("Caption").AsText(); }
    bool Visible() const override { return QZ_ON_SELF.Get("Visible").AsBool(); }
    void SetVisible(bool visible) override { QZ_ON_SELF.Put("Visible", Variant::Bool(visible)); }
    void Close() override { QZ_ON_SELF.Call("Close"); }
};

class Bars final : public Object, public vbide::CommandBars {
public:
    using Object::Object;
    int32_t Count() const override { return QZ_ON_SELF.Get("Count").AsLong(); }
    vbide::CommandBar& Item(int32_t index) override;
    vbide::CommandBar& Item(std::string_view name) override;
};

class Bar final : public Object, public vbide::CommandBar {
public:
    using Object::Object;
    std::string Name() const override { return QZ_ON_SELF.Get("Name").AsText(); }
    vbide::CommandBarControls& Controls() override;
};

class BarControls final : public Object, public vbide::CommandBarControls {
public:
    using Object::Object;
    int32_t Count() const override { return QZ_ON_SELF.Get("Count").AsLong(); }
    vbide::CommandBarControl& Item(int32_t index) override;
    vbide::CommandBarControl& Item(std::string_view caption) override;
    vbide::CommandBarControl& Add(int32_t type, int32_t id, std::string_view parameter, int32_t before,
                                  bool temporary) override;
};

class BarControl final : public Object, public vbide::CommandBarControl {
public:
    using Object::Object;
    int32_t Type() const override { return QZ_ON_SELF.Get("Type").AsLong(); }
    int32_t Id() const override { return QZ_ON_SELF.Get("Id").AsLong(); }
    int32_t Index() const override { return QZ_ON_SELF.Get("Index").AsLong(); }
    std::string Caption() const override { return QZ_ON_SELF.Get("Caption").AsText(); }
    void SetCaption(std::string_view caption) override { QZ_ON_SELF.Put("Caption", Variant::Text(caption)); }
    std::string Parameter() const override { return QZ_ON_SELF.Get("Parameter").AsText(); }
    void SetParameter(std::string_view parameter) override {
        QZ_ON_SELF.Put("Parameter", Variant::Text(parameter));
    }
    std::string Tag() const override { return QZ_ON_SELF.Get("Tag").AsText(); }
    void SetTag(std::string_view tag) override { QZ_ON_SELF.Put("Tag", Variant::Text(tag)); }
    int32_t FaceId() const override { return QZ_ON_SELF.Get("FaceId").AsLong(); }
    void SetFaceId(int32_t faceId) override { QZ_ON_SELF.Put("FaceId", Variant::Long(faceId)); }
    bool BeginGroup() const override { return QZ_ON_SELF.Get("BeginGroup").AsBool(); }
    void SetBeginGroup(bool value) override { QZ_ON_SELF.Put("BeginGroup", Variant::Bool(value)); }
    bool Visible() const override { return QZ_ON_SELF.Get("Visible").AsBool(); }
    void SetVisible(bool value) override { QZ_ON_SELF.Put("Visible", Variant::Bool(value)); }
    bool Enabled() const override { return QZ_ON_SELF.Get("Enabled").AsBool(); }
    void SetEnabled(bool value) override { QZ_ON_SELF.Put("Enabled", Variant::Bool(value)); }
    void Delete() override { QZ_ON_SELF.Call("Delete"); }
    vbide::CommandBarControls& Controls() override;
};

// The sink on one button's click source: the IDE calls its Invoke with
// dispid 1 when the button is clicked.
class ClickSink final : public com::DispatchObject<> {
public:
    // The event interface is passed in because it is known only once the connection point has been
    // asked; OtherInterface compares against it.
    ClickSink(RootVBE& root, const IID& events)
        : DispatchObject({L"Click"}), m_root(&root), m_events(events) {}
    vbide::CommandBarEvents::ClickHandler handler;
    // The IDE may still hold a reference to the sink after its source is gone. With the root
    // cleared, a late click returns before touching anything.
    void Disconnect() { m_root = nullptr; }

private:
    // A connection point asks the sink for its own event interface, not just for IDispatch. Such
    // an interface is called through Invoke, so the IDispatch pointer serves for both.
    void* OtherInterface(REFIID iid) override {
        return iid == m_events ? static_cast<IDispatch*>(this) : nullptr;
    }
    // The dispid is not looked at: whatever member the IDE invokes is taken as the click, with the
    // control at argument 0, the handled flag at 1 and the cancel flag at 2.
    Variant Member(DISPID, bool, const com::Arguments& args) override {
        if (!m_root || !handler) return {};
        // Stays open until the method returns, so it covers the wrapping of the control, the
        // handler and the writing back of the flags.
        RootVBE::Operation operation(*m_root);
        VARIANT_BOOL& handled = args.RefBool(1);
        VARIANT_BOOL& cancel = args.RefBool(2);
        bool isHandled = handled != VARIANT_FALSE;
        bool isCancelled = cancel != VARIANT_FALSE;
        Variant control;
        ::VariantCopyInd(&control.Raw(), const_cast<VARIANT*>(&args.At(0)));
        // VariantCopyInd above has followed any by-reference argument, so the control is read the
        // same way whether it was passed by value or by reference. The handler gets plain bools
        // that start from the IDE's values; they are written back below only if it returns
        // normally.
        handler(m_root->Table().Wrap<BarControl>(control.AsObject()), isHandled, isCancelled);
        handled = isHandled ? VARIANT_TRUE : VARIANT_FALSE;
        cancel = isCancelled ? VARIANT_TRUE : VARIANT_FALSE;
        return {};
    }

    RootVBE* m_root;
    IID m_events;
};

// One button's click source (VBE.Events.CommandBarEvents(control)); the sink
// is advised when a handler is set and unadvised when the source goes.
class ClickSource final : public vbide::CommandBarEvents {
public:
    ClickSource(RootVBE& root, com::Ref<IDispatch> source) : m_root(root), m_source(std::move(source)) {}
    // The order matters: Unadvise first, so the IDE stops calling; then Disconnect, so a sink
    // still held elsewhere does nothing; last Release, which gives up this object's own reference.
    ~ClickSource() override {
        if (m_point) m_point->Unadvise(m_cookie);
        if (m_sink) {
            m_sink->Disconnect();
            m_sink->Release();
        }
    }

    // The first call connects and later ones only replace the handler, so one source has one
    // connection. A click that arrives between connecting and storing the handler finds it empty
    // and is ignored by the sink.
    void OnClick(ClickHandler handler) override {
        if (!m_sink) Advise();
        m_sink->handler = std::move(handler);
    }

private:
    void Advise() {
        auto container = m_source.As<IConnectionPointContainer>(IID_IConnectionPointContainer);
        if (!container) vb::Raise(vb::errnum::ObjectDoesNotSupport);
        // The container names the interface it calls; take its first point.
        com::Ref<IEnumConnectionPoints> points;
        HRESULT hr = container->EnumConnectionPoints(points.Put());
        if (SUCCEEDED(hr)) hr = points->Next(1, m_point.Put(), nullptr);
        // Next gives S_FALSE, which counts as success, when there is no point to hand out; hence
        // the test against S_OK. Only then is the known CommandBarEvents interface asked for by
        // its id.
        if (hr != S_OK || !m_point) {
            hr = container->FindConnectionPoint(com::kDIID_CommandBarEvents, m_point.Put());
            if (FAILED(hr)) com::RaiseFailure(hr, nullptr, "CommandBarEvents");
        }
        IID events = com::kDIID_CommandBarEvents;
        // The point taken may name another interface than the default, and the sink must answer to
        // the one it will be asked for.
        m_point->GetConnectionInterface(&events);
        m_sink = new ClickSink(m_root, events);
        hr = m_point->Advise(static_cast<IDispatch*>(m_sink), &m_cookie);
        if (FAILED(hr)) {
            // The destructor calls Unadvise whenever a point is held, so the point is dropped
            // here, where no valid cookie exists.
            m_point.Reset();
            com::RaiseFailure(hr, nullptr, "Advise");
        }
    }

    // Held by reference and handed to the sink as a pointer: the root must outlive this source.
    RootVBE& m_root;
    com::Ref<IDispatch> m_source;
    com::Ref<IConnectionPoint> m_point;
    ClickSink* m_sink = nullptr;
    DWORD m_cookie = 0;
};

class EventsObject final : public Object, public vbide::Events {
public:
    using Object::Object;
    std::shared_ptr<vbide::CommandBarEvents> CommandBarEvents(vbide::CommandBarControl& control) override {
        // The IDE needs its own object back, which only a BarControl carries; another
        // implementation of the interface makes the cast throw std::bad_cast.
        auto& wrapper = dynamic_cast<BarControl&>(control);
        com::Ref<IDispatch> source =
            QZ_ON_SELF.Get("CommandBarEvents", {Variant::Object(wrapper.Dispatch())}).AsObject();
        if (!source) vb::Raise(vb::errnum::ObjectNotSet);
        // The click connection lasts as long as this pointer is held. A caller that drops it stops
        // receiving clicks from the button.
        return std::make_shared<ClickSource>(Root(), std::move(source));
    }
};

} // namespace

#define QZ_TABLE Root().Table()
// A reference, for objects the interface promises; QZ_WRAP_OR_NOTHING gives a pointer where the
// IDE may have none. Both need T complete, so the methods using them are defined after all the
// wrapper classes.
#define QZ_WRAP(T, call) QZ_TABLE.Wrap<T>((call).AsObject())
#define QZ_WRAP_OR_NOTHING(T, call) QZ_TABLE.WrapOrNothing<T>((call).AsObject())

namespace {

// The index is passed on unchanged, so it counts from 1 as the IDE's collections do.
vbide::VBProject& Projects::Item(int32_t index) {
    return QZ_WRAP(Project, QZ_ON_SELF.Call("Item", {Variant::Long(index)}));
}
vbide::VBProject& Projects::Item(std::string_view name) {
    return QZ_WRAP(Project, QZ_ON_SELF.Call("Item", {Variant::Text(name)}));
}
vbide::VBComponents& Project::VBComponents() {
    return QZ_WRAP(Components, QZ_ON_SELF.Get("VBComponents"));
}
vbide::VBComponent& Components::Item(int32_t index) {
    return QZ_WRAP(Component, QZ_ON_SELF.Call("Item", {Variant::Long(index)}));
}
vbide::VBComponent& Components::Item(std::string_view name) {
    return QZ_WRAP(Component, QZ_ON_SELF.Call("Item", {Variant::Text(name)}));
}
vbide::CodeModule* Component::CodeModule() {
    return QZ_WRAP_OR_NOTHING(Module, QZ_ON_SELF.Get("CodeModule"));
}
vbide::VBControls* Component::Designer() {
    // The designer has no wrapper class of its own; Control serves only to get hold of its
    // IDispatch. VBControls is then looked up in a separate cache, because a designer's dispids
    // are not those of a control.
    Object* designer = QZ_WRAP_OR_NOTHING(Control, QZ_ON_SELF.Get("Designer"));
    if (!designer) return nullptr;
    const com::Ref<IDispatch> form(designer->Dispatch());
    static com::DispidCache designers;
    return QZ_WRAP_OR_NOTHING(Controls, com::LateBound(form, designers).Get("VBControls"));
}
vbide::VBProject& Component::Collection() {
    // Goes up two steps, from the component to its collection and from there to the collection's
    // Parent, the project. The collection is the same kind of object Components wraps, so its
    // cache can be shared.
    const com::Ref<IDispatch> components = QZ_ON_SELF.Get("Collection").AsObject();
    if (!components) vb::Raise(vb::errnum::ObjectNotSet);
    return QZ_WRAP(Project, com::LateBound(components, CacheOf<Components>()).Get("Parent"));
}
vbide::VBControl& Controls::Item(int32_t index) {
    return QZ_WRAP(Control, QZ_ON_SELF.Call("Item", {Variant::Long(index)}));
}
vbide::VBControl& Controls::Item(std::string_view name) {
    return QZ_WRAP(Control, QZ_ON_SELF.Call("Item", {Variant::Text(name)}));
}
std::string Control::Property(std::string_view name) const {
    // Walks from the control to Properties, then Item(name), then Value, read as text. The list
    // and the single property are different kinds, so each has its own cache. A missing object on
    // the way raises an error instead of giving an empty string.
    const com::Ref<IDispatch> properties = QZ_ON_SELF.Get("Properties").AsObject();
    if (!properties) vb::Raise(vb::errnum::ObjectDoesNotSupport);
    static com::DispidCache propertyLists;
    static com::DispidCache propertyItems;
    const com::Ref<IDispatch> property =
        com::LateBound(properties, propertyLists).Call("Item", {Variant::Text(name)}).AsObject();
    if (!property) vb::Raise(vb::errnum::ObjectDoesNotSupport);
    return com::LateBound(property, propertyItems).Get("Value").AsText();
}
vbide::VBComponent& Module::Parent() {
    return QZ_WRAP(Component, QZ_ON_SELF.Get("Parent"));
}
vbide::Members& Module::Members() {
    return QZ_WRAP(MemberList, QZ_ON_SELF.Get("Members"));
}
vbide::CodePane& Module::CodePane() {
    return QZ_WRAP(Pane, QZ_ON_SELF.Get("CodePane"));
}
vbide::CodeModule& Pane::CodeModule() {
    return QZ_WRAP(Module, QZ_ON_SELF.Get("CodeModule"));
}
vbide::Window& Pane::Window() {
    return QZ_WRAP(WindowItem, QZ_ON_SELF.Get("Window"));
}
vbide::Member& MemberList::Item(int32_t index) {
    return QZ_WRAP(MemberItem, QZ_ON_SELF.Call("Item", {Variant::Long(index)}));
}
vbide::Member& MemberList::Item(std::string_view name) {
    return QZ_WRAP(MemberItem, QZ_ON_SELF.Call("Item", {Variant::Text(name)}));
}
vbide::CodeModule& MemberList::Parent() {
    return QZ_WRAP(Module, QZ_ON_SELF.Get("Parent"));
}
vbide::Members& MemberItem::Collection() {
    return QZ_WRAP(MemberList, QZ_ON_SELF.Get("Collection"));
}
vbide::Window& WindowList::Item(int32_t index) {
    return QZ_WRAP(WindowItem, QZ_ON_SELF.Call("Item", {Variant::Long(index)}));
}
vbide::CommandBar& Bars::Item(int32_t index) {
    return QZ_WRAP(Bar, QZ_ON_SELF.Call("Item", {Variant::Long(index)}));
}
vbide::CommandBar& Bars::Item(std::string_view name) {
    return QZ_WRAP(Bar, QZ_ON_SELF.Call("Item", {Variant::Text(name)}));
}
vbide::CommandBarControls& Bar::Controls() {
    return QZ_WRAP(BarControls, QZ_ON_SELF.Get("Controls"));
}
vbide::CommandBarControl& BarControls::Item(int32_t index) {
    return QZ_WRAP(BarControl, QZ_ON_SELF.Call("Item", {Variant::Long(index)}));
}
vbide::CommandBarControl& BarControls::Item(std::string_view caption) {
    return QZ_WRAP(BarControl, QZ_ON_SELF.Call("Item", {Variant::Text(caption)}));
}
vbide::CommandBarControl& BarControls::Add(int32_t type, int32_t id, std::string_view parameter,
                                           int32_t before, bool temporary) {
    // An empty parameter and a position of 0 or less are sent as omitted arguments, not as values:
    // Add(1, 1, "", 0, true) passes 1, 1, missing, missing, True. Without a position the IDE puts
    // the control at the end.
    return QZ_WRAP(BarControl,
                   QZ_ON_SELF.Call("Add", {Variant::Long(type), Variant::Long(id),
                                           parameter.empty() ? Variant::Missing() : Variant::Text(parameter),
                                           before > 0 ? Variant::Long(before) : Variant::Missing(),
                                           Variant::Bool(temporary)}));
}
// A popup holds the same kind of collection as a bar, so nested menus are walked with the same
// wrappers.
vbide::CommandBarControls& BarControl::Controls() {
    return QZ_WRAP(BarControls, QZ_ON_SELF.Get("Controls"));
}

} // namespace

com::LateBound RootVBE::On() const {
    // The root is not wrapped through the table, so it keeps its own cache here, shared by all
    // RootVBE objects.
    static com::DispidCache cache;
    return com::LateBound(m_vbe, cache);
}

vbide::VBProjects& RootVBE::VBProjects() {
    return m_table.Wrap<Projects>(On().Get("VBProjects").AsObject());
}
// Null when no project is active; the selected component and the active code pane below follow the
// same rule.
vbide::VBProject* RootVBE::ActiveVBProject() {
    return m_table.WrapOrNothing<Project>(On().Get("ActiveVBProject").AsObject());
}
vbide::VBComponent* RootVBE::SelectedVBComponent() {
    return m_table.WrapOrNothing<Component>(On().Get("SelectedVBComponent").AsObject());
}
vbide::CodePane* RootVBE::ActiveCodePane() {
    return m_table.WrapOrNothing<Pane>(On().Get("ActiveCodePane").AsObject());
}
vbide::Windows& RootVBE::Windows() {
    return m_table.Wrap<WindowList>(On().Get("Windows").AsObject());
}
vbide::CommandBars& RootVBE::CommandBars() {
    return m_table.Wrap<Bars>(On().Get("CommandBars").AsObject());
}
vbide::Events& RootVBE::Events() {
    return m_table.Wrap<EventsObject>(On().Get("Events").AsObject());
}

// HWnd arrives as a 32-bit Long. Going through intptr_t widens it with its sign to pointer size,
// the form Windows expects of a window handle. Without a main window object the result is null.
HWND RootVBE::MainWindowHandle() {
    const com::Ref<IDispatch> window = On().Get("MainWindow").AsObject();
    if (!window) return nullptr;
    static com::DispidCache windows;
    return reinterpret_cast<HWND>(
        static_cast<intptr_t>(com::LateBound(window, windows).Get("HWnd").AsLong()));
}

} // namespace latebound
