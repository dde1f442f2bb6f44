// Test helper for message boxes: a hook on the box seam that records every box and presses a chosen button.
#pragma once

#include <windows.h>

#include <string>
#include <vector>

#include "foundation/MessageBox.h"

// One shown box as the seam saw it.
struct SHOWN_BOX
{
    HWND hOwner;
    std::string strText;
    std::string strCaption;
    UINT uType;
};

// Installs a hook for its lifetime that records every box and presses nAnswer.
// Recorders nest: the newest one sees the boxes, and the hook and recorder
// that were there before come back at its end.
class BoxRecorder
{
public:
    explicit BoxRecorder(int nAnswer = IDOK);
    ~BoxRecorder();
    BoxRecorder(const BoxRecorder&) = delete;
    BoxRecorder& operator=(const BoxRecorder&) = delete;

    const std::vector<SHOWN_BOX>& Boxes() const { return m_vBoxes; }
    // The texts of the boxes in showing order.
    std::vector<std::string> Texts() const;
    void Answer(int nAnswer) { m_nAnswer = nAnswer; }
    void Clear() { m_vBoxes.clear(); }

private:
    static int Hook(HWND hOwner, const char* szText, const char* szCaption, UINT uType);

    std::vector<SHOWN_BOX> m_vBoxes;
    int m_nAnswer;
    MESSAGEBOX_HOOK m_pfnOld;
    BoxRecorder* m_lpOuter;
};
