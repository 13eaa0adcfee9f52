/*
 * Reads the arguments of an incoming IDispatch::Invoke as typed C++ values and matches member
 * names to dispids. DispatchObject wraps the DISPPARAMS in Arguments and passes it to the derived
 * class's Member, which asks for arguments by natural position. At and Has do the indexing and the
 * conversions go through them, so a bad argument surfaces as a raised VB error that Invoke's
 * Guarded turns into an HRESULT. The live count is shared by the objects built on the template.
 */
#include "dispatch_object.h"

#include <cwctype>

#include "errors.h"
#include "text.h"

namespace com {
namespace {

constexpr int32_t kArgumentNotOptional = 449;

// Both texts must end together, so "Show" does not match "ShowAll" although the loop finds no
// difference.
bool SameName(std::wstring_view a, const wchar_t* b) {
    size_t i = 0;
    for (; i < a.size() && b[i]; ++i)
        if (std::towlower(a[i]) != std::towlower(b[i])) return false;
    return i == a.size() && !b[i];
}

const VARIANT& Dereferenced(const VARIANT& value) {
    return value.vt == (VT_VARIANT | VT_BYREF) ? *value.pvarVal : value;
}

// VariantCopyInd also follows by-reference values, so the conversions work on an owned plain value
// and leave the caller's variable alone.
Variant Copy(const VARIANT& value) {
    Variant copy;
    if (FAILED(::VariantCopyInd(&copy.Raw(), const_cast<VARIANT*>(&value))))
        vb::Raise(vb::errnum::TypeMismatch);
    return copy;
}

std::atomic<long> g_live{0};

} // namespace

const VARIANT& Arguments::At(size_t index) const {
    if (!Has(index)) vb::Raise(kArgumentNotOptional, "Argument not optional");
    // DISPPARAMS stores arguments last first: with cArgs 3, index 0 reads rgvarg[2].
    return Dereferenced(m_params.rgvarg[m_params.cArgs - 1 - index]);
}

bool Arguments::Has(size_t index) const {
    if (index >= Count()) return false;
    const VARIANT& value = Dereferenced(m_params.rgvarg[m_params.cArgs - 1 - index]);
    return !(value.vt == VT_ERROR && value.scode == DISP_E_PARAMNOTFOUND);
}

int32_t Arguments::Long(size_t index) const {
    return Copy(At(index)).AsLong();
}
int32_t Arguments::Long(size_t index, int32_t otherwise) const {
    return Has(index) ? Long(index) : otherwise;
}
std::string Arguments::Text(size_t index) const {
    return Copy(At(index)).AsText();
}
std::string Arguments::Text(size_t index, std::string_view otherwise) const {
    return Has(index) ? Text(index) : std::string(otherwise);
}
bool Arguments::Bool(size_t index, bool otherwise) const {
    return Has(index) ? Copy(At(index)).AsBool() : otherwise;
}

LONG& Arguments::RefLong(size_t index) const {
    const VARIANT& value = At(index);
    // The type must match exactly, since the callee writes through the pointer and a converted
    // copy would lose the write.
    if (value.vt != (VT_I4 | VT_BYREF)) vb::Raise(vb::errnum::TypeMismatch);
    return *value.plVal;
}

VARIANT_BOOL& Arguments::RefBool(size_t index) const {
    const VARIANT& value = At(index);
    if (value.vt != (VT_BOOL | VT_BYREF)) vb::Raise(vb::errnum::TypeMismatch);
    return *value.pboolVal;
}

const VARIANT& Arguments::PutValue() const {
    if (m_params.cArgs == 0) vb::Raise(kArgumentNotOptional, "Argument not optional");
    // The put value is the last argument, hence slot 0. It is a named one, so Count leaves it out
    // and At does not reach it.
    return Dereferenced(m_params.rgvarg[0]);
}

long LiveDispatchObjects() {
    return g_live.load();
}

namespace detail {

void CountObject(int change) {
    g_live += change;
}

HRESULT FindDispids(const std::vector<std::wstring_view>& members, LPOLESTR* names, UINT count, DISPID* ids) {
    if (!names || !ids) return E_POINTER;
    HRESULT hr = S_OK;
    for (UINT i = 0; i < count; ++i) {
        ids[i] = DISPID_UNKNOWN;
        // Only the first name is the member; those after it name arguments and stay
        // DISPID_UNKNOWN, which fails the whole call.
        if (i == 0)
            for (size_t n = 0; n < members.size(); ++n)
                if (SameName(members[n], names[i])) ids[i] = static_cast<DISPID>(n + 1);
        if (ids[i] == DISPID_UNKNOWN) hr = DISP_E_UNKNOWNNAME; // named arguments are not taken
    }
    return hr;
}

} // namespace detail
} // namespace com
