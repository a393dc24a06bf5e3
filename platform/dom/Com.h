// The few COM pieces that the DOM calls take: strings, variants, booleans,
// reference counting, and apartment set-up. BSTR is a UTF-16 value string,
// so nothing has to be freed by hand.
#pragma once

#include <utility>

#include "platform/afx/String.h"
#include "platform/winapi/Types.h"

using BSTR = CString;

using VARIANT_BOOL = SHORT;
constexpr VARIANT_BOOL VARIANT_TRUE = -1;
constexpr VARIANT_BOOL VARIANT_FALSE = 0;

using VARTYPE = USHORT;
enum VARENUM : VARTYPE {
    VT_EMPTY = 0,
    VT_NULL = 1,
    VT_I4 = 3,
    VT_BSTR = 8,
    VT_BOOL = 11,
};

// A tagged value: empty, null, a 32-bit integer, a string or a boolean.
struct VARIANT {
    VARTYPE vt = VT_EMPTY;
    LONG lVal = 0;
    VARIANT_BOOL boolVal = VARIANT_FALSE;
    BSTR bstrVal;

    VARIANT() = default;
    explicit VARIANT(CString s) : vt(VT_BSTR), bstrVal(std::move(s)) {}
    explicit VARIANT(const WCHAR* s) : vt(VT_BSTR), bstrVal(s) {}
    explicit VARIANT(LONG v) : vt(VT_I4), lVal(v) {}
    static VARIANT Null()
    {
        VARIANT v;
        v.vt = VT_NULL;
        return v;
    }
};

// Reference counting shared by every DOM interface. An object deletes
// itself when its last reference is released.
class IUnknown {
public:
    virtual ULONG AddRef() = 0;
    virtual ULONG Release() = 0;

protected:
    virtual ~IUnknown() = default;
};

// Apartments do not exist here: both calls succeed and do nothing, so a
// thread's state can never be torn down by an unbalanced pair.
HRESULT CoInitialize(void* reserved);
void CoUninitialize();

// Holds one reference to an interface for a scope (ours).
template <class T>
class CDomPtr {
public:
    CDomPtr() = default;
    // Takes over a reference that the caller already holds.
    static CDomPtr Attach(T* p)
    {
        CDomPtr r;
        r.m_p = p;
        return r;
    }
    explicit CDomPtr(T* p) : m_p(p)
    {
        if (m_p)
            m_p->AddRef();
    }
    CDomPtr(const CDomPtr& o) : CDomPtr(o.m_p) {}
    CDomPtr(CDomPtr&& o) noexcept : m_p(o.m_p) { o.m_p = nullptr; }
    CDomPtr& operator=(CDomPtr o) noexcept
    {
        std::swap(m_p, o.m_p);
        return *this;
    }
    ~CDomPtr()
    {
        if (m_p)
            m_p->Release();
    }

    T* Get() const { return m_p; }
    T* operator->() const { return m_p; }
    explicit operator bool() const { return m_p != nullptr; }
    // Releases the held reference and returns the slot for an out parameter.
    T** operator&()
    {
        *this = CDomPtr();
        return &m_p;
    }
    // Gives the reference to the caller.
    T* Detach()
    {
        T* p = m_p;
        m_p = nullptr;
        return p;
    }

private:
    T* m_p = nullptr;
};
