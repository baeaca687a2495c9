#pragma once

#include "host_runtime/HostInterfaces.h"

#include <cstdint>

// Objects that implement interfaces of the host protocol.
namespace rt {

// A reference-counted object: the count is 0 when construction has finished, every
// interface reference handed out counts, and the last release destroys the object.
class TInterfacedObject {
public:
    TInterfacedObject() = default;
    TInterfacedObject(const TInterfacedObject&) = delete;
    TInterfacedObject& operator=(const TInterfacedObject&) = delete;
    virtual ~TInterfacedObject() = default;

    virtual int32_t AddRef() { return ++FRefCount; }
    virtual int32_t Release()
    {
        const int32_t count = --FRefCount;
        if (count == 0)
            delete this;
        return count;
    }
    int32_t RefCount() const { return FRefCount; }

protected:
    // The object's own answer for an interface it does not offer itself; none here.
    virtual void* FindInterface(const TGUID&) { return nullptr; }

private:
    int32_t FRefCount = 0;
};

// An interfaced object whose lifetime belongs to its owner: adding and releasing references
// do nothing and answer 0.
class TInterfacedObjectNoRef : public TInterfacedObject {
public:
    int32_t AddRef() override { return 0; }
    int32_t Release() override { return 0; }
};

namespace detail {
// The interface of the object for the IID when I or one of its bases is it. IUnknown is
// left to the object's first interface.
template <typename I>
void* FindInChain(I* object, const TGUID& IID)
{
    if constexpr (std::is_same_v<I, IUnknown>) {
        return nullptr;
    } else {
        if (IID == I::IID)
            return object;
        return FindInChain<typename I::Parent>(object, IID);
    }
}
} // namespace detail

// Base extended with the interfaces Is...: QueryInterface answers each of them and their
// bases, then whatever Base answers; AddRef and Release are Base's. A class that adds
// interfaces to a base that already has some derives from TImplements<ThatBase, More...>.
template <typename Base, typename... Is>
class TImplements : public Base, public Is... {
    static_assert(sizeof...(Is) > 0);
    static_assert(std::is_base_of_v<TInterfacedObject, Base>);

public:
    using Base::Base;

    int32_t QueryInterface(const TGUID& IID, void** Object) override
    {
        void* found = FindInterface(IID);
        *Object = found;
        if (!found)
            return E_NOINTERFACE;
        AddRef();
        return S_OK;
    }
    int32_t AddRef() override { return Base::AddRef(); }
    int32_t Release() override { return Base::Release(); }

protected:
    void* FindInterface(const TGUID& IID) override
    {
        void* found = nullptr;
        ((found = found ? found : detail::FindInChain<Is>(static_cast<Is*>(this), IID)), ...);
        if (found)
            return found;
        if (void* inherited = Base::FindInterface(IID))
            return inherited;
        if (IID == IUnknown::IID)
            return static_cast<IUnknown*>(static_cast<FirstInterface*>(this));
        return nullptr;
    }

private:
    template <typename First, typename...>
    struct FirstOf {
        using Type = First;
    };
    using FirstInterface = typename FirstOf<Is...>::Type;
};

} // namespace rt
