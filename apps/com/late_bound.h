#pragma once
// Calls on an IDispatch object by member name, as VB's late binding makes
// them. Dispids are looked up once per interface (the cache the caller keeps
// for one kind of object) and arguments are given in their natural order.
#include "com_api.h"

#include <initializer_list>
#include <map>
#include <string>
#include <string_view>

#include "com_ptr.h"
#include "variant.h"

namespace com {

// The dispids of one kind of object, by member name (letter case ignored).
class DispidCache {
public:
    DISPID Lookup(IDispatch& object, std::string_view member);

private:
    struct NoCase {
        bool operator()(const std::string& a, const std::string& b) const;
    };
    std::map<std::string, DISPID, NoCase> m_ids;
};

class LateBound {
public:
    LateBound(Ref<IDispatch> object, DispidCache& cache) : m_object(std::move(object)), m_cache(&cache) {}

    Variant Get(std::string_view member, std::initializer_list<Variant> args = {}) const;
    Variant Call(std::string_view member, std::initializer_list<Variant> args = {}) const;
    void Put(std::string_view member, const Variant& value) const;

    IDispatch& Object() const { return *m_object.Get(); }
    const Ref<IDispatch>& Reference() const { return m_object; }

private:
    Variant Invoke(std::string_view member, WORD flags, std::initializer_list<Variant> args) const;

    Ref<IDispatch> m_object;
    DispidCache* m_cache;
};

// The identity of a COM object (its IUnknown), by which two references to one object compare equal.
IUnknown* IdentityOf(IDispatch& object);

} // namespace com
