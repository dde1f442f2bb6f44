// The skill sheet PROP_DBSKILL and its page DLG_DBSKILL: the skills of the skill list that the skill-list page edits, every field of a skill with the rules that enable its controls by kind, the symbol and effect previews, and the CSV export and import of the list.
#pragma once

#include <windows.h>

#include <cstdint>
#include <string>

#include "editor/database/DbPage.h"
#include "editor/ui/Prop.h"
#include "model/Skill.h"

class DLG_DBSKILLLIST;
class WND_LIST_CLASS;

// ---------------------------------------------------------------------------
// Rules without a window
// ---------------------------------------------------------------------------

// The controls' state that the enabling rules read: the chosen entries of
// the kind and resource-type combos (-1 for none) and six check marks.
struct SKILL_PAGE_STATE
{
    int nKind = 0;
    int nResourceType = 0;
    int bUnlimited = 0;      // "無制限"
    int bWeaponCompati = 0;  // "武器スキルの相性タイプと同じ"
    int bWeaponElem = 0;     // "武器スキルの属性と同じ"
    int bWeaponHitRate = 0;  // "武器スキルの命中率と同じ"
    int bWeaponEffect = 0;   // "武器スキルのエフェクトと同じ"
    int bSortNoOn = 0;       // "ソート番号（店用）"
};

struct SKILL_ENABLE
{
    WORD wId;
    int32_t bEnable;
};

// What the rules make of a state: the target entry the kind sets, each
// control's enabling (a later entry for an id overrides an earlier one) and
// the check boxes they clear.
struct SKILL_PAGE_RULES
{
    int32_t nTarget = 0;
    VECTOR_CLASS<SKILL_ENABLE> vEnable;
    VECTOR_CLASS<WORD> vClear;

    // 1 enabled, 0 disabled, -1 left as it is.
    int EnabledState(WORD wId) const;
    bool IsCleared(WORD wId) const;
};

// The resource-type rules, the kind rules and the sort-number rule in their order.
void ComputeSkillPageRules(const SKILL_PAGE_STATE& state, SKILL_PAGE_RULES& rules);

// The controls that follow "武器スキルのエフェクトと同じ": the effect number
// with its chooser, both animations, the colour shifts, opacity, scale and sound.
constexpr int SKILL_EFFECT_GROUP_COUNT = 10;
extern const WORD SkillEffectGroupIds[SKILL_EFFECT_GROUP_COUNT];

// A skill's row: "%s-%s" of its category's name (empty for a category the
// list does not have) and its name.
void FormatSkillRow(std::string& strText, const cSkill& skill, const VECTOR_CLASS<cCateg>& vCateg);

// The CSV file and data-type name of the skill list at position nList:
// "csv\SkillNN.csv" and "スキルNN", NN being nList + 1 in two digits.
void MakeSkillCsvNames(int nList, std::string& strFile, std::string& strDataType);

// Test seam: shows a file in the file manager (ShowInExplorer by default).
// Null restores it; returns the previous one.
typedef BOOL (*SKILL_CSV_FILE_SHOWER)(const char* szPath, HWND hOwner);
SKILL_CSV_FILE_SHOWER SetSkillCsvFileShower(SKILL_CSV_FILE_SHOWER pfnShower);

// ---------------------------------------------------------------------------
// The page
// ---------------------------------------------------------------------------

class DLG_DBSKILL : public DLG_DBRECORDPAGE<cSkill>
{
public:
    // Edits the skills of lpList, the skill-list page's edit record (a list
    // of fewer than two skills grows to two); nListIndex is that list's
    // position in the skill-list table.
    DLG_DBSKILL(WORD wTemplateId, DLG_CLASS* lpParent, WND_LIST_CLASS* lpWndList, cSkillList* lpList, int nListIndex);
    ~DLG_DBSKILL() override;

    void OnIdle() override;
    void OnCommand(WPARAM wParam, LPARAM lParam) override;
    INT_PTR OnMessage(HWND hWnd, UINT uMsg, WPARAM wParam, LPARAM lParam) override;
    void OnInitDialog(WPARAM wParam, LPARAM lParam) override;
    void OnSetActive() override;
    // The working copy into the list's skills (index fields = positions), and
    // that list into the skill-list page's working copy.
    void CommitPage() override;

    // The enabling rules, read from the controls, then the effect preview.
    void UpdateEnables();
    void UpdateKindEnables(const SKILL_PAGE_RULES& rules);
    // Recolours the effect graphic only when its number or a shift changed.
    void UpdateEffectPreview();
    void DrawEffectPreview(int bAdvance);
    void DrawIcons(int bAdvance);
    // The state the rules read, from the controls.
    SKILL_PAGE_STATE ReadState();

