// CIIMoveAnime: the attach module behind an item's moves. A move takes the
// item's rectangle through a list of rectangles over a time, each step an
// equal share of it; the eased time share picks the place on the way.
#pragma once

#include <cstddef>
#include <vector>

#include "platform/wigo/ItemModule.h"
#include "platform/wigo/ItemsAnimeClock.h"

class CIIMoveAnime : public CModuleStatics<CIIMoveAnime, CItemsAttachModule>, public CItemsAnime {
public:
    // The running moves of a thread.
    class CMapIIMoveAnime {
    public:
        bool IsEmpty() const { return m_moves.empty(); }
        int GetCount() const { return static_cast<int>(m_moves.size()); }
        CIIMoveAnime* GetAt(int index) const { return m_moves[static_cast<std::size_t>(index)]; }
        // The running move of an item, or null.
        CIIMoveAnime* Lookup(const CItem* item) const;

    private:
        friend class CIIMoveAnime;
        std::vector<CIIMoveAnime*> m_moves;
    };

    explicit CIIMoveAnime(CItem* item) : CModuleStatics(item) {}
    ~CIIMoveAnime() override;

    // The calling thread's running moves.
    static CMapIIMoveAnime& GetMapIIMoveAnime();

    // `path` starts where the item goes at once and ends where it stays;
    // a running move ends first (OnMoveEnd(false)). OnMoveBegin at the
    // start, OnMoveEnd(true) when the time is up; 0 ms ends at once.
    void Start(int ms, const std::vector<CRect>& path, double ease);
    bool IsMoving() const { return m_running; }
    // Where the move ends.
    const CRect& GetTarget() const { return m_path.back(); }

private:
    void OnAnimeStep(LONGLONG now) override;
    void Finish(bool completed, bool notify) override;
    // Leaves the thread's running moves in O(1): the last one takes its
    // place, so that many moves ending at once cost no more than many
    // moves starting.
    void Unmap();

    static constexpr std::size_t kUnmapped = static_cast<std::size_t>(-1);
    std::vector<CRect> m_path{CRect()};
    std::size_t m_mapIndex = kUnmapped;  // in the thread's running moves
};
