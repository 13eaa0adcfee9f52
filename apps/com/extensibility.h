#pragma once
// The add-in interface the VB6 IDE and the VBA editor drive, and the event
// interface of their command-bar buttons, declared from their published
// layout (no type library is needed for either).
#include "com_api.h"

namespace com {

// {B65AD801-ABAF-11D0-BB8B-00A0C90F2744}
inline constexpr IID kIID_IDTExtensibility2 = {
    0xB65AD801, 0xABAF, 0x11D0, {0xBB, 0x8B, 0x00, 0xA0, 0xC9, 0x0F, 0x27, 0x44}};
// {0002E131-0000-0000-C000-000000000046}: Click(CommandBarControl, handled, CancelDefault)
inline constexpr IID kDIID_CommandBarEvents = {
    0x0002E131, 0x0000, 0x0000, {0xC0, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x46}};

// Dispids of the add-in interface, in the order of its methods.
namespace ext {
inline constexpr DISPID OnConnection = 1;
inline constexpr DISPID OnDisconnection = 2;
inline constexpr DISPID OnAddInsUpdate = 3;
inline constexpr DISPID OnStartupComplete = 4;
inline constexpr DISPID OnBeginShutdown = 5;
} // namespace ext
inline constexpr DISPID kDispidClick = 1;

struct IDTExtensibility2 : public IDispatch {
    virtual HRESULT STDMETHODCALLTYPE OnConnection(IDispatch* Application, int ConnectMode,
                                                   IDispatch* AddInInst, SAFEARRAY** custom) = 0;
    virtual HRESULT STDMETHODCALLTYPE OnDisconnection(int RemoveMode, SAFEARRAY** custom) = 0;
    virtual HRESULT STDMETHODCALLTYPE OnAddInsUpdate(SAFEARRAY** custom) = 0;
    virtual HRESULT STDMETHODCALLTYPE OnStartupComplete(SAFEARRAY** custom) = 0;
    virtual HRESULT STDMETHODCALLTYPE OnBeginShutdown(SAFEARRAY** custom) = 0;
};

} // namespace com
