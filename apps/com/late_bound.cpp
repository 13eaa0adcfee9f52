/*
 * Calls members of an IDispatch object by name. Get, Call and Put resolve the name through the
 * shared DispidCache, lay out DISPPARAMS as Automation expects and pass a failed HRESULT to
 * RaiseFailure, which throws. The cache keys on the name alone, so one cache must serve only
 * objects whose dispids agree.
 */
#include "late_bound.h"

#include <algorithm>
#include <cwctype>
#include <vector>

#include "errors.h"
#include "text.h"

namespace com {

bool DispidCache::NoCase::operator()(const std::string& a, const std::string& b) const {
    return std::lexicographical_compare(
        a.begin(), a.end(), b.begin(), b.end(),
        [](unsigned char x, unsigned char y) { return std::tolower(x) < std::tolower(y); });
}

// Tries the exact spellings first, then the map that ignores case, and asks the object last. After
// "Name" has been resolved, "name" is found in the map and added as a second spelling without
// another GetIDsOfNames. A failed lookup throws before anything is stored, so the next call asks
// again.
DISPID DispidCache::Lookup(IDispatch& object, std::string_view member) {
    for (const auto& [spelled, id] : m_spelled)
        if (spelled == member) return id;
    const std::string name(member);
    if (const auto found = m_ids.find(name); found != m_ids.end()) {
        m_spelled.emplace_back(name, found->second);
        return found->second;
    }
    std::wstring wide = Wide(name);
    LPOLESTR names[] = {wide.data()};
    DISPID id = DISPID_UNKNOWN;
    const HRESULT hr = object.GetIDsOfNames(IID_NULL, names, 1, LOCALE_USER_DEFAULT, &id);
    if (FAILED(hr)) RaiseFailure(hr, nullptr, member);
    m_ids.emplace(name, id);
    m_spelled.emplace_back(name, id);
    return id;
}

Variant LateBound::Get(std::string_view member, std::initializer_list<Variant> args) const {
    // A call by name cannot tell a property read from a method without arguments, so both flags
    // are offered and the object picks.
    return Invoke(member, DISPATCH_PROPERTYGET | DISPATCH_METHOD, args);
}

Variant LateBound::Call(std::string_view member, std::initializer_list<Variant> args) const {
    return Invoke(member, DISPATCH_METHOD | DISPATCH_PROPERTYGET, args);
}

void LateBound::Put(std::string_view member, const Variant& value) const {
    const DISPID id = m_cache->Lookup(*m_object.Get(), member);
    // A bitwise copy that is not cleared here; `value` still owns any string or object in it.
    VARIANT arg = value.Raw();
    // Automation requires the new value of a put to be named DISPID_PROPERTYPUT.
    DISPID named = DISPID_PROPERTYPUT;
    DISPPARAMS params{&arg, &named, 1, 1};
    EXCEPINFO info{};
    const HRESULT hr = m_object->Invoke(id, IID_NULL, LOCALE_USER_DEFAULT, DISPATCH_PROPERTYPUT, &params,
                                        nullptr, &info, nullptr);
    if (FAILED(hr)) RaiseFailure(hr, &info, member);
}

Variant LateBound::Invoke(std::string_view member, WORD flags, std::initializer_list<Variant> args) const {
    const DISPID id = m_cache->Lookup(*m_object.Get(), member);
    // DISPPARAMS holds the arguments last first; the callee only reads them
    // (by-reference ones it writes through).
    std::vector<VARIANT> reversed;
    reversed.reserve(args.size());
    // Arguments (a, b) become {b, a}. These are shallow copies, valid because `args` outlives the
    // call and remains the owner.
    for (auto it = std::rbegin(args); it != std::rend(args); ++it)
        reversed.push_back(it->Raw());
    DISPPARAMS params{reversed.data(), nullptr, static_cast<UINT>(reversed.size()), 0};
    Variant result;
    EXCEPINFO info{};
    const HRESULT hr =
        m_object->Invoke(id, IID_NULL, LOCALE_USER_DEFAULT, flags, &params, &result.Raw(), &info, nullptr);
    if (FAILED(hr)) RaiseFailure(hr, &info, member);
    return result;
}

// Returns a pointer without a reference of its own: compare it while the object is held, and do
// not release it. If the query fails, the IDispatch address stands in.
IUnknown* IdentityOf(IDispatch& object) {
    IUnknown* unknown = nullptr;
    if (FAILED(object.QueryInterface(IID_IUnknown, reinterpret_cast<void**>(&unknown)))) return &object;
    unknown->Release(); // the object is held elsewhere; only its address is wanted
    return unknown;
}

} // namespace com
