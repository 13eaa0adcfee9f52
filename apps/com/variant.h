#pragma once
// An owned VARIANT with the conversions late-bound calls need.
#include "com_api.h"

#include <cstdint>
#include <string>
#include <string_view>

#include "com_ptr.h"

namespace com {

class Variant {
public:
    Variant() { ::VariantInit(&m_value); }
    Variant(const Variant& other);
    Variant(Variant&& other) noexcept;
    Variant& operator=(Variant other) noexcept;
    ~Variant() { ::VariantClear(&m_value); }

    static Variant Long(int32_t value);
    static Variant Integer(int16_t value);
    static Variant Bool(bool value);
    static Variant Text(std::string_view value);
    static Variant Object(IDispatch* value);
    // An optional argument left out.
    static Variant Missing();
    // By reference: the callee writes through into `*target`.
    static Variant RefLong(LONG* target);
    static Variant RefBool(VARIANT_BOOL* target);

    // Conversions as VB's coercion makes them; error 13 when there is none.
    int32_t AsLong() const;
    bool AsBool() const;
    std::string AsText() const;
    // Nothing (VT_EMPTY, a null object) is a null reference.
    Ref<IDispatch> AsObject() const;

    VARIANT& Raw() { return m_value; }
    const VARIANT& Raw() const { return m_value; }
    // Hands the value to an out-parameter of ours.
    void MoveTo(VARIANT* target);

private:
    VARIANT m_value;
};

} // namespace com
