// Records of the media and help tables: field lists, defaults and the upgrade of old effect frames.
#include "model/Media.h"

// Gives the media and help records their starting values and their field order in a data file.
// Each constructor runs Reset, and each Serialize hands its members to a cFieldList, which carries
// out the operation nOp names. Fields added by a later file version sit behind FromVersion at
// their own place in the order, so that older files still line up.
cPtVal::cPtVal()
{
    Reset();
}

void cPtVal::Reset()
{
    // Must come first: it clears the fields, and the defaults set below would be lost after it.
    cSerial::Reset();
    m_nGValNo = 1;
    m_nMax = 999999;
}

int cPtVal::Serialize(int nOp, cSerial* lpOther, cDataFile* lpFile, int nVersion)
{
    cFieldList<cPtVal> f(this, nOp, lpOther, lpFile, nVersion);
    f.Fields(&cPtVal::m_szName, &cPtVal::m_szUnit, &cPtVal::m_nGValNo, &cPtVal::m_nMin, &cPtVal::m_nMax,
             &cPtVal::m_bShowStatus);
    // A version 30 file goes straight from m_bShowStatus to m_nValueLink; reading this flag from
    // it would shift what follows.
    if (f.FromVersion(31))
        f.Field(&cPtVal::m_bShowSaveData);
    f.Field(&cPtVal::m_nValueLink);  // stored by every version, although the field before it is not
    return f.Result();
}

cCharaAnim::cCharaAnim()
{
    Reset();
    // Set here because the type has no Reset of its own; calling Reset later does not bring this
    // value back.
    m_nTime = 1;
}

int cCharaAnim::Serialize(int nOp, cSerial* lpOther, cDataFile* lpFile, int nVersion)
{
    cFieldList<cCharaAnim> f(this, nOp, lpOther, lpFile, nVersion);
    f.Fields(&cCharaAnim::m_nFrame, &cCharaAnim::m_nTime, &cCharaAnim::m_bEffectStart);
    if (f.FromVersion(28))
        f.Fields(&cCharaAnim::m_nMoveX, &cCharaAnim::m_nMoveY);
    if (f.FromVersion(120))
        f.Field(&cCharaAnim::m_bInstantMove);
    return f.Result();
}

cEffectAnim::cEffectAnim()
{
    Reset();
    m_nTime = 1;
}

int cEffectAnim::Serialize(int nOp, cSerial* lpOther, cDataFile* lpFile, int nVersion)
{
    cFieldList<cEffectAnim> f(this, nOp, lpOther, lpFile, nVersion);
    f.Fields(&cEffectAnim::m_nFrame, &cEffectAnim::m_nTime);
    if (f.FromVersion(29))
        f.Fields(&cEffectAnim::m_nMoveX, &cEffectAnim::m_nMoveY);
    if (f.FromVersion(201))
        f.Field(&cEffectAnim::m_bInstantMove);
    return f.Result();
}

// Serialize skips the flag for files before version 201, so it is set once the read is done: a
// version 200 frame ends with 1, a version 201 frame keeps its stored value.
void cEffectAnim::Load(cDataFile* lpFile)
{
    cSerial::Load(lpFile);
    if (nFileVersion < CURRENT_DATA_VERSION && nFileVersion < 201)
        m_bInstantMove = 1;
}

int cEdFileEntry::Serialize(int nOp, cSerial* lpOther, cDataFile* lpFile, int nVersion)
{
    cFieldList<cEdFileEntry> f(this, nOp, lpOther, lpFile, nVersion);
    f.Fields(&cEdFileEntry::m_szName, &cEdFileEntry::m_bNameFromFile, &cEdFileEntry::m_szPath);
    return f.Result();
}

cEdPicture::cEdPicture()
{
    // With no Reset of its own, a picture does not get m_bNameFromFile switched on as sounds and
    // music do.
    Reset();
}

cEdSound::cEdSound()
{
    Reset();
}

void cEdSound::Reset()
{
    cSerial::Reset();
    m_bNameFromFile = 1;
}

cEdBgm::cEdBgm()
{
    Reset();
}

void cEdBgm::Reset()
{
    cSerial::Reset();
    m_bNameFromFile = 1;
    m_nVolume = 100;
}

int cEdBgm::Serialize(int nOp, cSerial* lpOther, cDataFile* lpFile, int nVersion)
{
    // The shared name and path come first in the record; if they fail, the volume is not
    // attempted.
    if (!cEdFileEntry::Serialize(nOp, lpOther, lpFile, nVersion))
        return 0;
    cFieldList<cEdBgm> f(this, nOp, lpOther, lpFile, nVersion);
    if (f.FromVersion(100))
        f.Field(&cEdBgm::m_nVolume);
    return f.Result();
}

cEdBack::cEdBack()
{
    Reset();
}

void cEdBack::Reset()
{
    cSerial::Reset();
    // m_nDrawType stays 0, map chips, so a new background needs a chip size.
    m_nChipWidth = 32;
    m_nChipHeight = 32;
}

int cEdBack::Serialize(int nOp, cSerial* lpOther, cDataFile* lpFile, int nVersion)
{
    cFieldList<cEdBack> f(this, nOp, lpOther, lpFile, nVersion);
    f.Fields(&cEdBack::m_szName, &cEdBack::m_nDrawType, &cEdBack::m_nChipWidth, &cEdBack::m_nChipHeight,
             &cEdBack::m_szPath, &cEdBack::m_byRed, &cEdBack::m_byGreen, &cEdBack::m_byBlue, &cEdBack::m_dScrollX,
             &cEdBack::m_dScrollY);
    return f.Result();
}

cEdHelpText::cEdHelpText()
{
    Reset();
}

int cEdHelpText::Serialize(int nOp, cSerial* lpOther, cDataFile* lpFile, int nVersion)
{
    cFieldList<cEdHelpText> f(this, nOp, lpOther, lpFile, nVersion);
    f.Field(&cEdHelpText::m_szText);
    return f.Result();
}

cEdHelp::cEdHelp()
{
    Reset();
}

void cEdHelp::Reset()
{
    cSerial::Reset();
    // Leaves exactly one text, whatever the count was before.
    m_vecText.resize(1);
}

int cEdHelp::Serialize(int nOp, cSerial* lpOther, cDataFile* lpFile, int nVersion)
{
    cFieldList<cEdHelp> f(this, nOp, lpOther, lpFile, nVersion);
    f.Fields(&cEdHelp::m_szParent, &cEdHelp::m_szHeading, &cEdHelp::m_vecText);
    return f.Result();
}
