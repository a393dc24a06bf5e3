// The changer base: records by mode and state, the fall-back of the
// lookup, what mode and state changes apply, and the replaceable lookup.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "hook/ZuHookChangerBase.h"
#include "item/ZuAttachModeManager.h"
#include "platform/winapi/Clock.h"
#include "platform/winapi/MessageLoop.h"
#include "platform/wigo/ItemsWnd.h"
#include "tests/hook/ChangerScene.h"

namespace {

using Log = std::vector<std::string>;

// A record that names itself and counts its deletions.
class CNamed : public CZuHookChangerBase::CInfoBase {
public:
    CNamed() = default;
    explicit CNamed(std::string n) : name(std::move(n)) {}
    CNamed(const CNamed&) = default;
    CNamed& operator=(const CNamed&) = default;
    // Temporaries and copies count as well, such as the one Set() builds, so a test zeroes the
    // counter right before the deletion it measures.
    ~CNamed() override { ++s_deleted; }
    std::string name;
    static int s_deleted;
};
int CNamed::s_deleted = 0;

// A changer whose records are names; applying one logs "tag:name".
// `stateUpdates` stands for IsStateChangedUpdate.
template <bool stateUpdates>
class CNameChanger : public CModuleStatics<CNameChanger<stateUpdates>, CZuHookChangerBase> {
public:
    explicit CNameChanger(CItem* item) : CModuleStatics<CNameChanger<stateUpdates>, CZuHookChangerBase>(item) {}
    void Set(const CString& mode, const CString& state, const std::string& name)
    {
        // The base class depends on the template parameter, so without "this->" the name would not
        // be looked up there.
        this->SetRecord(mode, state, CNamed(name));
    }
    // The name of the record the lookup finds, or "-".
    std::string Find(const CString& mode, const CString& state) const
    {
        // GetInfoSafe goes through the replaceable lookup with its fall-backs, unlike GetInfo,
        // which takes the exact key. The cast holds because Set() and NewInfo() both supply CNamed
        // records.
        const auto* record = static_cast<const CNamed*>(this->GetInfoSafe(mode, state));
        return record ? record->name : "-";
    }
    // Applying a record logs nothing while this is null. Two changers may share one log, where the
    // tag tells their lines apart.
    Log* log = nullptr;
    std::string tag = stateUpdates ? "state" : "mode";

protected:
    // Gives the base an empty record of the derived type when it has to make one itself, which
    // keeps the casts to CNamed valid.
    std::unique_ptr<CZuHookChangerBase::CInfoBase> NewInfo() const override { return std::make_unique<CNamed>(); }
    void OnUpdateRequest(const CZuHookChangerBase::CInfoBase* info) override
    {
        if (log)
            log->push_back(tag + ":" + static_cast<const CNamed*>(info)->name);
    }
    bool IsStateChangedUpdate() const override { return stateUpdates; }
};
using CModeChanger = CNameChanger<false>;
using CStateChanger = CNameChanger<true>;

// base (0,0,200,100) > item (10,10,60,40), on the manual clock.
struct ChangerBase : zutest::ChangerScene {
    // The log is attached to the changer after creation, and the item starts in the default mode
    // and the Normal state, which is what makes a record for those keys apply at once.
    void SetUp() override
    {
        item.SetRect(10, 10, 60, 40);
        item.Create(&base);
        changer = CModeChanger::CreateModule(&item);
        changer->log = &log;
    }
    void SetMode(const CString& mode) { SetModeOf(item, mode); }
    // Declared before the item, so it is destroyed after it: the changer on the item holds a
    // pointer to this log.
    Log log;
    CItem item;
    CModeChanger* changer = nullptr;
};

TEST_F(ChangerBase, TheLookupFallsBackToTheModeThenTheDefaultModeThenBothDefaults)
{
    // Records are named by their keys; "" is the default mode, "Normal"
    // the default state.
    struct Case {
        std::vector<std::pair<const char16_t*, const char16_t*>> records;
        const char16_t* mode;
        const char16_t* state;
        const char* expected;
    };
    // A lookup tries (mode, state), (mode, Normal), ("", state) and ("", Normal) in that order.
    // For Other/Pushed in the fifth case the first three miss and the last one finds "/Normal".
    const Case cases[] = {
        {{{u"Sel", u"Hot"}, {u"Sel", u"Normal"}, {u"", u"Hot"}, {u"", u"Normal"}}, u"Sel", u"Hot", "Sel/Hot"},
        {{{u"Sel", u"Normal"}, {u"", u"Hot"}, {u"", u"Normal"}}, u"Sel", u"Hot", "Sel/Normal"},
        // (mode, default state) comes before (default mode, state).
        {{{u"Sel", u"Normal"}, {u"", u"MouseOut"}}, u"Sel", u"MouseOut", "Sel/Normal"},
        {{{u"Sel", u"Normal"}, {u"", u"Hot"}, {u"", u"Normal"}}, u"Other", u"Hot", "/Hot"},
        {{{u"Sel", u"Normal"}, {u"", u"Hot"}, {u"", u"Normal"}}, u"Other", u"Pushed", "/Normal"},
        // A default-only record serves every mode and state.
        {{{u"", u"Normal"}}, u"Sel", u"Hot", "/Normal"},
        {{{u"", u"Normal"}}, u"", u"Disabled", "/Normal"},
        // No fall-back reaches a record of another mode or state.
        {{{u"Sel", u"Hot"}}, u"Other", u"Hot", "-"},
        {{{u"Sel", u"Hot"}}, u"Sel", u"Normal", "-"},
        {{}, u"", u"Normal", "-"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(CString(c.mode).ToUtf8() + "/" + CString(c.state).ToUtf8());
        // Records of the case before would otherwise answer lookups that should fall further back
        // or fail.
        changer->DeleteInfoAll();
        // A record's name is its mode, a slash and its state, so the one with both defaults is
        // called "/Normal". The name found tells which step of the fall-back hit.
        for (const auto& [mode, state] : c.records)
            changer->Set(mode, state, CString(mode).ToUtf8() + "/" + CString(state).ToUtf8());
        EXPECT_EQ(changer->Find(c.mode, c.state), c.expected);
    }
}

TEST_F(ChangerBase, AModeChangeAppliesTheModesRecordAndAModeWithoutOneLeavesTheItem)
{
    changer->Set(u"A", u"Normal", "A");
    EXPECT_TRUE(log.empty()) << "a record of another mode is stored without applying";
    ASSERT_NE(changer->GetInfo(u"A", u"Normal"), nullptr);

    SetMode(u"A");
    EXPECT_EQ(log, (Log{"mode:A"}));

    // The lookup for B misses at every step, so nothing is applied and the effect of A is left
    // standing; there is no undoing of the record that no longer matches.
    SetMode(u"B");
    EXPECT_EQ(log, (Log{"mode:A"})) << "no record for B and no default record";

    // The item is still in mode B. Storing a default record changes what the lookup finds for B,
    // which is why this setter applies although its key names another mode.
    changer->Set(u"", u"Normal", "default");
    EXPECT_EQ(log, (Log{"mode:A", "mode:default"})) << "the default record is B's effective record now";
    // A has its own record again, and C, which has none, falls back to the default one: one log
    // line for each change.
    SetMode(u"A");
    SetMode(u"C");
    EXPECT_EQ(log, (Log{"mode:A", "mode:default", "mode:A", "mode:default"}));
}

TEST_F(ChangerBase, ASetterForTheEffectiveRecordAppliesAtOnce)
{
    changer->Set(u"", u"Normal", "first");
    // The same key again replaces the record, so the count below is 2, for Normal and Hot, after
    // three calls.
    changer->Set(u"", u"Normal", "second");
    changer->Set(u"", u"Hot", "hot");  // not the item's state
    EXPECT_EQ(log, (Log{"mode:first", "mode:second"}));
    EXPECT_EQ(changer->GetInfoCount(), 2);
}

TEST_F(ChangerBase, AStateChangeAppliesOnlyWhereTheChangerAsksForIt)
{
    // The two instantiations are different module types, so the item carries both changers side by
    // side and both see the same state changes.
    CStateChanger* states = CStateChanger::CreateModule(&item);
    states->log = &log;
    for (const char16_t* state : {u"Normal", u"Disabled"}) {
        changer->Set(u"", state, CString(state).ToUtf8());
        states->Set(u"", state, CString(state).ToUtf8());
    }
    // Storing the Normal records applied them at once; those lines are dropped so that only the
    // state changes below are checked.
    log.clear();

    // Both changers hold a record for Disabled and for Normal, yet only the one whose
    // IsStateChangedUpdate returns true applies them.
    item.SetEnable(false);
    EXPECT_EQ(item.GetItemStateText(), u"Disabled");
    item.SetEnable(true);
    EXPECT_EQ(log, (Log{"state:Disabled", "state:Normal"}));
}

TEST_F(ChangerBase, KeysWithTheSeparatorCollideAndShareOneRecord)
{
    // Mode and state are joined with a slash into one key: "x/y" with "z" and "x" with "y/z" both
    // give "x/y/z". Neither part may contain a slash if two pairs are to stay apart.
    changer->Set(u"x/y", u"z", "first");
    CZuHookChangerBase::CInfoBase* shared = changer->GetInfo(u"x/y", u"z");
    ASSERT_NE(shared, nullptr);
    EXPECT_EQ(changer->GetInfo(u"x", u"y/z"), shared);
    EXPECT_EQ(changer->CreateInfo(u"x", u"y/z"), shared);
    // Writing through the second pair therefore overwrites what the first pair reads, and the
    // count stays at 1.
    changer->Set(u"x", u"y/z", "second");
    EXPECT_EQ(changer->Find(u"x/y", u"z"), "second");
    EXPECT_EQ(changer->GetInfoCount(), 1);
}

TEST_F(ChangerBase, TheChangerOwnsItsRecords)
{
    changer->Set(u"A", u"Normal", "a");
    changer->Set(u"B", u"Normal", "b");
    // Zeroed after the setters, whose temporaries have already been counted.
    CNamed::s_deleted = 0;
    changer->DeleteInfoAll();
    EXPECT_EQ(CNamed::s_deleted, 2);
    EXPECT_EQ(changer->GetInfoCount(), 0) << "the map is emptied too";
    EXPECT_EQ(changer->GetInfo(u"A", u"Normal"), nullptr);

    changer->Set(u"A", u"Normal", "again");
    CNamed::s_deleted = 0;
    // Deleting the module takes its one record with it. The fixture's pointer is dead from here on
    // and must not be used.
    item.DeleteHookModule(changer);
    EXPECT_EQ(CNamed::s_deleted, 1);
}

// Tries the mode followed by "Focused" first, then the lookup it replaced.
CZuHookChangerBase::LookupSafeFunction g_previous = nullptr;
int g_calls = 0;
bool FocusedFirst(CItem* item, const CZuHookChangerBase::CMapInfo& map, const CString& mode, const CString& state,
                  CZuHookChangerBase::CInfoBase*& out)
{
    ++g_calls;
    // On a miss the previous lookup is called through the saved pointer. Asking the changer base
    // for the current lookup instead would return this very function and recurse without end.
    return map.Lookup(mode + u"Focused", state, out) || g_previous(item, map, mode, state, out);
}

TEST_F(ChangerBase, AReplacedLookupIsUsedAndNullRestoresTheDefault)
{
    // The test starts from the default lookup and gives back the one it
    // found (a key-focus hook made earlier in the process installs its own).
    struct CRestore {
        // Read when the object is constructed, before the test installs anything, so the
        // destructor gives back the state the test found.
        CZuHookChangerBase::LookupSafeFunction found = CZuHookChangerBase::GetLookupSafeForMapInfo();
        ~CRestore() { CZuHookChangerBase::SetLookupSafeForMapInfo(found); }
    } restoreEvenOnFailure;
    // Null selects the built-in lookup, which is what the getter then returns; it does not return
    // null.
    CZuHookChangerBase::SetLookupSafeForMapInfo(nullptr);
    EXPECT_EQ(CZuHookChangerBase::GetLookupSafeForMapInfo(), &CZuHookChangerBase::LookupSafeForMapInfoDefault);
    changer->Set(u"", u"Normal", "default");
    changer->Set(u"Focused", u"Normal", "focused");

    // Must be saved before the replacement is installed; afterwards the getter would return
    // FocusedFirst, which would then call itself.
    g_previous = CZuHookChangerBase::GetLookupSafeForMapInfo();
    g_calls = 0;
    CZuHookChangerBase::SetLookupSafeForMapInfo(&FocusedFirst);
    EXPECT_EQ(CZuHookChangerBase::GetLookupSafeForMapInfo(), &FocusedFirst);
    // The empty mode becomes "Focused" and hits the second record. For "Other" the key
    // "OtherFocused" misses, and the earlier lookup falls back to the default record.
    EXPECT_EQ(changer->Find(u"", u"Normal"), "focused");
    EXPECT_EQ(changer->Find(u"Other", u"Normal"), "default") << "the replacement falls back to the previous lookup";
    log.clear();
    changer->Update();
    EXPECT_EQ(log, (Log{"mode:focused"})) << "the effective record comes from the replacement";
    // Two calls to Find and one Update. The count staying at 3 further down shows that the
    // replacement is no longer asked once it is removed.
    EXPECT_EQ(g_calls, 3);

    CZuHookChangerBase::SetLookupSafeForMapInfo(nullptr);
    EXPECT_EQ(CZuHookChangerBase::GetLookupSafeForMapInfo(), &CZuHookChangerBase::LookupSafeForMapInfoDefault);
    EXPECT_EQ(changer->Find(u"", u"Normal"), "default");
    EXPECT_EQ(g_calls, 3);
}

}  // namespace
