/*
 * Builds, copies and converts VARIANTs whose contents are released by the destructor's
 * VariantClear. The factories set the type tag and the matching union field together, and the
 * As... methods convert a temporary copy, leaving the original as it was. Ownership moves by
 * copying the bits and then emptying the source, so a string or object is freed once.
 */
#include "variant.h"

#include <utility>

#include "errors/vb_error.h"
#include "text.h"

namespace com {
namespace {

// A copy of `value` changed to `type`, as VB coerces; error 13 when it cannot.
Variant Coerced(const VARIANT& value, VARTYPE type) {
    Variant result;
    if (FAILED(::VariantChangeType(&result.Raw(), const_cast<VARIANT*>(&value), 0, type)))
        vb::Raise(vb::errnum::TypeMismatch);
    return result;
}

} // namespace

Variant::Variant(const Variant& other) {
    ::VariantInit(&m_value);
    // VariantCopy clears its destination first, so the value must already be initialised or
    // garbage would be released.
    if (FAILED(::VariantCopy(&m_value, const_cast<VARIANT*>(&other.m_value))))
        vb::Raise(vb::errnum::OutOfMemory);
}

Variant::Variant(Variant&& other) noexcept : m_value(other.m_value) {
    ::VariantInit(&other.m_value);
}

// The parameter is already a copy or a moved value; after the swap it carries the old contents
// away and clears them.
Variant& Variant::operator=(Variant other) noexcept {
    std::swap(m_value, other.m_value);
    return *this;
}

Variant Variant::Long(int32_t value) {
    Variant v;
    v.m_value.vt = VT_I4;
    v.m_value.lVal = value;
    return v;
}

Variant Variant::Integer(int16_t value) {
    Variant v;
    v.m_value.vt = VT_I2;
    v.m_value.iVal = value;
    return v;
}

Variant Variant::Bool(bool value) {
    Variant v;
    v.m_value.vt = VT_BOOL;
    // VARIANT_TRUE is -1, not 1, so a plain bool must not be stored directly.
    v.m_value.boolVal = value ? VARIANT_TRUE : VARIANT_FALSE;
    return v;
}

Variant Variant::Text(std::string_view value) {
    Variant v;
    v.m_value.vt = VT_BSTR;
    v.m_value.bstrVal = Bstr(value).Detach();
    return v;
}

Variant Variant::Object(IDispatch* value) {
    Variant v;
    v.m_value.vt = VT_DISPATCH;
    v.m_value.pdispVal = value;
    // VariantClear will release the object, so the variant needs a reference of its own.
    if (value) value->AddRef();
    return v;
}

Variant Variant::Missing() {
    Variant v;
    v.m_value.vt = VT_ERROR;
    v.m_value.scode = DISP_E_PARAMNOTFOUND;
    return v;
}

// VariantClear does not free what a by-reference variant points to. The target stays the caller's
// and must outlive the variant.
Variant Variant::RefLong(LONG* target) {
    Variant v;
    v.m_value.vt = VT_I4 | VT_BYREF;
    v.m_value.plVal = target;
    return v;
}

Variant Variant::RefBool(VARIANT_BOOL* target) {
    Variant v;
    v.m_value.vt = VT_BOOL | VT_BYREF;
    v.m_value.pboolVal = target;
    return v;
}

int32_t Variant::AsLong() const {
    // The temporary lives to the end of the statement, long enough to read the field. Text "12"
    // gives 12.
    return Coerced(m_value, VT_I4).m_value.lVal;
}

bool Variant::AsBool() const {
    return Coerced(m_value, VT_BOOL).m_value.boolVal != VARIANT_FALSE;
}

std::string Variant::AsText() const {
    // FromBstr copies the characters before the temporary frees its BSTR.
    return FromBstr(Coerced(m_value, VT_BSTR).m_value.bstrVal);
}

Ref<IDispatch> Variant::AsObject() const {
    const VARIANT* value = &m_value;
    // Unwraps one level, as when a script passes a variable holding the object by reference.
    if (value->vt == (VT_VARIANT | VT_BYREF)) value = value->pvarVal;
    switch (value->vt) {
    case VT_EMPTY:
    case VT_NULL:
        return {};
    case VT_DISPATCH:
        return Ref<IDispatch>(value->pdispVal);
    case VT_DISPATCH | VT_BYREF:
        return Ref<IDispatch>(*value->ppdispVal);
    case VT_UNKNOWN:
    case VT_UNKNOWN | VT_BYREF: {
        IUnknown* unknown = value->vt == VT_UNKNOWN ? value->punkVal : *value->ppunkVal;
        Ref<IDispatch> object;
        // A null IUnknown skips the query and gives a null reference; an object without IDispatch
        // is a type mismatch.
        if (unknown && FAILED(unknown->QueryInterface(IID_IDispatch, reinterpret_cast<void**>(object.Put()))))
            vb::Raise(vb::errnum::TypeMismatch);
        return object;
    }
    default:
        vb::Raise(vb::errnum::TypeMismatch);
    }
}

// Overwrites the target without clearing it, so it must hold nothing that needs freeing. With a
// null target the value stays here and is released as usual.
void Variant::MoveTo(VARIANT* target) {
    if (!target) return;
    *target = m_value;
    ::VariantInit(&m_value);
}

} // namespace com
