// The frame of the ten system pages of the database sheet: controls bound straight to the one system record, stored only at Apply.
#pragma once

#include <windows.h>

#include <cstdint>
#include <string>

#include "editor/database/DbPage.h"
#include "editor/stage/ItemBuilders.h"

// Widens a combo's dropped list so that its widest item shows whole; the
// list never gets narrower than the combo.
void FitComboList(HWND hCombo);

// ---------------------------------------------------------------------------
// DLG_DBSYSTEMPAGE: one system page. It has no record list and no working
// copy: each control shows a field of the system record and writes it only
// when the page commits, clamped into the control's range. A page never
// shown writes nothing. After an Apply the page reloads from the record the
// next time it is activated. The derived page binds its controls in its
// constructor with the Bind helpers and sets its own static procedure.
// ---------------------------------------------------------------------------
class DLG_DBSYSTEMPAGE : public DLG_DBPAGE
{
public:
    DLG_DBSYSTEMPAGE(WORD wTemplateId, DLG_CLASS* lpParent, WND_LIST_CLASS* lpWndList);

    void OnCommand(WPARAM wParam, LPARAM lParam) override;
    INT_PTR OnMessage(HWND hWnd, UINT uMsg, WPARAM wParam, LPARAM lParam) override;
    // The sheet's tick: the page's drawing surface cleared to black.
    void OnPaint() override;
    void OnInitDialog(WPARAM wParam, LPARAM lParam) override;
    // Apply: every bound control into its field, when the page has its window.
    void CommitPage() override;
    // Unedited, a control stores what its field holds, except one whose
    // value it could not show: that one stores what it shows.
    void CommitUnedited() override;
    // After an Apply: the party-variable items again, every control from the
    // record, then the page's enabling update.
    void OnSetActive() override;

    // The enabling update of the page (and on page 3 the turn-mode update),
    // run after loading and reloading once the page is initialised.
    virtual void UpdateEnabled() {}

    VECTOR_CLASS<CTRL_EDITVAL_CLASS<int>> m_vEditVal;
    VECTOR_CLASS<CTRL_EDITVAL_CLASS<short>> m_vEditShort;
    VECTOR_CLASS<CTRL_EDITVAL_CLASS<unsigned char>> m_vEditByte;
    VECTOR_CLASS<CTRL_EDITVAL_CLASS<double>> m_vEditReal;
    VECTOR_CLASS<CTRL_EDITSTR_CLASS> m_vEditStr;
    VECTOR_CLASS<CTRL_CHECK_CLASS<int>> m_vCheck;
    VECTOR_CLASS<CTRL_CHECK_CLASS<unsigned char>> m_vCheckByte;
    VECTOR_CLASS<CTRL_COMBO_CLASS<int>> m_vCombo;
    VECTOR_CLASS<CTRL_BUTTON_CLASS> m_vButton;
    VECTOR_CLASS<CTRL_PICTURE_CLASS> m_vPicture;  // the first is the page's drawing surface
    CTRL_STRINGS m_vPartyValueItems;              // items of the party-variable combos

protected:
    // A command of the user's, after the routing: by default the enabling update.
    virtual void OnPageCommand(WORD wId, WORD wCode);
    // OnInitDialog, before the bound controls are attached: a page's lists.
    virtual void InstallLists() {}

    // Binding helpers for the constructors (before the window exists).
    void BindInt(WORD wId, int32_t* lpValue, int nMin, int nMax, WORD wSpinId);
    void BindShort(WORD wId, int16_t* lpValue, short nMin, short nMax, WORD wSpinId);
    void BindByte(WORD wId, uint8_t* lpValue, unsigned char nMin, unsigned char nMax, WORD wSpinId);
    void BindReal(WORD wId, double* lpValue, double dMin, double dMax, WORD wSpinId, double dStep);
    void BindText(WORD wId, std::string* lpText, int nByteLimit, int nLineLength, int nLineCount, int bMessageText);
    void BindCheck(WORD wId, int32_t* lpValue);
    void BindCheckByte(WORD wId, uint8_t* lpValue);
    void BindCombo(WORD wId, int32_t* lpValue, const CTRL_STRINGS* lpItems, int nOffset);
    // A combo of the party variables 1 .. n-1, storing the variable's number.
    void BindPartyValueCombo(WORD wId, int32_t* lpValue);

    // Runs fn while the page's own writes into its controls must not count
    // as commands of the user's.
    template <class FN>
    void WithoutCommands(FN fn)
    {
        ++m_nSelfUpdate;
        fn();
        --m_nSelfUpdate;
    }

private:
    void RefillPartyValueCombos();
    void FitComboLists();

    VECTOR_CLASS<WORD> m_vPartyValueComboIds;
    int32_t m_nSelfUpdate = 0;
};
