// Previews of the sound effect or music record chosen in a combo box.
#pragma once

#include <windows.h>

#include <string>

#include "editor/stage/ItemBuilders.h"

// The slot of the editor's wave player that plays previews.
constexpr int SOUND_PREVIEW_SLOT = 4;

// Plays the sound-effect record whose number is the value of combo wId (its
// value map when it has one, else its selected position plus its offset) in
// the preview slot of the editor's wave player. A value of 0 or below (none)
// or past the sound table plays nothing and answers 0. A file that is missing
// or cannot be played shows "読み込み失敗！" and answers 0; 1 when it plays.
int PlaySoundOfCombo(COMBO_CTRLS* lpCombos, WORD wId);

// The same for a music record: its file and volume become slot 0 of the
// editor's music manager, which plays it on channel 0, looping, from the
// start even when slot 0 plays already. StopBgmPreview ends it.
int PlayBgmOfCombo(COMBO_CTRLS* lpCombos, WORD wId);

// The players of the two above for a file and a music record chosen another
// way: the same answers, the same box on a failure.
int PlaySoundFile(HWND hNotify, const std::string& strPath);
int PlayBgmRecord(int nRecord);
// A music file chosen another way (the music page's "再生"), at a volume.
int PlayBgmPreview(const std::string& strPath, int nVolume);
