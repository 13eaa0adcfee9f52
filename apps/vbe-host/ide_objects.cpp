/*
 * Wraps the IDE's C++ objects as late-bound COM objects, which an add-in walks from the root VBE
 * down to modules, windows and command bars. ExposeVBE makes the root; from there a call's dispid
 * and arguments reach a wrapper's Member, which calls the IDE object and wraps what it returns.
 * Exposed() finds the living wrapper of an IDE object, so asking twice gives the same COM object.
 * Clicks go the other way, from the IDE through ClickSourceObject to the advised sinks. The maps
 * and the tally have no lock, so wrappers belong on one thread.
 */
#include "ide_objects.h"

#include <algorithm>
#include <cstdio>
#include <map>
#include <memory>
#include <string>
#include <type_traits>
#include <vector>

#include "dispatch_object.h"
#include "extensibility.h"
#include "platform/wide.h"
#include "text.h"

namespace host {
namespace {

using com::Arguments;
using com::Variant;

// Wrappers alive: their constructors add one and their destructors take one away, so a count above
// zero after an add-in has gone means that something still holds a reference.
std::atomic<long> g_live{0};
std::atomic<long> g_advised{0}; // sinks advised and not unadvised yet, by anyone

// The COM object of each IDE object, while it lives.
std::map<const void*, IDispatch*>& Exposed() {
    // The pointers carry no reference. HostObject's constructor writes the entry and its
    // destructor erases it, so an entry does not outlast its wrapper; a counted reference here
    // would keep wrappers from ever reaching zero.
    static std::map<const void*, IDispatch*> objects;
    return objects;
}

// Filled by ExposeVBE, which has to run before an add-in asks for MainWindow; until then its HWnd
// would read as 0.
struct HostState {
    vbide::VBE* vbe = nullptr;
    HWND mainWindow = nullptr;
};
HostState g_host;

// Run-time error numbers in Visual Basic's numbering, as vb::Raise takes them.
constexpr int32_t kPropertyNotFound = 438;
constexpr int32_t kInvalidCall = 5;

// The documented name of an IDE object's kind.
template <class T> constexpr const char* KindOf() {
    // At most one condition holds for a type, so the order of the lines does not matter, and
    // "Object" is left for a type that is not listed. The text is just a label for the tally:
    // DesignerObject is counted as "VBControls", the type it wraps.
    if constexpr (std::is_same_v<T, vbide::VBE>) return "VBE";
    if constexpr (std::is_same_v<T, vbide::VBProjects>) return "VBProjects";
    if constexpr (std::is_same_v<T, vbide::VBProject>) return "VBProject";
    if constexpr (std::is_same_v<T, vbide::VBComponents>) return "VBComponents";
    if constexpr (std::is_same_v<T, vbide::VBComponent>) return "VBComponent";
    if constexpr (std::is_same_v<T, vbide::VBControls>) return "VBControls";
    if constexpr (std::is_same_v<T, vbide::VBControl>) return "VBControl";
    if constexpr (std::is_same_v<T, vbide::CodeModule>) return "CodeModule";
    if constexpr (std::is_same_v<T, vbide::CodePane>) return "CodePane";
    if constexpr (std::is_same_v<T, vbide::Members>) return "Members";
    if constexpr (std::is_same_v<T, vbide::Member>) return "Member";
    if constexpr (std::is_same_v<T, vbide::Windows>) return "Windows";
    if constexpr (std::is_same_v<T, vbide::Window>) return "Window";
    if constexpr (std::is_same_v<T, vbide::CommandBars>) return "CommandBars";
    if constexpr (std::is_same_v<T, vbide::CommandBar>) return "CommandBar";
    if constexpr (std::is_same_v<T, vbide::CommandBarControls>) return "CommandBarControls";
    if constexpr (std::is_same_v<T, vbide::CommandBarControl>) return "CommandBarControl";
    if constexpr (std::is_same_v<T, vbide::Events>) return "Events";
    return "Object";
}

// Calls by member, and the time spent answering them, while counted.
struct CallTally {
    bool on = false;
    // Keyed "Kind.Member", such as "CodeModule.Lines"; the pair is the number of calls and the sum
    // of their performance-counter ticks.
    std::map<std::string, std::pair<long, LONGLONG>> byMember;
};
CallTally g_calls;

// Raw counter units, which mean nothing until CallCounts divides them by the counter's frequency.
LONGLONG Ticks() {
    LARGE_INTEGER now{};
    ::QueryPerformanceCounter(&now);
    return now.QuadPart;
}

// A COM object standing for one IDE object of type T.
template <class T> class HostObject : public com::DispatchObject<> {
public:
    HRESULT STDMETHODCALLTYPE Invoke(DISPID id, REFIID iid, LCID lcid, WORD flags, DISPPARAMS* params,
                                     VARIANT* result, EXCEPINFO* info, UINT* argError) override {
        // With counting off, a call costs one extra test and no entry is made. The wrappers that
        // derive straight from DispatchObject do not come through here, so their calls are absent
        // from the tally.
        if (!g_calls.on) return DispatchObject::Invoke(id, iid, lcid, flags, params, result, info, argError);
        const LONGLONG start = Ticks();
        const HRESULT hr = DispatchObject::Invoke(id, iid, lcid, flags, params, result, info, argError);
        // The time is inclusive: if a call leads to another counted call before it returns, the
        // inner time is in both entries and therefore twice in the total.
        const LONGLONG spent = Ticks() - start;
        // Dispids start at 1 in the order of the names, so the name of id sits at id - 1: on a
        // CodeModule, 6 gives m_members[5], "Lines". An id outside the list, such as 0 or a
        // negative one, is tallied under its number.
        const std::string member =
            id >= 1 && static_cast<size_t>(id) <= m_members.size()
                ? platform::Narrow(std::wstring(m_members[static_cast<size_t>(id) - 1]))
                : std::to_string(id);
        // The first call of a member creates its pair as {0, 0}. Failed calls count too, since hr
        // is not looked at.
        auto& [count, ticks] = g_calls.byMember[std::string(m_kind) + "." + member];
        ++count;
        ticks += spent;
        return hr;
    }

protected:
    // The base is initialised first and gets `names` while it is still whole; only then is it
    // moved into m_members. The views point at string literals, so they stay valid for as long as
    // the wrapper lives.
    HostObject(T& object, std::vector<std::wstring_view> names)
        : DispatchObject(names), m_object(object), m_members(std::move(names)), m_kind(KindOf<T>()) {
        ++g_live;
        // The key is the address of the object as a T. EventsObject::Member later turns that key
        // back into a typed pointer, which works only because it was stored from the same type.
        Exposed()[&object] = this;
    }
    ~HostObject() override {
        // Erased before the memory goes, so a later Expose of the same IDE object makes a new
        // wrapper and does not find a dead one.
        Exposed().erase(&m_object);
        --g_live;
    }
    [[noreturn]] static void NotAProperty() { vb::Raise(kPropertyNotFound); }
    // A plain reference that keeps nothing alive: the IDE object has to outlast the calls made
    // through its wrapper.
    T& m_object;

private:
    std::vector<std::wstring_view> m_members;
    const char* m_kind;
};

// A new reference to the COM object of `object` (made on first use); Nothing for null.
template <class Wrapper, class T> Variant Expose(T* object) {
    // The lookup goes by address alone and does not compare Wrapper, so one IDE object may have
    // just one HostObject class. A second class for the same address would get the first one's
    // wrapper back.
    if (!object) return Variant::Object(nullptr);
    const auto found = Exposed().find(object);
    if (found != Exposed().end()) return Variant::Object(found->second);
    // A new wrapper starts with one reference, the creator's. The Variant takes its own (2) and
    // Release gives the creator's up (1), so the wrapper dies with the last Variant or add-in that
    // holds it.
    IDispatch* made = new Wrapper(*object);
    Variant result = Variant::Object(made);
    made->Release();
    return result;
}
template <class Wrapper, class T> Variant Expose(T& object) {
    return Expose<Wrapper>(&object);
}

// Item(index) or Item(name) by what the argument holds.
bool IsText(const VARIANT& value) {
    return value.vt == VT_BSTR;
}

// The wrappers hand out one another in circles (project to components and back to the project),
// and Expose needs the complete class to create one. So most Member bodies come after the class
// definitions.
class VBEObject;
class ProjectsObject;
class ProjectObject;
class ComponentsObject;
class ComponentObject;
class DesignerObject;
class ControlsObject;
class ControlObject;
class PropertiesObject;
class PropertyObject;
class ModuleObject;
class PaneObject;
class MembersObject;
class MemberObject;
class WindowsObject;
class WindowObject;
class BarsObject;
class BarObject;
class BarControlsObject;
class BarControlObject;
class EventsObject;
class MainWindowObject;

class ProjectsObject final : public HostObject<vbide::VBProjects> {
public:
    // The order of the names is a contract: the first gets dispid 1, the next 2, and Member tests
    // those same numbers. Moving a name without its case makes an add-in's call run another
    // member.
    explicit ProjectsObject(vbide::VBProjects& o) : HostObject(o, {L"Count", L"Item"}) {}
    Variant Member(DISPID id, bool, const Arguments& a) override;
};

class ProjectObject final : public HostObject<vbide::VBProject> {
public:
    // VBE is the fourth name and is answered by the default branch of Member. A name added after
    // it would land there too unless it gets a case of its own; the same holds for the other
    // wrappers that end in a default.
    explicit ProjectObject(vbide::VBProject& o)
        : HostObject(o, {L"Name", L"Type", L"VBComponents", L"VBE"}) {}
    Variant Member(DISPID id, bool, const Arguments&) override;
};

class ComponentsObject final : public HostObject<vbide::VBComponents> {
public:
    // Parent is the project: the one whose collection this is.
    ComponentsObject(vbide::VBComponents& o) : HostObject(o, {L"Count", L"Item", L"Parent"}) {}
    Variant Member(DISPID id, bool, const Arguments& a) override;
};

class ComponentObject final : public HostObject<vbide::VBComponent> {
public:
    explicit ComponentObject(vbide::VBComponent& o)
        : HostObject(
              o, {L"Name", L"Type", L"CodeModule", L"FileCount", L"FileNames", L"Designer", L"Collection"}) {}
    Variant Member(DISPID id, bool, const Arguments& a) override;
};

// Designer: the form, whose VBControls are its controls.
class DesignerObject final : public HostObject<vbide::VBControls> {
public:
    explicit DesignerObject(vbide::VBControls& o) : HostObject(o, {L"VBControls"}) {}
    Variant Member(DISPID, bool, const Arguments&) override;
};

// Not a HostObject, because DesignerObject already holds the Exposed() entry for the same
// VBControls. Registering here would replace that entry, and erase it when this object goes. So
// each read of VBControls makes a new one, which has to keep g_live itself.
class ControlsObject final : public com::DispatchObject<> {
public:
    explicit ControlsObject(vbide::VBControls& o) : DispatchObject({L"Count", L"Item"}), m_object(o) {
        ++g_live;
    }
    ~ControlsObject() override { --g_live; }
    Variant Member(DISPID id, bool, const Arguments& a) override;

private:
    vbide::VBControls& m_object;
};

class ControlObject final : public HostObject<vbide::VBControl> {
public:
    explicit ControlObject(vbide::VBControl& o) : HostObject(o, {L"ClassName", L"Properties"}) {}
    Variant Member(DISPID id, bool, const Arguments&) override;
};

// Stands for the same VBControl as a ControlObject, whose Exposed() entry it has to leave alone;
// for that reason it is made anew on each read and counts itself.
class PropertiesObject final : public com::DispatchObject<> {
public:
    explicit PropertiesObject(vbide::VBControl& o) : DispatchObject({L"Item"}), m_object(o) { ++g_live; }
    ~PropertiesObject() override { --g_live; }
    Variant Member(DISPID, bool, const Arguments& a) override;

private:
    vbide::VBControl& m_object;
};

class PropertyObject final : public com::DispatchObject<> {
public:
    // Holds its own copy of the text, taken when the property was looked up. A later change to the
    // control does not show in a PropertyObject that an add-in has kept.
    explicit PropertyObject(std::string value) : DispatchObject({L"Value"}), m_value(std::move(value)) {
        ++g_live;
    }
    ~PropertyObject() override { --g_live; }
    Variant Member(DISPID, bool, const Arguments&) override { return Variant::Text(m_value); }

private:
    std::string m_value;
};

class ModuleObject final : public HostObject<vbide::CodeModule> {
public:
    // Sixteen names for fifteen cases: CodePane, the last, is what the default branch of Member
    // returns.
    explicit ModuleObject(vbide::CodeModule& o)
        : HostObject(o, {L"Name", L"Parent", L"VBE", L"CountOfLines", L"CountOfDeclarationLines", L"Lines",
                         L"InsertLines", L"DeleteLines", L"ReplaceLine", L"ProcStartLine", L"ProcBodyLine",
                         L"ProcCountLines", L"ProcOfLine", L"Find", L"Members", L"CodePane"}) {}
    Variant Member(DISPID id, bool, const Arguments& a) override;
};

class PaneObject final : public HostObject<vbide::CodePane> {
public:
    explicit PaneObject(vbide::CodePane& o)
        : HostObject(o, {L"GetSelection", L"SetSelection", L"TopLine", L"CountOfVisibleLines", L"CodeModule",
                         L"Window"}) {}
    Variant Member(DISPID id, bool put, const Arguments& a) override;
};

class MembersObject final : public HostObject<vbide::Members> {
public:
    explicit MembersObject(vbide::Members& o) : HostObject(o, {L"Count", L"Item", L"Parent", L"VBE"}) {}
    Variant Member(DISPID id, bool, const Arguments& a) override;
};

class MemberObject final : public HostObject<vbide::Member> {
public:
    explicit MemberObject(vbide::Member& o)
        : HostObject(o, {L"Name", L"Type", L"Scope", L"Static", L"CodeLocation", L"Collection", L"VBE"}) {}
    Variant Member(DISPID id, bool, const Arguments&) override;
};

class WindowsObject final : public HostObject<vbide::Windows> {
public:
    explicit WindowsObject(vbide::Windows& o) : HostObject(o, {L"Count", L"Item"}) {}
    Variant Member(DISPID id, bool, const Arguments& a) override;
};

class WindowObject final : public HostObject<vbide::Window> {
public:
    explicit WindowObject(vbide::Window& o) : HostObject(o, {L"Type", L"Caption", L"Visible", L"Close"}) {}
    Variant Member(DISPID id, bool put, const Arguments& a) override;
};

class BarsObject final : public HostObject<vbide::CommandBars> {
public:
    explicit BarsObject(vbide::CommandBars& o) : HostObject(o, {L"Count", L"Item"}) {}
    Variant Member(DISPID id, bool, const Arguments& a) override;
};

class BarObject final : public HostObject<vbide::CommandBar> {
public:
    explicit BarObject(vbide::CommandBar& o) : HostObject(o, {L"Name", L"Controls"}) {}
    Variant Member(DISPID id, bool, const Arguments&) override;
};

class BarControlsObject final : public HostObject<vbide::CommandBarControls> {
public:
    explicit BarControlsObject(vbide::CommandBarControls& o) : HostObject(o, {L"Count", L"Item", L"Add"}) {}
    Variant Member(DISPID id, bool, const Arguments& a) override;
};

class BarControlObject final : public HostObject<vbide::CommandBarControl> {
public:
    explicit BarControlObject(vbide::CommandBarControl& o)
        : HostObject(o, {L"Type", L"Id", L"Index", L"Caption", L"Parameter", L"Tag", L"FaceId", L"BeginGroup",
                         L"Visible", L"Enabled", L"Delete", L"Controls"}) {}
    Variant Member(DISPID id, bool put, const Arguments& a) override;
};

// One button's click source: a connection-point container whose one point
// calls its sinks' Click (dispid 1) when the IDE raises the button's click.
class ClickSourceObject final : public com::DispatchObject<>,
                                public IConnectionPointContainer,
                                public IConnectionPoint {
public:
    // The handler captures a bare `this`, so it must not outlive this object; the destructor takes
    // it back. An owning capture would form a circle through m_events and keep both alive.
    explicit ClickSourceObject(std::shared_ptr<vbide::CommandBarEvents> events)
        : DispatchObject({}), m_events(std::move(events)) {
        ++g_live;
        m_events->OnClick([this](vbide::CommandBarControl& control, bool& handled, bool& cancel) {
            Fire(control, handled, cancel);
        });
    }
    ~ClickSourceObject() override {
        // The handler goes first, so that no click can reach this object while its sinks are being
        // released. Sinks that were not unadvised are released here but stay in g_advised, so
        // AdvisedSinks still shows them.
        m_events->OnClick(nullptr);
        for (auto& [cookie, sink] : m_sinks)
            sink->Release();
        --g_live;
    }

    // Each of the three bases brings its own IUnknown methods. Forwarding them all to
    // DispatchObject gives the object one reference count and one identity, whichever interface a
    // caller holds.
    HRESULT STDMETHODCALLTYPE QueryInterface(REFIID iid, void** object) override {
        return DispatchObject::QueryInterface(iid, object);
    }
    ULONG STDMETHODCALLTYPE AddRef() override { return DispatchObject::AddRef(); }
    ULONG STDMETHODCALLTYPE Release() override { return DispatchObject::Release(); }

    // IConnectionPointContainer
    HRESULT STDMETHODCALLTYPE EnumConnectionPoints(IEnumConnectionPoints** points) override {
        // The enumerator is born with one reference, which passes to the caller, and holds one on
        // this object, so the source lives at least as long as the enumerator.
        if (!points) return E_POINTER;
        *points = new OnePoint(this);
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE FindConnectionPoint(REFIID iid, IConnectionPoint** point) override {
        if (!point) return E_POINTER;
        *point = nullptr;
        // The one event interface on offer. Asking for another is an ordinary answer, with *point
        // left null and no reference taken.
        if (iid != com::kDIID_CommandBarEvents) return CONNECT_E_NOCONNECTION;
        *point = this;
        AddRef();
        return S_OK;
    }
    // IConnectionPoint
    HRESULT STDMETHODCALLTYPE GetConnectionInterface(IID* iid) override {
        if (!iid) return E_POINTER;
        *iid = com::kDIID_CommandBarEvents;
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE GetConnectionPointContainer(IConnectionPointContainer** container) override {
        if (!container) return E_POINTER;
        *container = this;
        AddRef();
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE Advise(IUnknown* sink, DWORD* cookie) override {
        if (!sink || !cookie) return E_POINTER;
        // The reference that QueryInterface gives is the one m_sinks keeps; Unadvise or the
        // destructor releases it. A sink that does not answer the event interface is refused
        // before a cookie is used up. The pointer is held as IDispatch because a dispinterface is
        // called through it.
        IDispatch* events = nullptr;
        if (FAILED(sink->QueryInterface(com::kDIID_CommandBarEvents, reinterpret_cast<void**>(&events))))
            return CONNECT_E_CANNOTCONNECT;
        *cookie = ++m_lastCookie;
        // Cookies count up from 1 and are not handed out again after Unadvise: with 1 and 2 given
        // and 1 dropped, the next is 3, so an old cookie cannot remove somebody else's sink.
        m_sinks.emplace(*cookie, events);
        ++g_advised;
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE Unadvise(DWORD cookie) override {
        const auto found = m_sinks.find(cookie);
        // An unknown cookie, or one used a second time, changes nothing, so neither the sink's
        // references nor g_advised go down twice.
        if (found == m_sinks.end()) return CONNECT_E_NOCONNECTION;
        found->second->Release();
        m_sinks.erase(found);
        --g_advised;
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE EnumConnections(IEnumConnections** connections) override {
        if (connections) *connections = nullptr;
        return E_NOTIMPL;
    }

private:
    void* OtherInterface(REFIID iid) override {
        // The casts matter because the result is a void*: each interface base sits at its own
        // address in the object, and a plain `this` would hand the caller the wrong method table.
        if (iid == IID_IConnectionPointContainer) return static_cast<IConnectionPointContainer*>(this);
        if (iid == IID_IConnectionPoint) return static_cast<IConnectionPoint*>(this);
        return nullptr;
    }
    Variant Member(DISPID, bool, const Arguments&) override { vb::Raise(kPropertyNotFound); }

    // Calls each sink as the IDE does: Click(control, handled, CancelDefault), last argument first.
    void Fire(vbide::CommandBarControl& control, bool& handled, bool& cancel) {
        // A copy, because a sink may advise or unadvise from inside its Click, and erasing from
        // m_sinks would break a loop over the map itself. A sink added during the click first
        // hears the next one.
        const std::vector<std::pair<DWORD, IDispatch*>> sinks(m_sinks.begin(), m_sinks.end());
        for (const auto& [cookie, sink] : sinks) {
            VARIANT_BOOL isHandled = handled ? VARIANT_TRUE : VARIANT_FALSE;
            VARIANT_BOOL isCancelled = cancel ? VARIANT_TRUE : VARIANT_FALSE;
            // The two flags travel by reference to these locals, so the sink's writes land here.
            // In reading order the arguments are control, handled, cancel; DISPPARAMS wants them
            // reversed, so raw[0] is cancel and raw[2] the control.
            Variant args[3] = {Variant::RefBool(&isCancelled), Variant::RefBool(&isHandled),
                               Expose<BarControlObject>(control)};
            // Bitwise copies, since DISPPARAMS needs plain VARIANTs in a row. `args` still owns
            // what they refer to and clears it at the end of the pass, so `raw` must not be
            // cleared.
            VARIANT raw[3] = {args[0].Raw(), args[1].Raw(), args[2].Raw()};
            DISPPARAMS params{raw, nullptr, 3, 0};
            EXCEPINFO info{};
            // If the sink unadvises itself during the call, the map's reference is gone; this one
            // keeps it alive until Invoke has returned.
            sink->AddRef();
            const HRESULT hr = sink->Invoke(com::kDispidClick, IID_NULL, LOCALE_USER_DEFAULT, DISPATCH_METHOD,
                                            &params, nullptr, &info, nullptr);
            sink->Release();
            if (hr == DISP_E_EXCEPTION) {
                ::SysFreeString(info.bstrDescription);
                ::SysFreeString(info.bstrSource);
                ::SysFreeString(info.bstrHelpFile);
            }
            // Read back after each sink, so the next one sees what the last one set: if the first
            // sets handled, the second is called with VARIANT_TRUE. A sink that fails does not
            // stop the others.
            handled = isHandled != VARIANT_FALSE;
            cancel = isCancelled != VARIANT_FALSE;
        }
    }

    // The container's one connection point, enumerated.
    class OnePoint final : public IEnumConnectionPoints {
    public:
        // Keeps the source alive; Release gives this reference back just before the enumerator
        // deletes itself.
        explicit OnePoint(ClickSourceObject* source) : m_source(source) { m_source->AddRef(); }
        HRESULT STDMETHODCALLTYPE QueryInterface(REFIID iid, void** object) override {
            if (!object) return E_POINTER;
            *object = iid == IID_IUnknown || iid == IID_IEnumConnectionPoints ? this : nullptr;
            if (!*object) return E_NOINTERFACE;
            AddRef();
            return S_OK;
        }
        ULONG STDMETHODCALLTYPE AddRef() override { return ++m_references; }
        ULONG STDMETHODCALLTYPE Release() override {
            // The count is kept in a local, as m_references is no longer there to read after
            // `delete this`.
            const ULONG left = --m_references;
            if (left == 0) {
                m_source->Release();
                delete this;
            }
            return left;
        }
        HRESULT STDMETHODCALLTYPE Next(ULONG count, IConnectionPoint** points, ULONG* fetched) override {
            ULONG given = 0;
            // One element in all, m_next telling whether it has been given. Next(1) yields it with
            // S_OK and a second Next(1) yields nothing with S_FALSE; Next(2) at the start yields
            // one, also with S_FALSE, because fewer came than were asked for.
            if (count > 0 && m_next == 0 && points) {
                points[0] = m_source;
                m_source->AddRef();
                given = 1;
                m_next = 1;
            }
            if (fetched) *fetched = given;
            return given == count ? S_OK : S_FALSE;
        }
        HRESULT STDMETHODCALLTYPE Skip(ULONG count) override {
            // From the start, Skip(1) moves to 1, the end, and is S_OK; one more Skip(1) moves to
            // 2, past the end, and is S_FALSE. Next gives nothing from either position until
            // Reset.
            m_next += count;
            return m_next <= 1 ? S_OK : S_FALSE;
        }
        HRESULT STDMETHODCALLTYPE Reset() override {
            m_next = 0;
            return S_OK;
        }
        HRESULT STDMETHODCALLTYPE Clone(IEnumConnectionPoints** copy) override {
            if (!copy) return E_POINTER;
            auto* clone = new OnePoint(m_source);
            // A clone carries on from the same position, so one taken after the point was given
            // has nothing left to give.
            clone->m_next = m_next;
            *copy = clone;
            return S_OK;
        }

    private:
        ClickSourceObject* m_source;
        std::atomic<ULONG> m_references{1};
        ULONG m_next = 0;
    };

    std::shared_ptr<vbide::CommandBarEvents> m_events;
    std::map<DWORD, IDispatch*> m_sinks;
    DWORD m_lastCookie = 0;
};

class EventsObject final : public HostObject<vbide::Events> {
public:
    explicit EventsObject(vbide::Events& o) : HostObject(o, {L"CommandBarEvents"}) {}
    Variant Member(DISPID, bool, const Arguments& a) override;
};

class MainWindowObject final : public com::DispatchObject<> {
public:
    MainWindowObject() : DispatchObject({L"HWnd"}) { ++g_live; }
    ~MainWindowObject() override { --g_live; }
    Variant Member(DISPID, bool, const Arguments&) override {
        // A Long has 32 bits. Window handles have no more significant bits than that even in a
        // 64-bit process, so the cast keeps the handle whole.
        return Variant::Long(static_cast<int32_t>(reinterpret_cast<intptr_t>(g_host.mainWindow)));
    }
};

class VBEObject final : public HostObject<vbide::VBE> {
public:
    // This class comes last because its Member is written in place and needs the wrappers it hands
    // out to be complete.
    explicit VBEObject(vbide::VBE& o)
        : HostObject(o, {L"VBProjects", L"ActiveVBProject", L"SelectedVBComponent", L"ActiveCodePane",
                         L"Windows", L"CommandBars", L"Events", L"MainWindow"}) {}
    Variant Member(DISPID id, bool, const Arguments&) override {
        switch (id) {
        case 1:
            return Expose<ProjectsObject>(m_object.VBProjects());
        case 2:
            return Expose<ProjectObject>(m_object.ActiveVBProject());
        case 3:
            return Expose<ComponentObject>(m_object.SelectedVBComponent());
        case 4:
            return Expose<PaneObject>(m_object.ActiveCodePane());
        case 5:
            return Expose<WindowsObject>(m_object.Windows());
        case 6:
            return Expose<BarsObject>(m_object.CommandBars());
        case 7:
            return Expose<EventsObject>(m_object.Events());
        default: {
            // No IDE object stands behind the main window, so there is no address to look up and
            // each read makes a new wrapper. The Release leaves the Variant as its one owner.
            IDispatch* window = new MainWindowObject;
            Variant result = Variant::Object(window);
            window->Release();
            return result;
        }
        }
    }
};

Variant ProjectsObject::Member(DISPID id, bool, const Arguments& a) {
    if (id == 1) return Variant::Long(m_object.Count());
    // Item("Project1") looks up by name and Item(1) by number. The other collections that take
    // both make the same test; WindowsObject takes a number only.
    if (IsText(a.At(0))) return Expose<ProjectObject>(m_object.Item(a.Text(0)));
    return Expose<ProjectObject>(m_object.Item(a.Long(0)));
}

// The collection object of a project's components knows its project.
std::map<const vbide::VBComponents*, vbide::VBProject*>& ParentProjects() {
    // Filled where a components object is handed out: by VBComponents of a project and by
    // Collection of a component. Writing the entry again each time keeps it right if an address
    // comes to belong to another collection.
    static std::map<const vbide::VBComponents*, vbide::VBProject*> parents;
    return parents;
}

Variant ProjectObject::Member(DISPID id, bool, const Arguments&) {
    switch (id) {
    case 1:
        return Variant::Text(m_object.Name());
    case 2:
        return Variant::Long(m_object.Type());
    case 3:
        // Has to come before the wrapper is handed out, since its Parent is looked up in this map.
        ParentProjects()[&m_object.VBComponents()] = &m_object;
        return Expose<ComponentsObject>(m_object.VBComponents());
    default:
        return Expose<VBEObject>(m_object.VBE());
    }
}

Variant ComponentsObject::Member(DISPID id, bool, const Arguments& a) {
    switch (id) {
    case 1:
        return Variant::Long(m_object.Count());
    case 2:
        if (IsText(a.At(0))) return Expose<ComponentObject>(m_object.Item(a.Text(0)));
        return Expose<ComponentObject>(m_object.Item(a.Long(0)));
    default: {
        const auto found = ParentProjects().find(&m_object);
        // A collection that was never entered gives a null project, which Expose turns into
        // Nothing.
        return Expose<ProjectObject>(found == ParentProjects().end() ? nullptr : found->second);
    }
    }
}

Variant ComponentObject::Member(DISPID id, bool, const Arguments& a) {
    switch (id) {
    case 1:
        return Variant::Text(m_object.Name());
    case 2:
        return Variant::Long(m_object.Type());
    case 3:
        return Expose<ModuleObject>(m_object.CodeModule());
    case 4:
        return Variant::Integer(m_object.FileCount());
    case 5:
        return Variant::Text(m_object.FileNames(static_cast<int16_t>(a.Long(0))));
    case 6:
        return Expose<DesignerObject>(m_object.Designer());
    default: {
        // A component knows its project, not the collection object, so Collection goes by way of
        // the project. It may be the first to hand that collection out, hence the same entry as in
        // ProjectObject.
        vbide::VBProject& project = m_object.Collection();
        ParentProjects()[&project.VBComponents()] = &project;
        return Expose<ComponentsObject>(project.VBComponents());
    }
    }
}

Variant DesignerObject::Member(DISPID, bool, const Arguments&) {
    // Made by hand and not through Expose, which would look up the VBControls address and return
    // this designer itself.
    IDispatch* controls = new ControlsObject(m_object);
    Variant result = Variant::Object(controls);
    controls->Release();
    return result;
}

Variant ControlsObject::Member(DISPID id, bool, const Arguments& a) {
    if (id == 1) return Variant::Long(m_object.Count());
    if (IsText(a.At(0))) return Expose<ControlObject>(m_object.Item(a.Text(0)));
    return Expose<ControlObject>(m_object.Item(a.Long(0)));
}

Variant ControlObject::Member(DISPID id, bool, const Arguments&) {
    if (id == 1) return Variant::Text(m_object.ClassName());
    IDispatch* properties = new PropertiesObject(m_object);
    Variant result = Variant::Object(properties);
    properties->Release();
    return result;
}

Variant PropertiesObject::Member(DISPID, bool, const Arguments& a) {
    // The property is looked up right here, when Item is called; reading Value afterwards does not
    // go back to the control.
    IDispatch* property = new PropertyObject(m_object.Property(a.Text(0)));
    Variant result = Variant::Object(property);
    property->Release();
    return result;
}

Variant ModuleObject::Member(DISPID id, bool, const Arguments& a) {
    switch (id) {
    case 1:
        return Variant::Text(m_object.Name());
    case 2:
        return Expose<ComponentObject>(m_object.Parent());
    case 3:
        return Expose<VBEObject>(m_object.VBE());
    case 4:
        return Variant::Long(m_object.CountOfLines());
    case 5:
        return Variant::Long(m_object.CountOfDeclarationLines());
    case 6:
        return Variant::Text(m_object.Lines(a.Long(0), a.Long(1)));
    case 7:
        m_object.InsertLines(a.Long(0), a.Text(1));
        return {};
    case 8:
        m_object.DeleteLines(a.Long(0), a.Long(1, 1));
        return {};
    case 9:
        m_object.ReplaceLine(a.Long(0), a.Text(1));
        return {};
    case 10:
        return Variant::Long(m_object.ProcStartLine(a.Text(0), a.Long(1)));
    case 11:
        return Variant::Long(m_object.ProcBodyLine(a.Text(0), a.Long(1)));
    case 12:
        return Variant::Long(m_object.ProcCountLines(a.Text(0), a.Long(1)));
    case 13: {
        // ProcOfLine has two results: the name is returned, and the kind goes through the second
        // argument, which the caller passes by reference.
        int32_t kind = 0;
        std::string name = m_object.ProcOfLine(a.Long(0), kind);
        a.RefLong(1) = kind;
        return Variant::Text(name);
    }
    case 14: {
        // The four positions are both input and output: they start as the caller's values, Find
        // may change them, and they are written back whether or not it found anything. Argument 0
        // is the text, so at[0] pairs with argument 1 and at[3] with argument 4.
        int32_t at[4] = {a.RefLong(1), a.RefLong(2), a.RefLong(3), a.RefLong(4)};
        const bool found = m_object.Find(a.Text(0), at[0], at[1], at[2], at[3], a.Bool(5, false),
                                         a.Bool(6, false), a.Bool(7, false));
        for (size_t i = 0; i < 4; ++i)
            a.RefLong(i + 1) = at[i];
        return Variant::Bool(found);
    }
    case 15:
        return Expose<MembersObject>(m_object.Members());
    default:
        return Expose<PaneObject>(m_object.CodePane());
    }
}

Variant PaneObject::Member(DISPID id, bool put, const Arguments& a) {
    switch (id) {
    case 1: {
        // Nothing is read from the caller here; the four arguments are output only. With no text
        // in front they start at argument 0, unlike those of Find.
        int32_t at[4] = {};
        m_object.GetSelection(at[0], at[1], at[2], at[3]);
        for (size_t i = 0; i < 4; ++i)
            a.RefLong(i) = at[i];
        return {};
    }
    case 2:
        m_object.SetSelection(a.Long(0), a.Long(1), a.Long(2), a.Long(3));
        return {};
    case 3:
        if (put) {
            // The assigned value may arrive as a reference to the caller's variable.
            // VariantCopyInd follows it and gives a plain copy, which can then be converted.
            Variant value;
            ::VariantCopyInd(&value.Raw(), const_cast<VARIANT*>(&a.PutValue()));
            m_object.SetTopLine(value.AsLong());
            return {};
        }
        return Variant::Long(m_object.TopLine());
    case 4:
        return Variant::Long(m_object.CountOfVisibleLines());
    case 5:
        return Expose<ModuleObject>(m_object.CodeModule());
    default:
        return Expose<WindowObject>(m_object.Window());
    }
}

Variant MembersObject::Member(DISPID id, bool, const Arguments& a) {
    switch (id) {
    case 1:
        return Variant::Long(m_object.Count());
    case 2:
        if (IsText(a.At(0))) return Expose<MemberObject>(m_object.Item(a.Text(0)));
        return Expose<MemberObject>(m_object.Item(a.Long(0)));
    case 3:
        return Expose<ModuleObject>(m_object.Parent());
    default:
        return Expose<VBEObject>(m_object.VBE());
    }
}

Variant MemberObject::Member(DISPID id, bool, const Arguments&) {
    switch (id) {
    case 1:
        return Variant::Text(m_object.Name());
    case 2:
        return Variant::Long(m_object.Type());
    case 3:
        return Variant::Long(m_object.Scope());
    case 4:
        return Variant::Bool(m_object.Static());
    case 5:
        return Variant::Long(m_object.CodeLocation());
    case 6:
        return Expose<MembersObject>(m_object.Collection());
    default:
        return Expose<VBEObject>(m_object.VBE());
    }
}

Variant WindowsObject::Member(DISPID id, bool, const Arguments& a) {
    if (id == 1) return Variant::Long(m_object.Count());
    return Expose<WindowObject>(m_object.Item(a.Long(0)));
}

Variant WindowObject::Member(DISPID id, bool put, const Arguments& a) {
    switch (id) {
    case 1:
        return Variant::Long(m_object.Type());
    case 2:
        return Variant::Text(m_object.Caption());
    case 3:
        if (put) {
            Variant value;
            ::VariantCopyInd(&value.Raw(), const_cast<VARIANT*>(&a.PutValue()));
            // The put branch is the only place where PutValue is read, as a plain read of Visible
            // brings no value with it.
            m_object.SetVisible(value.AsBool());
            return {};
        }
        return Variant::Bool(m_object.Visible());
    default:
        m_object.Close();
        return {};
    }
}

Variant BarsObject::Member(DISPID id, bool, const Arguments& a) {
    if (id == 1) return Variant::Long(m_object.Count());
    if (IsText(a.At(0))) return Expose<BarObject>(m_object.Item(a.Text(0)));
    return Expose<BarObject>(m_object.Item(a.Long(0)));
}

Variant BarObject::Member(DISPID id, bool, const Arguments&) {
    if (id == 1) return Variant::Text(m_object.Name());
    return Expose<BarControlsObject>(m_object.Controls());
}

Variant BarControlsObject::Member(DISPID id, bool, const Arguments& a) {
    switch (id) {
    case 1:
        return Variant::Long(m_object.Count());
    case 2:
        if (IsText(a.At(0))) return Expose<BarControlObject>(m_object.Item(a.Text(0)));
        return Expose<BarControlObject>(m_object.Item(a.Long(0)));
    default:
        // Every argument has a default: a bare Add asks for a Button with 1 as its second
        // argument, 0 as its fourth and false as its last.
        return Expose<BarControlObject>(m_object.Add(a.Long(0, vbide::cbt::Button), a.Long(1, 1),
                                                     a.Text(2, ""), a.Long(3, 0), a.Bool(4, false)));
    }
}

Variant BarControlObject::Member(DISPID id, bool put, const Arguments& a) {
    // Called only in the put branches, as a read has no assigned value to copy. It resolves a
    // by-reference value in the same way as PaneObject does.
    const auto value = [&] {
        Variant copy;
        ::VariantCopyInd(&copy.Raw(), const_cast<VARIANT*>(&a.PutValue()));
        return copy;
    };
    switch (id) {
    case 1:
        return Variant::Long(m_object.Type());
    case 2:
        return Variant::Long(m_object.Id());
    case 3:
        return Variant::Long(m_object.Index());
    case 4:
        // The comma runs the setter first and then returns an empty Variant, which is the answer
        // to an assignment; the puts below have the same form.
        if (put) return m_object.SetCaption(value().AsText()), Variant();
        return Variant::Text(m_object.Caption());
    case 5:
        if (put) return m_object.SetParameter(value().AsText()), Variant();
        return Variant::Text(m_object.Parameter());
    case 6:
        if (put) return m_object.SetTag(value().AsText()), Variant();
        return Variant::Text(m_object.Tag());
    case 7:
        if (put) return m_object.SetFaceId(value().AsLong()), Variant();
        return Variant::Long(m_object.FaceId());
    case 8:
        if (put) return m_object.SetBeginGroup(value().AsBool()), Variant();
        return Variant::Bool(m_object.BeginGroup());
    case 9:
        if (put) return m_object.SetVisible(value().AsBool()), Variant();
        return Variant::Bool(m_object.Visible());
    case 10:
        if (put) return m_object.SetEnabled(value().AsBool()), Variant();
        return Variant::Bool(m_object.Enabled());
    case 11:
        m_object.Delete();
        return {};
    default:
        return Expose<BarControlsObject>(m_object.Controls());
    }
}

Variant EventsObject::Member(DISPID, bool, const Arguments& a) {
    Variant control;
    ::VariantCopyInd(&control.Raw(), const_cast<VARIANT*>(&a.At(0)));
    // Holds a reference while the table is searched, so the pointer compared below stays that of a
    // living object.
    const com::Ref<IDispatch> object = control.AsObject();
    // The control must be one of this IDE's own.
    vbide::CommandBarControl* target = nullptr;
    // The table is keyed by IDE object, so the way back from a wrapper is a search through its
    // values. The caller's pointer is only compared; the cast is tried on our own wrapper. A
    // window of this IDE matches but is no BarControlObject, so like a foreign object or Nothing
    // it ends in error 5.
    for (const auto& [ide, exposed] : Exposed())
        if (exposed == object.Get())
            target = dynamic_cast<BarControlObject*>(exposed)
                         ? static_cast<vbide::CommandBarControl*>(const_cast<void*>(ide))
                         : nullptr;
    if (!target) vb::Raise(kInvalidCall);
    // A new source on each read, with its own sinks and cookies, so a cookie from one is unknown
    // to another. An add-in has to unadvise on the source where it advised.
    IDispatch* source = new ClickSourceObject(m_object.CommandBarEvents(*target));
    Variant result = Variant::Object(source);
    source->Release();
    return result;
}

} // namespace

IDispatch* ExposeVBE(vbide::VBE& vbe, HWND mainWindow) {
    g_host.vbe = &vbe;
    g_host.mainWindow = mainWindow;
    Variant root = Expose<VBEObject>(vbe);
    // Detach passes one reference to the caller, who has to release it; the one in `root` goes
    // when this function returns. The wrapper refers to `vbe` without owning it.
    return root.AsObject().Detach();
}

void CountCalls() {
    // There is no switch back, and nothing clears the tally: calls made before this one are
    // missing from it, and later ones add up until the process ends.
    g_calls.on = true;
}

std::vector<std::string> CallCounts() {
    LARGE_INTEGER frequency{};
    ::QueryPerformanceFrequency(&frequency);
    // A copy as a list, because the map is ordered by name and the report runs from the costliest
    // member to the cheapest.
    std::vector<std::pair<std::string, std::pair<long, LONGLONG>>> members(g_calls.byMember.begin(),
                                                                           g_calls.byMember.end());
    std::sort(members.begin(), members.end(),
              [](const auto& a, const auto& b) { return a.second.second > b.second.second; });
    long calls = 0;
    LONGLONG ticks = 0;
    for (const auto& [member, tally] : members) {
        calls += tally.first;
        ticks += tally.second;
    }
    const auto seconds = [&](LONGLONG t) {
        // Ticks over frequency, to the millisecond: 15,000,000 ticks at 10,000,000 a second print
        // as "1.500 s", and a call of a few microseconds as "0.000 s".
        char text[32];
        std::snprintf(text, sizeof text, "%.3f s",
                      static_cast<double>(t) / static_cast<double>(frequency.QuadPart));
        return std::string(text);
    };
    // The total comes first, then one line for each member. Without counted calls the list is just
    // the total, with 0 calls.
    std::vector<std::string> lines{"calls: " + std::to_string(calls) + " in " + seconds(ticks)};
    for (const auto& [member, tally] : members)
        lines.push_back("calls " + member + ": " + std::to_string(tally.first) + " in " +
                        seconds(tally.second));
    return lines;
}

long LiveHostObjects() {
    // Counts click sources too, but not their enumerators; an enumerator that is still held shows
    // through the source it keeps alive.
    return g_live.load();
}

long AdvisedSinks() {
    return g_advised.load();
}

} // namespace host
