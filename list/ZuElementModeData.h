// ZuEx::ModeData and ZuEx::ModeDataManager: the per-mode content of an
// element's draw infos (which text or picture file an info shows, and with
// which font, text colour, DrawText format and anti-alias quality), kept as
// one record per (draw info name, mode) and applied to an element draw.
//
// Names and modes are ordered case-sensitively; the empty mode is ordinary.
// A record's value is a named one when it has named values and a selected
// name, else its plain value when it has one, else none.
//
// Life: the manager owns its records; its draw and layout are not owned.
// No member-wise copies of a manager (two owners of the same records): Copy.
// A record copies whole.
//
// Threads: the stage's thread only.
#pragma once

#include <map>
#include <memory>

#include "platform/afx/String.h"
#include "platform/wigo/ItemsFontInfo.h"

namespace ZuEx {

class CZuElementDraw;
class CZuElementLayout;

struct ModeData {
    bool bHasValue = false;
    bool bHasNamedValues = false;
    CString strValue;
    // The draw info the record was loaded for; kept, not used.
    CString strInfoName;
    std::map<CString, CString> mapNamedValues;
    CString strSelectedName;
    bool bHasFont = false;
    CItemsFontInfo font;
};

class ModeDataManager {
public:
    using CModeMap = std::map<CString, std::unique_ptr<ModeData>>;

    ModeDataManager() = default;
    ModeDataManager(CZuElementDraw* draw, CZuElementLayout* layout) : m_draw(draw), m_layout(layout) {}
    virtual ~ModeDataManager() = default;
    ModeDataManager(const ModeDataManager&) = delete;
    ModeDataManager& operator=(const ModeDataManager&) = delete;

    // The font a new record starts with; every field 0 here.
    virtual CItemsFontInfo GetDefaultFontInfo(const CString& mode);

    // The existing record or a new one under both names.
    ModeData* AddModeData(const CString& info, const CString& mode);
    ModeData* GetModeData(const CString& info, const CString& mode) const;
    CModeMap* GetModeDataMap(const CString& info) const;
    void ClearModeData();

    // With a mode: the record (made when missing) gets the value, under
    // `name` when it is not empty. The empty mode gives every existing
    // record of the info the plain value and makes none.
    void SetModeDataValue(const CString& info, const CString& mode, const CString& value, const CString& name);
    // With a mode: the record's selected name; the empty mode: every
    // existing record's.
    void SetModeDataValueMode(const CString& info, const CString& mode, const CString& selectedName);

    // Applies the mode's records to the draw's infos of their names: the
    // value, then the record's font as the info's overrides, or no
    // overrides for a record without font. Infos without a record are left.
    void SetModeData(CZuElementDraw* draw, const CString& mode);
    // The manager's layout applied by name to its draw.
    bool SetLayoutMode(const CString& mode);
    // The data path and a copy of every record into the target.
    void Copy(ModeDataManager* target) const;

    CZuElementDraw* GetElementDraw() const { return m_draw; }
    void SetElementDraw(CZuElementDraw* draw) { m_draw = draw; }
    CZuElementLayout* GetElementLayout() const { return m_layout; }
    void SetElementLayout(CZuElementLayout* layout) { m_layout = layout; }
    // Put before the values that the element loaders read with prefixing.
    const CString& GetDefaultDataPath() const { return m_dataPath; }
    void SetDefaultDataPath(const CString& path) { m_dataPath = path; }

private:
    std::map<CString, std::unique_ptr<CModeMap>> m_records;
    CZuElementDraw* m_draw = nullptr;
    CZuElementLayout* m_layout = nullptr;
    CString m_dataPath;
};

}  // namespace ZuEx
