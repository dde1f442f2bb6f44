// Fixed label and name tables shared by the editor's choices and the game.
#pragma once

#include <string>

// Each label table lists its texts in choice order and ends with one empty
// text, which marks the end for the combo boxes filled from it.
// What a compatibility influence (cInfl) changes.
extern const std::string InflTargetLabels[4];
// How a battle background is drawn.
extern const std::string BackDrawLabels[4];
// The action of a battle-AI entry (cBattleAI).
extern const std::string BattleAIActionLabels[4];
// Whose value a battle-AI condition reads.
extern const std::string BattleAISideLabels[3];
// What a battle-AI condition (cBattleAICond) reads.
extern const std::string BattleAICondItemLabels[16];
// Whether an enemy can be fought in training.
extern const std::string EnemyTrainingLabels[4];
// The timing of an event page (letters A to H name the moments of the turn).
extern const std::string EventTimingLabels[24];
// The position condition of an event page.
extern const std::string EventAreaLabels[5];
// The character a page condition looks at.
extern const std::string EventSubjectLabels[7];
// Whether the condition asks for presence or absence.
extern const std::string EventPresenceLabels[3];
// Where a message window is placed.
extern const std::string MessageAnchorLabels[12];
// How long a message stays.
extern const std::string MessageDurationLabels[4];
// The width of a message window.
extern const std::string MessageSizeLabels[3];
// Where the picture shown with a message sits relative to the message window.
extern const std::string MessagePicturePosLabels[10];
// Where an event picture is placed.
extern const std::string PictureAnchorLabels[12];
// How long an event picture stays.
extern const std::string PictureDurationLabels[4];
// Where the map cursor is moved.
extern const std::string MapCursorTargetLabels[5];
// Who is moved by a warp.
extern const std::string WarpTargetLabels[3];
// Where map chips are changed.
extern const std::string MapChipAreaLabels[8];
// Whether all or part of the chips change.
extern const std::string MapChipScopeLabels[3];
// Whose status is changed.
extern const std::string StatusTargetLabels[2];
// What kind of value is changed.
extern const std::string StatusKindLabels[3];
// Where the operand value comes from.
extern const std::string OperandKindLabels[5];
// Which variables are meant.
extern const std::string VariableKindLabels[3];
// Where a random skill goes.
extern const std::string RandomSkillDestLabels[3];
// The operation applied to a value.
extern const std::string ValueOpLabels[8];
// The comparison of a condition, in the order of the shared comparison codes 0 to 7.
extern const std::string CompareOpLabels[9];
// The special effect of a terrain type.
extern const std::string LandEffectLabels[3];
// The action of a movement-AI rule (cMoveAI).
extern const std::string MoveAIActionLabels[4];
// The range a movement-AI rule searches.
extern const std::string MoveAIRangeLabels[4];
// The target a movement-AI rule heads for.
extern const std::string MoveAITargetLabels[12];
// The value a movement-AI condition reads.
extern const std::string MoveAIValueLabels[3];
// How the conditions of a rule combine.
extern const std::string MoveAICombineLabels[3];
// What limits the use of a skill.
extern const std::string SkillCostLabels[3];
// The type of a skill (cSkill).
extern const std::string SkillTypeLabels[11];
// What a skill's effect applies to.
extern const std::string SkillScopeLabels[5];
// The weapon kind of a skill.
extern const std::string SkillWeaponLabels[3];
// The empty choice of a skill setting.
extern const std::string SkillNoneLabels[2];
// How a skill list uses slots and categories.
extern const std::string SkillSlotModeLabels[4];
// What an end condition refers to.
extern const std::string EndCondTargetLabels[6];
// Test-play option for skills.
extern const std::string TestPlaySkillLabels[4];
// Test-play option for the level at which skills are learned.
extern const std::string TestPlayLearnLevelLabels[5];
// Test-play option for training.
extern const std::string TestPlayTrainingLabels[4];
// The kind of a world-map event.
extern const std::string WorldEventKindLabels[4];
// What happens after the last stage is cleared.
extern const std::string AfterClearLabels[4];
// Where battle commands are chosen.
extern const std::string BattleCommandModeLabels[3];
// How a battle's length is set.
extern const std::string BattleTimeModeLabels[3];
// How the two sides act in a battle.
extern const std::string BattleTurnOrderLabels[3];
// The music slot that an action changes (the order of the game's five music slots).
extern const std::string BgmSlotLabels[6];

// Font face names offered for the game's fonts, ended by an empty text.
extern const std::string FontNames[123];

// Number of texts before the empty end marker of a label table.
int CountLabels(const std::string* lpTable);

// A status value an event action can change, with the range its constant
// and random operands are limited to.
struct StatusValueItem {
    std::string m_szName;
    int m_nMin;
    int m_nMax;
};
extern const StatusValueItem StatusValueItems[2];

// Data kinds of the CSV export; the skill page uses the fourth.
extern const std::string CsvTableNames[5];

// File extensions; the first is that of stage files.
extern const std::string DataFileExtensions[4];

// Save files are this prefix, the slot number and ".dat".
extern const std::string SaveFilePrefix;
