// One column of a list element as the element is drawn (slot 74): the
// column's name, its rectangle in element coordinates and a flag.
#pragma once

#include "platform/afx/Array.h"
#include "platform/afx/Geometry.h"
#include "platform/afx/String.h"

class CItemListViewColumnInfo {
public:
    CItemListViewColumnInfo() = default;
    CItemListViewColumnInfo(const CString& name, const CRect& rect, bool flag)
        : m_sName(name), m_rect(rect), m_bFlag(flag)
    {}
    virtual ~CItemListViewColumnInfo() = default;
    CItemListViewColumnInfo(const CItemListViewColumnInfo&) = default;
    CItemListViewColumnInfo& operator=(const CItemListViewColumnInfo&) = default;

    friend bool operator==(const CItemListViewColumnInfo& a, const CItemListViewColumnInfo& b)
    {
        return a.m_sName == b.m_sName && a.m_rect == b.m_rect && a.m_bFlag == b.m_bFlag;
    }

    CString m_sName;
    CRect m_rect;
    bool m_bFlag = false;
};

class CItemListViewColumnInfoArray : public CArray<CItemListViewColumnInfo, const CItemListViewColumnInfo&> {
public:
    using CArray::CArray;
};
