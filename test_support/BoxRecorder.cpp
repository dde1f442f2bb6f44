// The recording message-box hook.
#include "test_support/BoxRecorder.h"

namespace {

// The newest recorder: the one the hook records into.
BoxRecorder* s_lpCurrent = nullptr;

}  // namespace

// The recorder current until now is kept as the outer one before this one takes its place, so
// recorders must end in reverse order of their making.
BoxRecorder::BoxRecorder(int nAnswer) : m_nAnswer(nAnswer), m_lpOuter(s_lpCurrent)
{
    s_lpCurrent = this;
    m_pfnOld = SetMessageBoxHook(&BoxRecorder::Hook);
}

BoxRecorder::~BoxRecorder()
{
    SetMessageBoxHook(m_pfnOld);
    s_lpCurrent = m_lpOuter;
}

int BoxRecorder::Hook(HWND hOwner, const char* szText, const char* szCaption, UINT uType)
{
    BoxRecorder* lpThis = s_lpCurrent;
    if (!lpThis)
        return IDOK;
    lpThis->m_vBoxes.push_back({hOwner, szText ? szText : "<null>", szCaption ? szCaption : "<null>", uType});
    return lpThis->m_nAnswer;
}

std::vector<std::string> BoxRecorder::Texts() const
{
    std::vector<std::string> vTexts;
    for (const SHOWN_BOX& box : m_vBoxes)
        vTexts.push_back(box.strText);
    return vTexts;
}
