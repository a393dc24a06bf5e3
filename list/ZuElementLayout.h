// ZuEx::CZuElementLayout: for each named mode of an element, an ordered list
// of layout entries (a name, a visible flag and a rearrange rule); one mode
// is current. ZuEx::CZuElementFunction applies a mode of a layout to an
// element draw, pairing entries with draw infos by position or by name.
//
// Modes: any text, ordered case-sensitively; the empty name is an ordinary
// mode (the tree view's fallback). Entry names need not be unique; look-ups
// by name take the first.
//
// Indexes: the entry operations work on the current list and ignore an
// index out of range; without a current list every index is out of range.
//
// Life: the layout owns its lists and entries; nothing removes one. No
// member-wise copies (two owners of the same lists): Copy and Clone.
//
// Threads: the stage's thread only.
#pragma once

#include <map>
#include <memory>
#include <vector>

#include "platform/afx/String.h"
#include "platform/fundo/KRearrangeRect.h"

namespace ZuEx {

class CZuElementDraw;

class CZuElementLayout {
public:
    class CInfo {
    public:
        CInfo() = default;
        virtual ~CInfo() = default;
        CInfo(const CInfo&) = delete;
        CInfo& operator=(const CInfo&) = delete;

        bool IsVisible() const { return m_visible; }
        void SetVisible(bool visible) { m_visible = visible; }
        CKRearrangeRect& GetRearrangeRect() { return m_rule; }
        const CKRearrangeRect& GetRearrangeRect() const { return m_rule; }
        void SetRearrangeRect(const CKRearrangeRect& rule) { m_rule = rule; }
        const CString& GetName() const { return m_name; }
        void SetName(const CString& name) { m_name = name; }

    private:
        bool m_visible = true;
        CKRearrangeRect m_rule;
        CString m_name;
    };

    // An ordered list of owned entries.
    class CInfoArray {
    public:
        CInfoArray() = default;
        virtual ~CInfoArray() = default;
        CInfoArray(const CInfoArray&) = delete;
        CInfoArray& operator=(const CInfoArray&) = delete;

        int GetCount() const { return static_cast<int>(m_infos.size()); }
        // Null out of range.
        CInfo* GetAt(int index) const;
        CInfo* Add(std::unique_ptr<CInfo> info);

    private:
        std::vector<std::unique_ptr<CInfo>> m_infos;
    };

    // Mode name -> owned list, ordered case-sensitively.
    class CArrayInfoMap {
    public:
        CArrayInfoMap() = default;
        virtual ~CArrayInfoMap() = default;
        CArrayInfoMap(const CArrayInfoMap&) = delete;
        CArrayInfoMap& operator=(const CArrayInfoMap&) = delete;

        CInfoArray* Lookup(const CString& mode) const;
        // The existing list or a new empty one.
        CInfoArray* Add(const CString& mode);
        const std::map<CString, std::unique_ptr<CInfoArray>>& GetMap() const { return m_lists; }

    private:
        std::map<CString, std::unique_ptr<CInfoArray>> m_lists;
    };

    CZuElementLayout() = default;
    virtual ~CZuElementLayout() = default;
    // A new layout with Copy applied.
    virtual CZuElementLayout* Clone() const;
    CZuElementLayout(const CZuElementLayout&) = delete;
    CZuElementLayout& operator=(const CZuElementLayout&) = delete;

    // The mode's list becomes current and the name is stored; for a mode
    // without a list there is no current list, the name stays and the
    // result is false.
    bool SetMode(const CString& mode);
    const CString& GetMode() const { return m_mode; }
    CInfoArray* GetCurrentInfoArray() const { return m_current; }

    // ---- On the current list ----
    int GetCount() const;
    CString GetName(int index) const;
    // The first entry of that name (case-sensitive); -1 when none.
    int GetIndexByName(const CString& name) const;
    void SetVisible(int index, bool visible);
    bool IsVisible(int index) const;
    // Null out of range.
    CKRearrangeRect* GetRearangeRect(int index) const;

    CInfoArray* GetInfoArray(const CString& mode) const { return m_modes.Lookup(mode); }
    CInfoArray* AddInfoArray(const CString& mode) { return m_modes.Add(mode); }
    // A new entry appended to the mode's list with a copy of the rule (the
    // default rule for null) and an empty name; null when the mode has no
    // list.
    CInfo* AddInfo(const CString& mode, bool visible, const CKRearrangeRect* rule);

    // Every mode's entries appended to the target's lists of those modes.
    void CopyMap(CZuElementLayout* target) const;
    // The mode name, CopyMap, and the target's current list that mode's.
    void Copy(CZuElementLayout* target) const;

protected:
    // A new entry; subclasses may make their own class.
    virtual std::unique_ptr<CInfo> NewInfo();

private:
    CInfo* CurrentAt(int index) const;

    CInfoArray* m_current = nullptr;
    CString m_mode;
    CArrayInfoMap m_modes;
};

// Applies a mode of a layout to an element draw.
class CZuElementFunction {
public:
    // Selects the mode (as SetMode); without a list: false and the draw is
    // untouched. Entry i sets the visibility and the rule of info i, which
    // is rearranged at once; entries without an info are ignored.
    static bool SetElementLayout(CZuElementDraw& draw, CZuElementLayout& layout, const CString& mode);
    // As SetElementLayout, but each entry goes to the first info of its
    // name; infos no entry names keep their state, and of two entries of
    // one name the later wins.
    static bool SetElementLayoutByName(CZuElementDraw& draw, CZuElementLayout& layout, const CString& mode);
};

}  // namespace ZuEx
