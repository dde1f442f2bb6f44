// The editor's one sound preview player and the wave files it opens at start-up.
#include "editor/ui/PreviewPlayer.h"

cMciPlayer g_MciPlayer;

const char* const EDITOR_WAVE_FILES[6] = {
    "wave\\決定.wav", "wave\\キャンセル.wav", "wave\\エラー.wav", "wave\\コピー.wav", "wave\\free.wav", nullptr,
};
