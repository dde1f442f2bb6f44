// Page 10 of the database sheet, the battle backgrounds DLG_DB_BACK: the display type that enables its own controls, the colour swatch painted on every tick, and the image chooser.
#pragma once

#include <windows.h>

#include <cstdint>
#include <string>

#include "editor/database/DbPage.h"
#include "editor/database/DbSystemPage.h"
#include "model/Media.h"

// The background list's row: its name.
void FormatBackRow(std::string& strText, int32_t nIndex, const cEdBack& rec);

// Which controls a display type uses: the chip size (0), the image (1) or
// the colour (2). A type of none (-1) or another number changes nothing.
struct BACK_TYPE_ENABLING
{
    int32_t bChanged;
    int32_t bChipSize;
    int32_t bImage;
    int32_t bColour;
};
BACK_TYPE_ENABLING GetBackTypeEnabling(int nDrawType);

class DLG_DB_BACK : public DLG_DBRECORDPAGE<cEdBack>
{
public:
    DLG_DB_BACK(WORD wTemplateId, DLG_CLASS* lpParent, WND_LIST_CLASS* lpWndList);
    ~DLG_DB_BACK() override;

    void OnCommand(WPARAM wParam, LPARAM lParam) override;
    INT_PTR OnMessage(HWND hWnd, UINT uMsg, WPARAM wParam, LPARAM lParam) override;
    // The sheet's tick: the swatch of the colour typed so far.
    void OnPaint() override;
    void OnInitDialog(WPARAM wParam, LPARAM lParam) override;
    void OnSetActive() override;

    // Enables the controls of the type chosen in the combo (not the stored
    // field); the others keep their values, greyed.
    void UpdateDisplayTypeControls();
    // Fills the 32 x 32 swatch with the colour of the three edits' texts.
    void DrawColourSwatch();

    VECTOR_CLASS<CTRL_EDITVAL_CLASS<unsigned char>> m_vEditByte;  // red, green, blue
    VECTOR_CLASS<CTRL_EDITVAL_CLASS<double>> m_vEditReal;         // scroll speeds
    VECTOR_CLASS<CTRL_COMBO_CLASS<int>> m_vBackCombo;             // display type

private:
};
extern DLG_DB_BACK* lpDbBackPage;