    void ExportCsv();
    void ImportCsv();
    // The question that names the file: (text out, file, list name).
    typedef void (*CSV_QUESTION)(std::string& strText, const std::string& strFile, const std::string& strName);
    // Yes to the first question: the page committed and the whole database
    // saved as Apply saves it. False when a file could not be written (the
    // report has named it).
    bool SaveDatabaseForCsv();
    // The steps both CSV commands begin with: the first question, the commit
    // and save, the names and the file question. False, after "中止しました。",
    // on a No, and after the report when the save failed.
    bool BeginCsvCommand(const char* szCaption, CSV_QUESTION pfnQuestion, std::string& strFile,
                         std::string& strDataType);

    // The row text of the live page's list.
    static void SkillRowText(std::string& strText, int32_t nIndex, const cSkill& skill);

    cSkillList* m_lpSkillList;
    int32_t m_nListIndex;
    VECTOR_CLASS<CTRL_EDITVAL_CLASS<unsigned char>> m_vEditByte;
    VECTOR_CLASS<CTRL_EDITVAL_CLASS<double>> m_vEditReal;
    VECTOR_CLASS<CTRL_SLIDER_CLASS<short>> m_vSlider;
    CTRL_STRINGS m_vResourceItems;  // the fixed lists of the program
    CTRL_STRINGS m_vKindItems;
    CTRL_STRINGS m_vTargetItems;
    CTRL_STRINGS m_vWeaponItems;
    CTRL_STRINGS m_vSpecialItems;
    CTRL_STRINGS m_vCategItems;
    CTRL_STRINGS m_vClassItems;
    CTRL_STRINGS m_vCompatiItems;
    CTRL_STRINGS m_vElemItems;
    CTRL_STRINGS m_vCharaAnimItems;
    CTRL_STRINGS m_vEffectAnimItems;
    CTRL_STRINGS m_vSoundItems;
    CTRL_STRINGS m_vSymbolItems;
    // The effect preview last drawn; the first preview always draws.
    int32_t m_nPreviewEffect = -1;
    int16_t m_sPreviewHue = -1000;
    int16_t m_sPreviewSaturation = -1000;
    int16_t m_sPreviewBrightness = -1000;
    int32_t m_nRecolourCount = 0;  // how often the effect graphic was recoloured
    int32_t m_nSymbol = 0;         // the symbol looked at; no skill field

private:
    void BuildComboItems();
    void SetupControls();
    // Starts the preview player on the effect animation chosen in its combo.
    void PlayChosenEffectAnim();
    void EnableById(WORD wId, int bEnable);
    void NoteEdit();
    // A file in the file manager, by its full path.
    void ShowFile(const std::string& strFile);
};
extern DLG_DBSKILL* lpDbSkillPage;

// ---------------------------------------------------------------------------
// The sheet
// ---------------------------------------------------------------------------

class PROP_DBSKILL : public PROP_CLASS
{
public:
    // Registers with the registry, which deletes the finished sheet through *lplpHolder.
    PROP_DBSKILL(int bModeless, DLG_CLASS* lpParent, WND_LIST_CLASS* lpWndList, PROP_DBSKILL** lplpHolder);
    ~PROP_DBSKILL() override;

    // The page on the parent page's edit record and the sheet "スキルの設定". 0 when either failed.
    int CreatePages(cSkillList* lpList, int nListIndex);
    // The idle tick: the page's previews while it is the current page.
    void Tick(int bAdvance);

    // Cancel or the close box: 1 when nothing would be lost or the user agreed.
    int ConfirmDiscard(HWND hOwner);

    DLG_DBSKILL* m_lpPage = nullptr;
    int32_t m_bEdited = 0;  // an edit since the last OK or Apply
};

extern const char* const SKILL_SHEET_TITLE;

// Button "このグループの\nスキルを編集" of the skill-list page: fixes the
// references of its edit record, disables every registered window and opens
// a new skill sheet on that list (a previous one is deleted first). Nothing
// without a current skill list. 1 when the sheet stands.
int OpenSkillSheet(DLG_DBSKILLLIST* lpListPage);

// Idle hooks of the editor's loop: paced while an animation page of the
// database sheet is shown or a skill sheet is open; the ticks of both sheets.
bool IsSkillSheetOpen();
bool IsDatabaseIdlePaced();
void TickDatabaseSheets();
