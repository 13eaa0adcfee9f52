#pragma once
// The serving side of late binding: an object whose IDispatch members are a
// table of names (dispid = place in the table, from 1), counted by
// references as COM expects. Derived classes answer Invoke by dispid.
#include "com_api.h"

#include <atomic>
#include <cstdint>
#include <string_view>
#include <vector>

#include "errors.h"
#include "variant.h"

namespace com {

// The arguments of one Invoke, in their natural order.
class Arguments {
public:
    explicit Arguments(const DISPPARAMS& params) : m_params(params) {}
    size_t Count() const { return m_params.cArgs - m_params.cNamedArgs; }
    // Error 449 ("Argument not optional") past the end or for a missing one.
    const VARIANT& At(size_t index) const;
    bool Has(size_t index) const;
    int32_t Long(size_t index) const;
    int32_t Long(size_t index, int32_t otherwise) const;
    std::string Text(size_t index) const;
    std::string Text(size_t index, std::string_view otherwise) const;
    bool Bool(size_t index, bool otherwise) const;
    // A by-reference Long the caller gave (error 13 when it is not one).
    LONG& RefLong(size_t index) const;
    VARIANT_BOOL& RefBool(size_t index) const;
    // The value of a property put.
    const VARIANT& PutValue() const;

private:
    const DISPPARAMS& m_params;
};

// Objects made from DispatchObject alive in this process, for tests that count what was released.
long LiveDispatchObjects();

namespace detail {
void CountObject(int change);
HRESULT FindDispids(const std::vector<std::wstring_view>& members, LPOLESTR* names, UINT count, DISPID* ids);
} // namespace detail

// `Interface` is IDispatch or a dual interface derived from it.
template <class Interface = IDispatch> class DispatchObject : public Interface {
public:
    // IUnknown
    HRESULT STDMETHODCALLTYPE QueryInterface(REFIID iid, void** object) override {
        if (!object) return E_POINTER;
        *object = nullptr;
        if (iid == IID_IUnknown || iid == IID_IDispatch)
            *object = static_cast<IDispatch*>(this);
        else
            *object = OtherInterface(iid);
        if (!*object) return E_NOINTERFACE;
        AddRef();
        return S_OK;
    }
    ULONG STDMETHODCALLTYPE AddRef() override { return ++m_references; }
    ULONG STDMETHODCALLTYPE Release() override {
        const ULONG left = --m_references;
        if (left == 0) delete this;
        return left;
    }
    // IDispatch, without type information
    HRESULT STDMETHODCALLTYPE GetTypeInfoCount(UINT* count) override {
        if (!count) return E_POINTER;
        *count = 0;
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE GetTypeInfo(UINT, LCID, ITypeInfo** info) override {
        if (info) *info = nullptr;
        return E_NOTIMPL;
    }
    HRESULT STDMETHODCALLTYPE GetIDsOfNames(REFIID, LPOLESTR* names, UINT count, LCID, DISPID* ids) override {
        return detail::FindDispids(m_names, names, count, ids);
    }
    HRESULT STDMETHODCALLTYPE Invoke(DISPID id, REFIID, LCID, WORD flags, DISPPARAMS* params, VARIANT* result,
                                     EXCEPINFO* info, UINT*) override {
        if (id < 1 || static_cast<size_t>(id) > m_names.size()) return DISP_E_MEMBERNOTFOUND;
        DISPPARAMS none{nullptr, nullptr, 0, 0};
        const Arguments args(params ? *params : none);
        const bool put = (flags & (DISPATCH_PROPERTYPUT | DISPATCH_PROPERTYPUTREF)) != 0;
        if (result) ::VariantInit(result);
        Variant value;
        const HRESULT hr = Guarded([&] { value = Member(id, put, args); }, info);
        if (SUCCEEDED(hr)) value.MoveTo(result);
        return hr;
    }

protected:
    explicit DispatchObject(std::vector<std::wstring_view> names) : m_names(std::move(names)) {
        detail::CountObject(1);
    }
    virtual ~DispatchObject() { detail::CountObject(-1); }
    DispatchObject(const DispatchObject&) = delete;
    DispatchObject& operator=(const DispatchObject&) = delete;

    // Interfaces beyond IUnknown and IDispatch (a dual interface's own IID).
    virtual void* OtherInterface(REFIID) { return nullptr; }
    // One member's call; `put` for a property put. Failures are vb::Error.
    virtual Variant Member(DISPID id, bool put, const Arguments& args) = 0;

private:
    std::atomic<ULONG> m_references{1};
    std::vector<std::wstring_view> m_names;
};

} // namespace com
