// CZuHookCommandSender: the hook module that turns an item's events into
// commands. Its table holds, for each item mode and each event name
// (ZuEventString), a list of commands; when the item raises the event, the
// list of the item's current mode is sent, command by command, to the
// item's observers: the item itself when it is a command observer, then
// its observing ancestors from the nearest outwards, and last the item's
// stage. A mode without an event map falls back to the default mode's.
//
//   CZuCommandArray click;
//   click.Add(CZuCommand(u"Panel", u"Open"));
//   CZuHookCommandSender::CreateModule(item)->SetCommand(u"", ZuEventString::g_cEventClick, click);
//
// Before a command is sent, each of its string parameters that is exactly
// one of the reserved words is replaced: "%pItem%" (the item's address as
// "%p" prints it), "%ItemName%", and for events with a context
// "%bUserOperation%" (0 or 1) and "%Point%" ("x,y").
#pragma once

#include <memory>
#include <unordered_map>
#include <vector>

#include "command/ZuCommand.h"
#include "command/ZuCommandObservable.h"
#include "platform/afx/Map.h"
#include "platform/wigo/ItemModule.h"

class CZuHookCommandSender : public CModuleStatics<CZuHookCommandSender, CItemHookModule>, public CZuCommandObservable {
public:
    // Event name to a list of the pool (not owned), names matched exactly.
    class CMapEventToAryCommand : public CTypedPtrMap<CMapStringToPtr, CString, CZuCommandArray*> {
    public:
        using CTypedPtrMap::CTypedPtrMap;
    };

    // What an event tells about itself: whether the user caused it, and
    // where (the item's coordinates).
    class CChangeTable {
    public:
        CChangeTable() = default;
        CChangeTable(bool userOperation, CPoint point) : m_bUserOperation(userOperation), m_point(point) {}
        virtual ~CChangeTable() = default;
        CChangeTable(const CChangeTable&) = default;
        CChangeTable& operator=(const CChangeTable&) = default;

        bool m_bUserOperation = false;
        CPoint m_point;
    };

    // Joins the item's observers (see AddObservers).
    explicit CZuHookCommandSender(CItem* item);
    ~CZuHookCommandSender() override;

    // The list for (mode, event), replacing what the pair had. Equal lists
    // are stored once and shared by every pair that holds them. A list for
    // "Periodic" or "LButtonPeriodicBegin" also switches the left button's
    // periodic events on (the item's CIIButton, made when absent).
    void SetCommand(const CString& mode, const CString& event, const CZuCommandArray& commands);
    // Appends to the list of (mode, event) in place, so every pair that
    // shares it sees the new commands; a pair without a list is set.
    void AppendCommand(const CString& mode, const CString& event, const CZuCommandArray& commands);
    // A copy of the list of (mode, event); false when the pair has none.
    bool GetCommand(const CString& mode, const CString& event, CZuCommandArray& out) const;

    // Sends the commands of the event for the item's current mode. Stops
    // when a reaction to a command ended the item (or its items window).
    void SendCommandCommon(const CString& event, const CChangeTable* context);

    // Replaces the reserved words in the command's string parameters;
    // without a context "%bUserOperation%" and "%Point%" stay.
    static void ConvertResevedWords(CZuCommand& command, const CItem* item, const CChangeTable* context);
    // Sends a copy of the command, with its reserved words replaced, to
    // the observers of the item, as if the item's hook had sent it.
    static void SendCommandOwn(CItem* item, const CZuCommand& command, const CChangeTable* context);
    // Adds to the observable, in delivery order reversed, the item's stage,
    // its observing ancestors from the outermost and the item itself; what
    // the observable holds already stays where it is, and what is new is
    // placed so that the item still comes first, the stage last.
    static void AddObservers(CItem* item, CZuCommandObservable& observable);

    // The pointer as "%p" prints it (16 upper-case hex digits), and back;
    // String2Ptr gives null for a text that does not read as a pointer.
    static CString Ptr2String(const void* pointer);
    static void* String2Ptr(const CString& text);
    // The item of that text, only while some items window holds it.
    static CItem* String2ItemPtr(const CString& text);

    // ---- The events that send commands ----
    void OnCreateEnd() override;
    void OnLButtonDown(UINT flags, CPoint point) override;
    void OnLButtonUp(UINT flags, CPoint point) override;
    void OnLButtonDblClk(UINT flags, CPoint point) override;
    void OnRButtonDown(UINT flags, CPoint point) override;
    void OnRButtonUp(UINT flags, CPoint point) override;
    void OnClick(UINT flags, CPoint point) override;
    void OnLButtonPeriodic() override;
    void OnLButtonPeriodicBegin() override;
    void OnSliderPositionChanged(bool user) override;
    void OnSliderUserOperationEnd() override;
    void OnContextMenu(CPoint point) override;
    void OnGroupManagerSelectChanged(CUIntArray& changed, bool user) override;
    void OnListBoxSelectChanged(bool user) override;
    void OnComboBoxSelectChanged(bool user) override;
    void OnMouseIn(CPoint point, CItem* from) override;
    void OnMouseOut(CItem* to) override;
    void OnCheckBoxClick() override;
    void OnChangeCheck() override;
    void OnTextBoxChangeText() override;
    void OnDrawableChanged() override;
    void OnCaptureChanged() override;

private:
    // The mode's event map, or null.
    const CMapEventToAryCommand* GetMapEventToAryCommand(const CString& mode) const;
    // The list of (mode, event), or null.
    CZuCommandArray* FindCommand(const CString& mode, const CString& event) const;
    // An event with a context: a point and no user flag, or a user flag and
    // the point 0, 0.
    void SendCommandAt(const WCHAR* event, CPoint point);
    void SendCommandByUser(const WCHAR* event, bool user);

    // Every list the table refers to; lists no pair refers to any more stay
    // until the hook goes.
    std::vector<std::unique_ptr<CZuCommandArray>> m_pool;
    // Mode name (matched exactly) to its event map.
    std::unordered_map<CString, std::unique_ptr<CMapEventToAryCommand>> m_table;
};
