// Item messages: what CItem::PostMessageW carries to OnNotifyMessage, and
// the queued form the items window keeps until it is delivered.
#pragma once

#include "platform/afx/Array.h"
#include "platform/afx/String.h"

class CItemsMsg {
public:
    CItemsMsg() = default;
    explicit CItemsMsg(int msgId) : m_nMsgID(msgId) {}
    virtual ~CItemsMsg() = default;
    CItemsMsg(const CItemsMsg&) = default;
    CItemsMsg& operator=(const CItemsMsg&) = default;

    // Receivers compare the id with the ids they know; the other fields
    // are the sender's to fill.
    int m_nMsgID = 0;
    int m_nParam1 = 0;
    int m_nParam2 = 0;
    CString m_sParam1;
    CString m_sParam2;
    void* m_pParam = nullptr;
    int m_nParam3 = 0;

    friend bool operator==(const CItemsMsg& a, const CItemsMsg& b)
    {
        return a.m_nMsgID == b.m_nMsgID && a.m_nParam1 == b.m_nParam1 && a.m_nParam2 == b.m_nParam2 &&
               a.m_sParam1 == b.m_sParam1 && a.m_sParam2 == b.m_sParam2 && a.m_pParam == b.m_pParam &&
               a.m_nParam3 == b.m_nParam3;
    }
};

// One pending message: the queue id the items window gave it and a copy
// of the message.
class CItemsMsgQue {
public:
    CItemsMsgQue() = default;
    CItemsMsgQue(int queId, const CItemsMsg& msg) : m_nQueID(queId), m_msg(msg) {}
    virtual ~CItemsMsgQue() = default;
    CItemsMsgQue(const CItemsMsgQue&) = default;
    CItemsMsgQue& operator=(const CItemsMsgQue&) = default;

    int GetQueID() const { return m_nQueID; }
    const CItemsMsg& GetMessageW() const { return m_msg; }

private:
    int m_nQueID = 0;
    CItemsMsg m_msg;
};

class CItemsMsgQueArray : public CArray<CItemsMsgQue, const CItemsMsgQue&> {
public:
    using CArray::CArray;
};
