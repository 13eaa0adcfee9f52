// The in-process server's entry points: the class factory of
// "qzAddIn2.ErrorHandle", unloading, and registration by regsvr32.
#include "com_api.h"

#include <atomic>
#include <string>

#include "connection_object.h"
#include "errors.h"
#include "gdi_objects.h"
#include "ide_services.h"
#include "registration.h"
#include "settings/registration.h"

namespace {

HMODULE g_module = nullptr;
std::atomic<long> g_locks{0};

class ClassFactory final : public IClassFactory {
public:
    HRESULT STDMETHODCALLTYPE QueryInterface(REFIID iid, void** object) override {
        if (!object) return E_POINTER;
        *object =
            iid == IID_IUnknown || iid == IID_IClassFactory ? static_cast<IClassFactory*>(this) : nullptr;
        if (!*object) return E_NOINTERFACE;
        AddRef();
        return S_OK;
    }
    // One factory for the process, alive as long as the DLL is.
    ULONG STDMETHODCALLTYPE AddRef() override { return 2; }
    ULONG STDMETHODCALLTYPE Release() override { return 1; }

    HRESULT STDMETHODCALLTYPE CreateInstance(IUnknown* outer, REFIID iid, void** object) override {
        if (!object) return E_POINTER;
        *object = nullptr;
        if (outer) return CLASS_E_NOAGGREGATION;
        dll::ConnectionObject* created = nullptr;
        const HRESULT hr = com::Guarded([&] { created = new dll::ConnectionObject; });
        if (FAILED(hr)) return hr;
        const HRESULT asked = created->QueryInterface(iid, object);
        created->Release();
        return asked;
    }
    HRESULT STDMETHODCALLTYPE LockServer(BOOL lock) override {
        lock ? ++g_locks : --g_locks;
        return S_OK;
    }
};

ClassFactory g_factory;

std::wstring ModulePath() {
    std::wstring path(MAX_PATH, L'\0');
    for (;;) {
        const DWORD length = ::GetModuleFileNameW(g_module, path.data(), static_cast<DWORD>(path.size()));
        if (length == 0) return {};
        if (length < path.size()) {
            path.resize(length);
            return path;
        }
        path.resize(path.size() * 2);
    }
}

} // namespace

extern "C" BOOL WINAPI DllMain(HINSTANCE instance, DWORD reason, LPVOID) {
    if (reason == DLL_PROCESS_ATTACH) {
        g_module = instance;
        ::DisableThreadLibraryCalls(instance);
    }
    return TRUE;
}

// The GDI objects the add-in's windows hold now, for a host that looks for
// leaks where the process's own count is not kept.
extern "C" LONG STDAPICALLTYPE QzLiveGdiObjects() {
    return winforms::LiveGdiObjects();
}

extern "C" HRESULT STDAPICALLTYPE DllGetClassObject(REFCLSID clsid, REFIID iid, void** object) {
    if (!object) return E_POINTER;
    *object = nullptr;
    if (clsid != dll::kCLSID_ErrorHandle) return CLASS_E_CLASSNOTAVAILABLE;
    return g_factory.QueryInterface(iid, object);
}

extern "C" HRESULT STDAPICALLTYPE DllCanUnloadNow() {
    return dll::ConnectionObject::Alive() == 0 && g_locks.load() == 0 && com::LiveDispatchObjects() == 0
               ? S_OK
               : S_FALSE;
}

extern "C" HRESULT STDAPICALLTYPE DllRegisterServer() {
    const std::wstring path = ModulePath();
    if (path.empty()) return HRESULT_FROM_WIN32(::GetLastError());
    const HRESULT hr = dll::Register(path);
    if (FAILED(hr)) return hr;
    // The add-in's own start-up, as when it is started on its own: its line in the IDE's add-in list.
    dll::ServicesInUse services(0);
    AddIn::Main();
    return S_OK;
}

extern "C" HRESULT STDAPICALLTYPE DllUnregisterServer() {
    return dll::Unregister();
}
