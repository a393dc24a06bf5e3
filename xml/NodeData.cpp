#include "xml/NodeData.h"

#include "platform/winapi/Scan.h"

CNodeData::CNodeData(CXMLNodeDataMaster* master) : m_pMaster(master) {}

CNodeData::~CNodeData()
{
    Destroy();
    ReleaseDOMNode();
}

void CNodeData::Destroy()
{
    m_strName.Empty();
    m_mapAttribute.RemoveAll();
    m_strText.Empty();
    while (!m_aryChild.empty()) {
        CNodeData* child = m_aryChild.back();
        m_aryChild.pop_back();
        delete child;
    }
}

void CNodeData::SetDOMNode(IXMLDOMNode* node)
{
    if (node)
        node->AddRef();
    if (m_pDOMNode)
        m_pDOMNode->Release();
    m_pDOMNode = node;
}

bool CNodeData::GetNumber(int& v1) const
{
    return ScanFormat(m_strText, u"%d", &v1) == 1;
}

bool CNodeData::GetNumber(int& v1, int& v2) const
{
    return ScanFormat(m_strText, u"%d,%d", &v1, &v2) == 2;
}

bool CNodeData::GetNumber(int& v1, int& v2, int& v3) const
{
    return ScanFormat(m_strText, u"%d,%d,%d", &v1, &v2, &v3) == 3;
}

bool CNodeData::GetNumber(int& v1, int& v2, int& v3, int& v4) const
{
    return ScanFormat(m_strText, u"%d,%d,%d,%d", &v1, &v2, &v3, &v4) == 4;
}

bool CNodeData::GetAttributeString(const CString& name, CString& value) const
{
    return m_mapAttribute.Lookup(name, value) != FALSE;
}

bool CNodeData::GetAttributeNumber(const CString& name, int& v1) const
{
    const CString* value = m_mapAttribute.PLookupValue(name);
    return value && ScanFormat(*value, u"%d", &v1) == 1;
}

bool CNodeData::GetAttributeNumber(const CString& name, int& v1, int& v2) const
{
    const CString* value = m_mapAttribute.PLookupValue(name);
    return value && ScanFormat(*value, u"%d,%d", &v1, &v2) == 2;
}

bool CNodeData::GetAttributeNumber(const CString& name, int& v1, int& v2, int& v3) const
{
    const CString* value = m_mapAttribute.PLookupValue(name);
    return value && ScanFormat(*value, u"%d,%d,%d", &v1, &v2, &v3) == 3;
}

bool CNodeData::GetAttributeNumber(const CString& name, int& v1, int& v2, int& v3, int& v4) const
{
    const CString* value = m_mapAttribute.PLookupValue(name);
    return value && ScanFormat(*value, u"%d,%d,%d,%d", &v1, &v2, &v3, &v4) == 4;
}

bool CNodeData::GetAttributeFloat(const CString& name, float& v) const
{
    const CString* value = m_mapAttribute.PLookupValue(name);
    return value && ScanFormat(*value, u"%f", &v) == 1;
}

bool CNodeData::GetAttributeDouble(const CString& name, double& v) const
{
    const CString* value = m_mapAttribute.PLookupValue(name);
    return value && ScanFormat(*value, u"%lf", &v) == 1;
}

bool CNodeData::IsAttributeStringOf(const CString& name, const CString& value) const
{
    const CString* actual = m_mapAttribute.PLookupValue(name);
    return actual && actual->CollateNoCase(value) == 0;
}
