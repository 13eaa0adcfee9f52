/*
 * Serves the add-in to its host as a COM object, both through the IDTExtensibility2 vtable and by
 * name through Invoke. OnConnection comes first: it builds the VBE root from the host's
 * Application object and chooses how windows are shown. Later entry points go through Entry, which
 * holds an Operation on that root while the handler runs. Member sends late-bound calls to the
 * same methods and turns their HRESULTs back into VB errors.
 */
#include "connection_object.h"

#include <atomic>

#include "host/error_handle.h"
#include "look.h"
#include "screen_windows.h"
#include "settings/registration.h"
#include "text.h"

namespace dll {
namespace {

std::atomic<long> g_alive{0};

// Dispids 1 to 5 are the add-in interface's, in its order; then the class's own methods.
constexpr DISPID kShow = 6;
constexpr DISPID kHide = 7;

} // namespace

// The order of the names fixes the dispids: Show is sixth and must match kShow, so a name inserted
// earlier would shift both constants.
ConnectionObject::ConnectionObject()
    : DispatchObject({L"OnConnection", L"OnDisconnection", L"OnAddInsUpdate", L"OnStartupComplete",
                      L"OnBeginShutdown", L"Show", L"Hide"}) {
    // The add-in's start-up routine runs once per process, before its first object.
    static const bool started = [] {
        // If this throws, the static stays uninitialised and the next object tries again.
        AddIn::Main();
        return true;
    }();
    (void)started;
    // The object loads the main window, which takes its size from the screen: the real one, not the default.
    winforms::TakeScreenMetrics();
    m_handle = std::make_unique<ErrorHandle>(m_context);
    // Counted last: when the constructor throws, this destructor does not run and the count stays
    // balanced.
    ++g_alive;
}

// The handle goes first, while the windows' support and the VBE root still exist for its teardown.
// The context's g_VBInst is cleared before the root itself is destroyed.
ConnectionObject::~ConnectionObject() {
    m_handle.reset(); // drops the sinks, then the main window
    m_screen.reset();
    m_undrawn.reset();
    m_context.g_VBInst = nullptr;
    m_vbe.reset();
    --g_alive;
}

long ConnectionObject::Alive() {
    return g_alive.load();
}

// Each cast selects the base whose vtable the caller will use; once the pointer is a void*, the
// address can no longer be adjusted. QueryInterface adds the reference.
void* ConnectionObject::OtherInterface(REFIID iid) {
    if (iid == com::kIID_IDTExtensibility2) return static_cast<com::IDTExtensibility2*>(this);
    if (iid == IID_ISupportErrorInfo) return static_cast<ISupportErrorInfo*>(this);
    return nullptr;
}

HRESULT ConnectionObject::InterfaceSupportsErrorInfo(REFIID iid) {
    // S_OK tells the host that a failed call on this interface leaves its details in the thread's
    // error info, which is where Guarded puts them when it gets no EXCEPINFO.
    return iid == com::kIID_IDTExtensibility2 ? S_OK : S_FALSE;
}

template <class F> HRESULT ConnectionObject::Entry(F&& body) {
    return com::Guarded([&] {
        // Before a connection there is no root to open an Operation on, so the body runs without
        // one.
        if (!m_vbe) {
            body();
            return;
        }
        // Created inside Guarded, so a failure here also becomes an HRESULT, and it ends when the
        // body returns or throws.
        latebound::RootVBE::Operation operation(*m_vbe);
        body();
    });
}

// Does not use Entry, because the root that the Operation needs is only created here.
HRESULT ConnectionObject::OnConnection(IDispatch* Application, int ConnectMode, IDispatch*, SAFEARRAY**) {
    return com::Guarded([&] {
        // Checked before m_vbe is replaced, so a null Application leaves an earlier connection's
        // root in place.
        if (!Application) vb::Raise(vb::errnum::ObjectNotSet);
        // A second connection of the same object starts from the new root.
        m_vbe = std::make_unique<latebound::RootVBE>(com::Ref<IDispatch>(Application));
        latebound::RootVBE::Operation operation(*m_vbe);
        HWND owner = nullptr;
        // Failing to get the window handle does not stop the connection: the owner stays null, and
        // the error is cleared so that later code does not find it in Err.
        vb::ResumeNext([&] { owner = m_vbe->MainWindowHandle(); });
        vb::Err().Clear();
        SetBoxOwner(owner);
        // Both are dropped before the choice, so a repeated connection ends with just one of them
        // set.
        m_screen.reset();
        m_undrawn.reset();
        if (auto buttons = UndrawnWindows::Requested())
            m_undrawn.emplace(std::move(*buttons));
        else
            m_screen = std::make_unique<winforms::ScreenWindows>(owner);
        m_handle->OnConnection(*m_vbe, ConnectMode);
    });
}

HRESULT ConnectionObject::OnDisconnection(int RemoveMode, SAFEARRAY**) {
    return Entry([&] { m_handle->OnDisconnection(RemoveMode); });
}

HRESULT ConnectionObject::OnAddInsUpdate(SAFEARRAY**) {
    return Entry([&] { m_handle->OnAddInsUpdate(); });
}

HRESULT ConnectionObject::OnStartupComplete(SAFEARRAY**) {
    return Entry([&] { m_handle->OnStartupComplete(); });
}

HRESULT ConnectionObject::OnBeginShutdown(SAFEARRAY**) {
    return S_OK;
}

// Arguments are checked here: OnConnection needs its first two and raises error 449 without them,
// while OnDisconnection takes 0 for a missing mode. The put flag is ignored, so a property put
// runs the method too.
com::Variant ConnectionObject::Member(DISPID id, bool, const com::Arguments& args) {
    HRESULT hr = S_OK;
    switch (id) {
    case com::ext::OnConnection: {
        // The Ref keeps the application object alive for the whole call, after the temporary
        // variant is gone.
        const com::Ref<IDispatch> application = [&] {
            com::Variant copy;
            ::VariantCopyInd(&copy.Raw(), const_cast<VARIANT*>(&args.At(0)));
            return copy.AsObject();
        }();
        hr = OnConnection(application.Get(), args.Long(1), nullptr, nullptr);
        break;
    }
    case com::ext::OnDisconnection:
        hr = OnDisconnection(args.Long(0, 0), nullptr);
        break;
    case com::ext::OnAddInsUpdate:
        hr = OnAddInsUpdate(nullptr);
        break;
    case com::ext::OnStartupComplete:
        hr = OnStartupComplete(nullptr);
        break;
    case com::ext::OnBeginShutdown:
        hr = OnBeginShutdown(nullptr);
        break;
    case kShow:
        hr = Entry([&] { m_handle->Show(); });
        break;
    case kHide:
        hr = Entry([&] { m_handle->Hide(); });
        break;
    default:
        vb::Raise(vb::errnum::ObjectDoesNotSupport);
    }
    if (FAILED(hr)) {
        // The vtable call left its description in the thread's error info.
        com::Ref<IErrorInfo> info;
        std::string description;
        std::string source;
        // GetErrorInfo takes the record off the thread, so it does not turn up again after a later
        // failure.
        if (::GetErrorInfo(0, info.Put()) == S_OK && info) {
            com::Bstr text;
            if (SUCCEEDED(info->GetDescription(text.Put()))) description = com::FromBstr(text.Get());
            // Put frees the description's BSTR, whose text has already been copied.
            if (SUCCEEDED(info->GetSource(text.Put()))) source = com::FromBstr(text.Get());
        }
        // Raising again lets Invoke's Guarded fill the caller's EXCEPINFO. The number survives the
        // trip: 91 became 0x800A005B and is read back as 91.
        vb::Raise(com::ErrorNumberOf(hr), description, source);
    }
    return {};
}

} // namespace dll
