// Page 5 of the database sheet, the terrain DLG_DBLAND: bound fields, the attribute percentages, the map-chip picker and the two previews painted on every tick.
#pragma once

#include <windows.h>

#include <cstdint>
#include <string>

#include "editor/database/DbPage.h"
#include "editor/database/DbSystemPage.h"
#include "model/Land.h"

// The terrain list's row: its name.
void FormatLandRow(std::string& strText, int32_t nIndex, const cLand& rec);

// The number dialog of the attribute percentages. Tests put their own answer
// in; null restores the dialog. Returns the previous one.
typedef DBPAGE_NUMBER_ASKER DBLAND_NUMBER_ASKER;
DBLAND_NUMBER_ASKER SetDbLandNumberAsker(DBLAND_NUMBER_ASKER pfnAsker);

class DLG_DBLAND : public DLG_DBRECORDPAGE<cLand>
{
public:
    DLG_DBLAND(WORD wTemplateId, DLG_CLASS* lpParent, WND_LIST_CLASS* lpWndList);
    ~DLG_DBLAND() override;

    void OnCommand(WPARAM wParam, LPARAM lParam) override;
    INT_PTR OnMessage(HWND hWnd, UINT uMsg, WPARAM wParam, LPARAM lParam) override;
    // The sheet's tick: the symbol preview and the map-chip preview, the
    // latter of the number typed so far.
    void OnPaint() override;
    void OnInitDialog(WPARAM wParam, LPARAM lParam) override;

    CTRL_LIST_CLASS<int32_t> m_ElemList;           // attribute percentages
    VECTOR_CLASS<CTRL_COMBO_CLASS<int>> m_vLandCombo;  // background, special effect, symbol
    CTRL_STRINGS m_vSymbolItems;
    CTRL_STRINGS m_vBackItems;
    int32_t m_nSymbol = 0;  // the symbol browser's choice; no record holds it

protected:
    // After the reload that follows an Apply: the backgrounds listed again.
    void OnReloaded() override;

private:
    void SetupControls();
    void ReloadForRecord();
    void EditElemRate();
};
extern DLG_DBLAND* lpDbLandPage;
