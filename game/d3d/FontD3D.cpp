// The Direct3D back-end of the fonts: a D3DX font drawn through a sprite, and its part in the device restore.
#include <d3dx9.h>

#include <cstdio>
#include <cstring>

#include "game/d3d/DDD3D.h"
#include "game/core/Font.h"

// The D3DX font and sprite of one font; registered with the device so that
// the device restore lets go of them before a reset and resets them after.
struct FONT_DEVICE final : cDDDeviceClient
{
    LPD3DXFONT lpFont = nullptr;
    LPD3DXSPRITE lpSprite = nullptr;
    bool bRegistered = false;

    HRESULT OnLostDevice() override
    {
        HRESULT hr = lpFont ? lpFont->OnLostDevice() : D3D_OK;
        const HRESULT hrSprite = lpSprite ? lpSprite->OnLostDevice() : D3D_OK;
        if (hr == D3D_OK)
            hr = hrSprite;
        return hr;
    }

    void OnResetDevice() override
    {
        if (lpFont)
            lpFont->OnResetDevice();
        if (lpSprite)
            lpSprite->OnResetDevice();
    }

    void ReleaseObjects()
    {
        if (lpSprite)
            lpSprite->Release();
        if (lpFont)
            lpFont->Release();
        lpSprite = nullptr;
        lpFont = nullptr;
    }
};

bool Font::CreateDeviceFont()
{
    ReleaseDeviceFont();
    LPDIRECT3DDEVICE9 lpDevice = DDGetDevice();
    if (!lpDevice)
        return false;
    D3DXFONT_DESCA desc = {};
    desc.Height = m_nCharHeight;
    desc.Width = 0;  // the face's own width
    desc.Weight = FW_NORMAL;
    desc.MipLevels = 1;
    desc.Italic = FALSE;
    desc.CharSet = SHIFTJIS_CHARSET;
    desc.OutputPrecision = OUT_DEFAULT_PRECIS;
    desc.Quality = DEFAULT_QUALITY;
    desc.PitchAndFamily = DEFAULT_PITCH;
    std::snprintf(desc.FaceName, sizeof(desc.FaceName), "%s", m_szFaceName);
    FONT_DEVICE* lpPart = new FONT_DEVICE;
    if (FAILED(D3DXCreateFontIndirectA(lpDevice, &desc, &lpPart->lpFont)) ||
        FAILED(D3DXCreateSprite(lpDevice, &lpPart->lpSprite))) {
        lpPart->ReleaseObjects();
        delete lpPart;
        return false;
    }
    m_nId = DDAddDeviceClient(lpPart);
    lpPart->bRegistered = true;
    m_lpDevice = lpPart;
    return true;
}

bool Font::BeginText(DD_SURFACE* lpTarget)
{
    if (!m_lpDevice || !m_lpDevice->lpSprite || !m_lpDevice->lpFont)
        return false;
    if (!DDBeginScene() || !DDSetRenderTarget(lpTarget))
        return false;
    if (FAILED(m_lpDevice->lpSprite->Begin(D3DXSPRITE_ALPHABLEND | D3DXSPRITE_SORT_TEXTURE)))
        return false;
    // The sprite's Begin turns on linear filtering, and the glyph quads do not
    // sit on their texel centres: a stroke one pixel thick (the long-vowel
    // mark, the kanji one) came out at a third of the text colour and looked
    // blank. The glyphs are copied texel for texel, as every other picture of
    // the game; the sprite's End puts the filters back.
    LPDIRECT3DDEVICE9 lpDevice = DDGetDevice();
    lpDevice->SetSamplerState(0, D3DSAMP_MINFILTER, D3DTEXF_POINT);
    lpDevice->SetSamplerState(0, D3DSAMP_MAGFILTER, D3DTEXF_POINT);
    return true;
}

void Font::DrawGlyph(int x, int y, const char* szChar)
{
    RECT rc = {x, y, x, y};
    m_lpDevice->lpFont->DrawTextA(m_lpDevice->lpSprite, szChar, static_cast<INT>(std::strlen(szChar)), &rc,
                                  DT_NOCLIP, m_dwColor);
}

void Font::MeasureGlyph(const char* szChar, int& nWidth, int& nHeight)
{
    nWidth = 0;
    nHeight = 0;
    if (!m_lpDevice || !m_lpDevice->lpFont)
        return;
    RECT rc = {0, 0, 0, 0};
    m_lpDevice->lpFont->DrawTextA(m_lpDevice->lpSprite, szChar, static_cast<INT>(std::strlen(szChar)), &rc,
                                  DT_CALCRECT, m_dwColor);
    nWidth = rc.right - rc.left;
    nHeight = rc.bottom - rc.top;
}

void Font::EndText()
{
    if (m_lpDevice && m_lpDevice->lpSprite)
        m_lpDevice->lpSprite->End();
}

void Font::OnLostDevice()
{
    if (m_lpDevice)
        m_lpDevice->OnLostDevice();
}

void Font::Restore()
{
    if (m_lpDevice)
        m_lpDevice->OnResetDevice();
}

void Font::ReleaseDeviceFont()
{
    if (!m_lpDevice)
        return;
    if (m_lpDevice->bRegistered)
        DDRemoveDeviceClient(m_lpDevice);
    m_lpDevice->ReleaseObjects();
    delete m_lpDevice;
    m_lpDevice = nullptr;
}
