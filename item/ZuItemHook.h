// CZuItemHook: the XML half of the effect hooks that the "ItemHook"
// element makes: a loader with the hook module it configures and three
// free parameters, whose meaning is the concrete hook's. A concrete effect
// hook derives from CZuItemHook first and from CItemHookModule second, and
// passes itself as the hook.
#pragma once

#include "xml/XMLLoad.h"

class CItemHookModule;

class CZuItemHook : public CXMLLoad {
public:
    explicit CZuItemHook(CItemHookModule* hook) : m_hook(hook) {}
    CZuItemHook(const CZuItemHook&) = default;
    CZuItemHook& operator=(const CZuItemHook&) = default;
    ~CZuItemHook() override = default;

    void SetHookParam1(const CString& param) { m_param1 = param; }
    void SetHookParam2(const CString& param) { m_param2 = param; }
    void SetHookParam3(const CString& param) { m_param3 = param; }
    CString GetHookParam1() const { return m_param1; }
    CString GetHookParam2() const { return m_param2; }
    CString GetHookParam3() const { return m_param3; }
    // Not owned.
    CItemHookModule* GetItemHookModule() const { return m_hook; }

private:
    CItemHookModule* m_hook;
    CString m_param1;
    CString m_param2;
    CString m_param3;
};
