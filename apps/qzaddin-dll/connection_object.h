#pragma once
// The COM class "qzAddIn2.ErrorHandle": the add-in's connection object as the
// IDE creates and drives it. IDTExtensibility2 (dual) and the public methods
// Show and Hide reach the add-in's ErrorHandle; nothing but an HRESULT ever
// leaves one of them.
#include <memory>
#include <optional>

#include "dispatch_object.h"
#include "extensibility.h"
#include "ide_services.h"
#include "late_bound_ide.h"
#include "settings/context.h"
#include "undrawn_windows.h"

class ErrorHandle;

namespace winforms {
class ScreenWindows;
}

namespace dll {

// {6F3A1C52-8E44-4B7D-9A31-2C5D7E90B1A4}: the class of our own.
inline constexpr CLSID kCLSID_ErrorHandle = {
    0x6F3A1C52, 0x8E44, 0x4B7D, {0x9A, 0x31, 0x2C, 0x5D, 0x7E, 0x90, 0xB1, 0xA4}};

class ConnectionObject final : public com::DispatchObject<com::IDTExtensibility2>, public ISupportErrorInfo {
public:
    // Creation of the add-in's ErrorHandle; a failure is thrown (vb::Error).
    ConnectionObject();

    HRESULT STDMETHODCALLTYPE QueryInterface(REFIID iid, void** object) override {
        return DispatchObject::QueryInterface(iid, object);
    }
    ULONG STDMETHODCALLTYPE AddRef() override { return DispatchObject::AddRef(); }
    ULONG STDMETHODCALLTYPE Release() override { return DispatchObject::Release(); }

    HRESULT STDMETHODCALLTYPE OnConnection(IDispatch* Application, int ConnectMode, IDispatch* AddInInst,
                                           SAFEARRAY** custom) override;
    HRESULT STDMETHODCALLTYPE OnDisconnection(int RemoveMode, SAFEARRAY** custom) override;
    HRESULT STDMETHODCALLTYPE OnAddInsUpdate(SAFEARRAY** custom) override;
    HRESULT STDMETHODCALLTYPE OnStartupComplete(SAFEARRAY** custom) override;
    HRESULT STDMETHODCALLTYPE OnBeginShutdown(SAFEARRAY** custom) override;

    HRESULT STDMETHODCALLTYPE InterfaceSupportsErrorInfo(REFIID iid) override;

    // Objects of this class alive in the process (DllCanUnloadNow reads it).
    static long Alive();

private:
    ~ConnectionObject() override;
    void* OtherInterface(REFIID iid) override;
    com::Variant Member(DISPID id, bool put, const com::Arguments& args) override;
    // Runs one call from the IDE as an operation on its objects.
    template <class F> HRESULT Entry(F&& body);

    ServicesInUse m_services;
    std::unique_ptr<latebound::RootVBE> m_vbe;
    // This object's own: two editors' connections in one process keep apart.
    AddIn::AddInContext m_context;
    std::unique_ptr<ErrorHandle> m_handle;
    // The add-in's windows, owned by the IDE's main window, from the connection on.
    std::unique_ptr<winforms::ScreenWindows> m_screen;
    // Instead of them, for measuring: the forms' models driven undrawn.
    std::optional<UndrawnWindows> m_undrawn;
};

} // namespace dll
