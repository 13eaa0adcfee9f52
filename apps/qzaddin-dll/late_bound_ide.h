#pragma once
// The IDE object model over the real IDE's objects: every vbide call becomes
// a late-bound call of the documented member on the IDE's IDispatch object,
// and every failure the IDE reports becomes the add-in's error.
//
// The IDE's objects reach the add-in as references it does not own; their
// wrappers live in the connection's ObjectTable, one per IDE object (two
// references to one object give one wrapper), until the operation that asked
// for them ends.
#include "com_api.h"

#include <map>
#include <memory>
#include <utility>

#include "com_ptr.h"
#include "errors/vb_error.h"
#include "late_bound.h"
#include "vbide/vbide.h"

namespace latebound {

class RootVBE;

// Base of every wrapper: the IDE object it stands for.
class Object {
public:
    Object(com::Ref<IDispatch> object, RootVBE& root) : m_root(&root), m_object(std::move(object)) {}
    virtual ~Object() = default;
    IDispatch* Dispatch() const { return m_object.Get(); }

protected:
    com::LateBound On(com::DispidCache& cache) const { return com::LateBound(m_object, cache); }
    RootVBE& Root() const { return *m_root; }

private:
    RootVBE* m_root;
    com::Ref<IDispatch> m_object;
};

class ObjectTable {
public:
    explicit ObjectTable(RootVBE& root) : m_root(root) {}
    // The wrapper of `object`; error 91 for Nothing.
    template <class T> T& Wrap(const com::Ref<IDispatch>& object) {
        T* wrapper = WrapOrNothing<T>(object);
        if (!wrapper) vb::Raise(vb::errnum::ObjectNotSet);
        return *wrapper;
    }
    template <class T> T* WrapOrNothing(const com::Ref<IDispatch>& object) {
        if (!object) return nullptr;
        const Key key{com::IdentityOf(*object.Get()), KindTag<T>()};
        auto& slot = m_objects[key];
        if (!slot) slot = std::make_unique<T>(object, m_root);
        return static_cast<T*>(slot.get());
    }
    // The end of an operation: the wrappers (and the IDE objects they hold) go.
    void Forget() { m_objects.clear(); }
    size_t Size() const { return m_objects.size(); }

private:
    // One address per wrapper kind: cheaper to compare than a type's name, which is
    // what type_index compares across modules.
    template <class T> static const void* KindTag() {
        static const char tag = 0;
        return &tag;
    }
    using Key = std::pair<IUnknown*, const void*>;
    RootVBE& m_root;
    std::map<Key, std::unique_ptr<Object>> m_objects;
};

// The IDE's root object, held by the connection for its whole life.
class RootVBE final : public vbide::VBE {
public:
    explicit RootVBE(com::Ref<IDispatch> vbe) : m_vbe(std::move(vbe)), m_table(*this) {}

    vbide::VBProjects& VBProjects() override;
    vbide::VBProject* ActiveVBProject() override;
    vbide::VBComponent* SelectedVBComponent() override;
    vbide::CodePane* ActiveCodePane() override;
    vbide::Windows& Windows() override;
    vbide::CommandBars& CommandBars() override;
    vbide::Events& Events() override;

    // VBE.MainWindow.HWnd: the owner of the add-in's boxes and windows (null when the IDE has none).
    HWND MainWindowHandle();

    ObjectTable& Table() { return m_table; }
    IDispatch* Dispatch() const { return m_vbe.Get(); }

    // Marks an operation (a call from the IDE); the outermost one's end forgets the wrappers.
    class Operation {
    public:
        explicit Operation(RootVBE& root) : m_root(root) { ++m_root.m_depth; }
        ~Operation() {
            if (--m_root.m_depth == 0) m_root.m_table.Forget();
        }
        Operation(const Operation&) = delete;
        Operation& operator=(const Operation&) = delete;

    private:
        RootVBE& m_root;
    };

private:
    com::LateBound On() const;
    com::Ref<IDispatch> m_vbe;
    ObjectTable m_table;
    int m_depth = 0;
};

} // namespace latebound
