// Previews of the sound effect or music record chosen in a combo box.
#include "editor/stage/ComboPreview.h"

#include "editor/ui/Dlg.h"
#include "foundation/BgmManager.h"
#include "editor/ui/PreviewPlayer.h"
#include "foundation/MessageBox.h"

namespace {

constexpr int BGM_PREVIEW_SLOT = 0;
constexpr int BGM_PREVIEW_CHANNEL = 0;

// The record number chosen in the combo, or -1 when no such combo is bound.
int ChosenRecord(COMBO_CTRLS* lpCombos, WORD wId, CTRL_COMBO_CLASS<int>** lplpCombo)
{
    *lplpCombo = lpCombos ? FindCtrlById(*lpCombos, wId) : nullptr;
    return *lplpCombo ? (*lplpCombo)->GetCurValue() : -1;
}

template <class T>
const T* FindRecord(const VECTOR_CLASS<T>& table, int nRecord)
{
    if (nRecord <= 0 || static_cast<size_t>(nRecord) >= table.size())
        return nullptr;
    return &table[static_cast<size_t>(nRecord)];
}

// The players answer success without a device; a missing file is a failure all the same.
bool IsFilePresent(const std::string& strPath)
{
    const DWORD dwAttr = GetFileAttributesA(strPath.c_str());
    return !strPath.empty() && dwAttr != INVALID_FILE_ATTRIBUTES && !(dwAttr & FILE_ATTRIBUTE_DIRECTORY);
}

int ReportPlayFailure()
{
    ErrorBox("読み込み失敗！");
    return 0;
}

} // namespace

int PlaySoundOfCombo(COMBO_CTRLS* lpCombos, WORD wId)
{
    CTRL_COMBO_CLASS<int>* lpCombo = nullptr;
    const cEdSound* lpSound = FindRecord(Database.m_vecSound, ChosenRecord(lpCombos, wId, &lpCombo));
    if (!lpSound)
        return 0;
    return PlaySoundFile(lpCombo->m_hOwnerWnd, lpSound->m_szPath);
}

int PlaySoundFile(HWND hNotify, const std::string& strPath)
{
    if (!IsFilePresent(strPath) || !PlayMciFile(hNotify, &g_MciPlayer, SOUND_PREVIEW_SLOT, strPath.c_str(), 0))
        return ReportPlayFailure();
    return 1;
}

int PlayBgmOfCombo(COMBO_CTRLS* lpCombos, WORD wId)
{
    CTRL_COMBO_CLASS<int>* lpCombo = nullptr;
    return PlayBgmRecord(ChosenRecord(lpCombos, wId, &lpCombo));
}

int PlayBgmRecord(int nRecord)
{
    const cEdBgm* lpBgm = FindRecord(Database.m_vecBgm, nRecord);
    if (!lpBgm)
        return 0;
    return PlayBgmPreview(lpBgm->m_szPath, lpBgm->m_nVolume);
}

int PlayBgmPreview(const std::string& strPath, int nVolume)
{
    if (!IsFilePresent(strPath) || !g_BgmManager.Register(BGM_PREVIEW_SLOT, strPath.c_str(), nVolume) ||
        !g_BgmManager.Play(BGM_PREVIEW_CHANNEL, BGM_PREVIEW_SLOT, 1, 0, 1))
        return ReportPlayFailure();
    return 1;
}
