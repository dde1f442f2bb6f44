// Records of the media and help tables: party variables, animations, pictures, backgrounds, sounds, music, help.
#pragma once

#include <cstdint>
#include <string>

#include "foundation/Containers.h"
#include "foundation/Serial.h"

// A party variable: a named value of the party held in a global variable.
class cPtVal : public cSerial
{
public:
    std::string m_szName;
    std::string m_szUnit;  // written after the value
    int32_t m_nGValNo = 0;  // global variable (0..999) that holds the value
    int32_t m_nMin = 0;
    int32_t m_nMax = 0;
    int32_t m_bShowStatus = 0;  // shown in the party window of the preparation scene
    int32_t m_bShowSaveData = 0;  // shown with the save slots
    int32_t m_nValueLink = 0;  // the game's run-time link to the value; stored, never edited

    cPtVal();
    void Reset();
    int Serialize(int nOp, cSerial* lpOther, cDataFile* lpFile, int nVersion) override;
};

// One frame of a character animation.
class cCharaAnim : public cSerial
{
public:
    int32_t m_nFrame = 0;  // 48 x 48 cell of the unit's picture
    int32_t m_nTime = 0;  // display time in 1/60 s
    int32_t m_bEffectStart = 0;  // the effect begins with the first frame that has it
    int32_t m_nMoveX = 0;
    int32_t m_nMoveY = 0;
    int32_t m_bInstantMove = 0;  // move the whole distance when the frame starts

    cCharaAnim();
    int Serialize(int nOp, cSerial* lpOther, cDataFile* lpFile, int nVersion) override;
};

// One frame of an effect animation.
class cEffectAnim : public cSerial
{
public:
    int32_t m_nFrame = 0;  // 64 x 64 cell of the effect picture
    int32_t m_nTime = 0;  // display time in 1/60 s
    int32_t m_nMoveX = 0;
    int32_t m_nMoveY = 0;
    int32_t m_bInstantMove = 0;

    cEffectAnim();
    int Serialize(int nOp, cSerial* lpOther, cDataFile* lpFile, int nVersion) override;
    // Frames of files before instant moves existed always moved at once.
    void Load(cDataFile* lpFile) override;
};

// A named sequence of animation frames; the two animation kinds differ only in their frame record.
template <class TFrame>
class cAnimPatBase : public cSerial
{
public:
    std::string m_szName;
    int16_t m_nPreviewImage = 0;  // image the editor previews the pattern with; the game ignores it
    VECTOR_CLASS<TFrame> m_vecAnim;

    cAnimPatBase() { Reset(); }
    // Empty name, one default frame.
    void Reset()
    {
        cSerial::Reset();
        m_vecAnim.resize(1);
    }
    int Serialize(int nOp, cSerial* lpOther, cDataFile* lpFile, int nVersion) override
    {
        cFieldList<cAnimPatBase> f(this, nOp, lpOther, lpFile, nVersion);
        f.Fields(&cAnimPatBase::m_szName, &cAnimPatBase::m_nPreviewImage, &cAnimPatBase::m_vecAnim);
        return f.Result();
    }
};

class cCharaAnimPat : public cAnimPatBase<cCharaAnim>
{
};

class cEffectAnimPat : public cAnimPatBase<cEffectAnim>
{
};

// A media file entry: its name, whether the name follows the file name, and the file's path.
class cEdFileEntry : public cSerial
{
public:
    std::string m_szName;
    int32_t m_bNameFromFile = 0;
    std::string m_szPath;  // relative to the project folder

    int Serialize(int nOp, cSerial* lpOther, cDataFile* lpFile, int nVersion) override;
};

// A picture for events (normally under image\picture\).
class cEdPicture : public cEdFileEntry
{
public:
    cEdPicture();
};

// A sound effect (a wave file, normally under wave\).
class cEdSound : public cEdFileEntry
{
public:
    cEdSound();
    void Reset();
};

// A music entry (ogg or MIDI, normally under bgm\).
class cEdBgm : public cEdFileEntry
{
public:
    int32_t m_nVolume = 0;  // percent; ogg only

    cEdBgm();
    void Reset();
    int Serialize(int nOp, cSerial* lpOther, cDataFile* lpFile, int nVersion) override;
};

// A background: tiled map chips, a tiled image or a plain colour, scrolled.
class cEdBack : public cSerial
{
public:
    std::string m_szName;
    int32_t m_nDrawType = 0;  // 0 map chips, 1 image, 2 colour
    int32_t m_nChipWidth = 0;
    int32_t m_nChipHeight = 0;
    std::string m_szPath;
    uint8_t m_byRed = 0;
    uint8_t m_byGreen = 0;
    uint8_t m_byBlue = 0;
    double m_dScrollX = 0.0;
    double m_dScrollY = 0.0;

    cEdBack();
    void Reset();
    int Serialize(int nOp, cSerial* lpOther, cDataFile* lpFile, int nVersion) override;
};

// One text of a help body.
class cEdHelpText : public cSerial
{
public:
    std::string m_szText;

    cEdHelpText();
    int Serialize(int nOp, cSerial* lpOther, cDataFile* lpFile, int nVersion) override;
};

// A help entry: listed by its heading under its parent heading.
class cEdHelp : public cSerial
{
public:
    std::string m_szParent;
    std::string m_szHeading;
    VECTOR_CLASS<cEdHelpText> m_vecText;

    cEdHelp();
    void Reset();
    int Serialize(int nOp, cSerial* lpOther, cDataFile* lpFile, int nVersion) override;
};
