// Fills of the map kept between calls while the stage's land stays as it was: whole route fields and the last passable region.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

// Route fields and passable regions ignore units: each depends only on its
// start cell, what every land costs the unit and the land of every cell. An
// enemies' turn asks for the same few of them again and again (every enemy
// heads for one of a handful of allies), so they are kept; a copy of the
// stage's land tells when what was kept has gone stale.
class cRouteKeep
{
public:
    // Whether kept fills may serve now. A stage whose land changed since the
    // last call drops everything kept. Nothing is kept while a cell's land is
    // missing from the land table, so that every fill still reports it.
    bool IsUsable();
    void Drop();

    // A whole route field from nSource under the step costs given per land
    // (-1: not entered): every cell's route cost, ROUTE_UNREACHED where the
    // field never comes. Null when it is not kept. A field is worked out whole
    // only when it is asked for again (a first fill may need a small part of
    // it): *lpAgain tells whether it was asked for before. Without bNote a
    // first ask is not remembered.
    const std::vector<int32_t>* FindField(const std::vector<int32_t>& vecStepCost, int32_t nSource, bool* lpAgain,
                                          bool bNote = true);
    // Room for a new field of nCells cells (old fields make way), returned
    // for the caller to fill; kept from then on.
    std::vector<int32_t>& NewField(const std::vector<int32_t>& vecStepCost, int32_t nSource, size_t nCells);
    // How many fields of nCells cells are kept at most.
    static size_t Room(size_t nCells);

    // The passable region last filled was filled over these crossable lands
    // (1 per land that the unit crosses); null: it is not to be reused.
    bool IsPassableKept(const std::vector<int32_t>& vecCrossable) const;
    void KeepPassable(const std::vector<int32_t>* lpCrossable);

private:
    struct FIELD
    {
        std::vector<int32_t> vecStepCost;
        int32_t nSource = -1;
        uint64_t nUsed = 0;  // the call that last used it: the oldest makes way
        std::vector<int32_t> vecValue;
    };
    struct ASKED
    {
        std::vector<int32_t> vecStepCost;
        int32_t nSource = -1;
    };

    std::vector<int32_t> m_vecChip;
    int32_t m_nWidth = -1;
    int32_t m_nHeight = -1;
    int32_t m_nShift = -1;
    size_t m_nLands = 0;
    bool m_bLandsKnown = false;
    std::vector<FIELD> m_vecFields;
    std::vector<ASKED> m_vecAsked;
    size_t m_nNextAsked = 0;
    uint64_t m_nCalls = 0;
    std::vector<int32_t> m_vecPassableKey;
    bool m_bPassableKept = false;
};
