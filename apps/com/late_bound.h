#pragma once
// Calls on an IDispatch object by member name, as VB's late binding makes
// them. Dispids are looked up once per interface (the cache the caller keeps
// for one kind of object) and arguments are given in their natural order.
#include "com_api.h"

#include <initializer_list>
#include <map>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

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
    // The names as callers spell them: a call asks by the same name every time, and a
    // kind has a few members, so a look along these beats the map's letter-case compare.
    std::vector<std::pair<std::string, DISPID>> m_spelled;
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
