// CZuHookChangerDrawDIB: the changer that draws, in its item, the animated
// bitmap (AnimeDIB) named by the record of the item's current mode and
// state, runs its frame timer, and tells the item when the animation has
// passed its last frame.
//
// AnimeDIBs. An AnimeDIB (CAnimeDIB) is a named list of frames, each a
// painter, played at a number of frames per second and resuming at a loop
// index after the last frame. They are kept per thread, by name (names
// compare exactly), in the calling thread's CAnimeDIBMap: one defined on a
// stage thread is invisible to the host's thread and the reverse. They live
// until a definition or CreateAnimeDIB of the same name replaces them,
// DeleteAnimeDIB or ReleaseAnimeDIB deletes them, or the process ends;
// they are not tied to a stage, so a stage deletes the unnamed ones it
// made itself at Destroy (their names are its own).
//
//   <Define_AnimeDIB name="lamp" fps="10" loopindex="0">
//     <DIB>lamp0.png</DIB> <DIB>lamp1.png</DIB> <DIB>lamp2.png</DIB>
//   </Define_AnimeDIB>
//   ...
//   <State name="Hot" referanimedib="lamp"/>
//
// Frames. A skin's frames are read at definition into plain copies (file
// names, painter kinds, nine-part rows); the files are opened when the
// AnimeDIB is first drawn, or at definition when the skin is read from its
// XML for a stage that keeps a compiled copy. Nothing of the skin's node
// tree is kept, so a definition outlives the stage that read it.
//
// Playing. While the drawn AnimeDIB has two frames or more, a timer of the
// changer steps a frame counter every 1000 / fps ms (at least 1 ms) and
// asks for a redraw; a draw never advances the counter. When the counter
// passes the last frame, the animation resumes at the loop index when that
// lies in [0, last) and posts the loop-overflow item message; otherwise it
// stays on the last frame, the timer stops and the message is posted once
// (later draws post nothing until the counter is in range again or the
// AnimeDIB changes). The counter belongs to the changer: switching to
// another AnimeDIB counts on, brought back into range by the same rule.
//
// Threads. A changer and its timer run on the item's thread, and every
// AnimeDIB call works on the calling thread's map; the process-wide map
// of the threads' maps is searched and grown under
// ZuGlobals::AnimeDibRegistryLock(), once per thread: a thread keeps its
// own map at hand and uses it without a lock. A changer keeps the AnimeDIB
// it found with that map's generation, which every definition, creation
// and deletion changes, so that a draw looks the name up again only after
// the map changed and never uses a deleted AnimeDIB. The maps of ended threads stay until
// the process ends; they are deleted then, which touches only what they
// own.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "hook/ZuHookChangerBase.h"
#include "platform/fundo/KTimer.h"

class CKDib;
class CKDibPainter;
class CKRearrangeRect;
class CNodeData;
class CZuStage;

class CZuHookChangerDrawDIB : public CModuleStatics<CZuHookChangerDrawDIB, CZuHookChangerBase> {
public:
    // A record: the name of one AnimeDIB.
    class CSetting : public CZuHookChangerBase::CInfoBase {
    public:
        CString m_strAnimeDIB;
    };

    // The frame timer: every tick adds 1 to the counter and asks the item
    // for a redraw.
    class CTimer : public CKTimer {
    public:
        explicit CTimer(CZuHookChangerDrawDIB* changer) : m_pChanger(changer) {}
        void OnTimer() override;
        int GetCount() const { return m_nCount; }
        void SetCount(int count) { m_nCount = count; }

    private:
        CZuHookChangerDrawDIB* m_pChanger;
        int m_nCount = 0;
    };

    // An animated bitmap.
    class CAnimeDIB {
    public:
        class CAnimeDIBs;
        class CAnimeDIBMap;
        class CXMLPartitionDraw;

        explicit CAnimeDIB(const CString& name) : m_strName(name) {}
        CAnimeDIB(const CAnimeDIB&) = delete;
        CAnimeDIB& operator=(const CAnimeDIB&) = delete;
        virtual ~CAnimeDIB() = default;

        const CString& GetName() const { return m_strName; }

        // The frame count (the pending frames while they are not read
        // yet), frames per second, loop index and target rule (or null).
        virtual void GetAnimeInfo(int& count, int& fps, int& loopIndex, const CKRearrangeRect*& rule) const = 0;
        // Reads pending frames first; the frame's painter, or null for an
        // index out of range or a frame that failed to load.
        virtual CKDibPainter* GetPainter(int index) = 0;
        // fps 10, loop index 0, no frames, no target rule, nothing pending.
        virtual void ResetAnime() = 0;
        // Reads pending frames first, then appends the painters, which the
        // AnimeDIB owns from now on (null entries are empty frames).
        virtual void AddPainters(std::vector<std::unique_ptr<CKDibPainter>> painters) = 0;
        virtual void SetFPS(int fps) = 0;
        virtual void SetLoopIndex(int loopIndex) = 0;
        // A copy of the rule; null removes it.
        virtual void SetTargetRect(const CKRearrangeRect* rule) = 0;

        // Draws frame `frame` into `dib`: at the top-left corner of `rect`
        // and the item's size, or where `rule` (else the target rule)
        // places it inside that, clipped to `clip`, at the item's colour
        // depth times colorDepth / 128. Nothing for a frame without a
        // painter or a null item.
        void Draw(CItem* item, CKDib* dib, const CRect& rect, const CRect& clip, int frame, int colorDepth,
                  const CKRearrangeRect* rule);
        // Whether that Draw paints every pixel of `clip` opaquely.
        bool CoversOpaquely(const CItem* item, const CRect& rect, const CRect& clip, int frame, int colorDepth,
                            const CKRearrangeRect* rule);

        // ---- The calling thread's AnimeDIBs ----
        // Defines an AnimeDIB from an "AnimeDIB" or "Define_AnimeDIB" node:
        // with "refer" the name is that value and nothing is made;
        // otherwise "name" (a unique string when absent or empty) names a
        // new AnimeDIB that replaces any of that name. File names are
        // relative to `basePath`. `compiled`: read the files now when the
        // node still holds its XML (see Frames). True.
        static bool CreateAnimeDIBFromXML(const CString& basePath, CNodeData& node, CString& outName, bool compiled);
        // The same for a stage's skin: its data folder, and whether it
        // keeps a compiled copy. The stage remembers the unique names it is
        // given and deletes those AnimeDIBs at Destroy. A null stage reads
        // against an empty folder.
        static bool CreateAnimeDIBFromXML(CZuStage* stage, CNodeData& node, CString& outName);
        // An empty AnimeDIB under the name (a unique one when empty),
        // replacing any of that name; its frames come from AddPainters.
        static CAnimeDIB* CreateAnimeDIB(const CString& name);
        // The AnimeDIB of that name, or null.
        static CAnimeDIB* GetAnimeDIB(const CString& name);
        // Deletes the AnimeDIB of that name; false when there is none.
        static bool DeleteAnimeDIB(const CString& name);
        // Deletes every AnimeDIB of the calling thread; a stage thread
        // calls it when it ends. Other threads' AnimeDIBs stay.
        static void ReleaseAnimeDIB();
        // The calling thread's map, made on its first request.
        static CAnimeDIBMap* GetAnimeDIBMap();

    private:
        // Where Draw puts the frame (see Draw).
        CRect PlaceFrame(const CItem* item, const CRect& rect, const CKRearrangeRect* rule) const;

        CString m_strName;
    };

    explicit CZuHookChangerDrawDIB(CItem* item);
    ~CZuHookChangerDrawDIB() override;

    // The setter and getter pattern on (mode, state).
    void SetRefer(const CString& mode, const CString& state, const CString& name);
    bool GetRefer(const CString& mode, const CString& state, CString& out) const;
    // Draws the AnimeDIB of that name from now on; a different name asks
    // for a redraw. No record changes.
    void SetAnimeDIB(const CString& name);
    const CString& GetAnimeDIB() const { return m_strAnimeDIB; }
    // The frame timer; null while the drawn AnimeDIB has not been drawn
    // with two frames or more.
    const CTimer* GetTimer() const { return m_pTimer.get(); }

    // Draws the frame that the counter gives.
    void OnDraw(CKDib* dib, const CRect& rect, const CRect& clip) override;  // slot 28
    // An opaque frame that fills the clip hides the item's face and what
    // lies below the item.
    bool PaintsOpaquely(const CRect& rect, const CRect& clip) override;

    // The loop-overflow item message id.
    static int GetMsgID_LoopCountOverflow();

protected:
    std::unique_ptr<CInfoBase> NewInfo() const override { return std::make_unique<CSetting>(); }
    // SetAnimeDIB with the record's name.
    void OnUpdateRequest(const CInfoBase* info) override;
    bool IsStateChangedUpdate() const override { return true; }

private:
    // The AnimeDIB of m_strAnimeDIB in the calling thread's map, or null.
    // The one found last is kept with its map and that map's generation,
    // and looked up again only when either differs.
    CAnimeDIB* FindAnimeDIB();
    // The timer's step for n frames: the frame to draw; sets the timer.
    int Step(int count, int fps, int loopIndex);
    // The frame the next draw shows, without the step's effects.
    int NextFrame(int count, int loopIndex) const;
    void PostLoopOverflow();

    CString m_strAnimeDIB;
    CAnimeDIB* m_pFound = nullptr;
    // Null while nothing was looked up (maps live until the process ends,
    // so an address is never reused for another map).
    const CAnimeDIB::CAnimeDIBMap* m_pFoundMap = nullptr;
    std::uint64_t m_nFoundGeneration = 0;
    std::unique_ptr<CTimer> m_pTimer;
    // The end of a non-looping animation was announced.
    bool m_bEndPosted = false;
};
