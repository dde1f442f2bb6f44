// The message action: text items made, reused, replaced or erased by their IDs, shown until a key, for a time or until the stage ends.
#include <iterator>
#include <string>

#include "game/core/Input.h"
#include "game/core/Scene.h"
#include "game/event/EventThread.h"
#include "game/event/TextItem.h"
#include "game/map/MapScene.h"

namespace {

// Runs the map events' message and picture actions. The first call of an action, at m_nActionStep
// 0, sets up an item from the action's integer values. Later calls redraw the map and return 0
// until a key or a frame count ends the wait, then remove the item and return 1. Text items and
// pictures live in two lists of the scene, and m_nCurMessage and m_nCurPicture hold the list
// position of the one being waited for. A message can own a picture, linked by pointers both ways,
// so replacing a message or ending its wait removes its picture too.
constexpr int32_t SOUND_MESSAGE = 13;
constexpr int BUTTON_ADVANCE = 0x01;
constexpr int FRAMES_PER_TENTH = 6;  // at 60 frames a second

// Codes 0 and 2 hold the event at this action until the wait ends and the item is removed. Code 1
// lets the event go on after one draw and leaves the item in its list.
enum TIME_CODE
{
    TIME_UNTIL_KEY = 0,
    TIME_UNTIL_STAGE_END = 1,
    TIME_FOR_A_TIME = 2,
};

// Values of the message action.
enum MESSAGE_VALUE
{
    MSG_POS = 0,
    MSG_CELL_X = 1,
    MSG_CELL_Y = 2,
    MSG_OFFSET_X = 3,
    MSG_OFFSET_Y = 4,
    MSG_KEEP_ON_SCREEN = 5,
    MSG_FOLLOW = 6,
    MSG_TIME_CODE = 7,
    MSG_TIME = 8,
    MSG_BUTTON_TOGGLE = 9,
    MSG_WINDOW = 10,
    MSG_SIZE_MODE = 11,
    MSG_AUTO_UPDATE = 12,
    MSG_HAS_ID = 13,
    MSG_ID = 14,
    MSG_ERASE = 15,
    MSG_PICTURE = 16,
    MSG_PICTURE_NO = 17,
    MSG_PICTURE_PLACE = 18,
    MSG_PICTURE_X = 19,
    MSG_PICTURE_Y = 20,
    MSG_PICTURE_MIRROR_X = 21,
    MSG_PICTURE_MIRROR_Y = 22,
    MSG_PICTURE_ALPHA = 23,
    MSG_PICTURE_ZOOM = 25,
};

// Values of the picture action.
enum PICTURE_VALUE
{
    PIC_NO = 0,
    PIC_HAS_ID = 1,
    PIC_ID = 2,
    PIC_ERASE = 3,
    PIC_POS = 4,
    PIC_CELL_X = 5,
    PIC_CELL_Y = 6,
    PIC_OFFSET_X = 7,
    PIC_OFFSET_Y = 8,
    PIC_MIRROR_X = 9,
    PIC_MIRROR_Y = 10,
    PIC_ALPHA = 11,
    PIC_KEEP_ON_SCREEN = 12,
    PIC_FOLLOW = 13,
    PIC_ZOOM = 14,
    PIC_TIME_CODE = 15,
    PIC_TIME = 16,
    PIC_BUTTON_TOGGLE = 17,
};

int32_t ActValue(const cEventAct& act, int32_t i)
{
    return act.m_vecInt.At(i);
}

std::string ActText(const cEventAct& act)
{
    // A message action may carry no text at all, and then there is no entry 0 to read.
    return act.m_vecText.empty() ? std::string() : act.m_vecText.At(0);
}

// Tenths of a second as frames at the current rate.
int32_t TenthsToFrames(int32_t nTenths)
{
    // 15 tenths make 90 frames at 60 frames a second and 45 at 30; a fraction is cut off.
    return static_cast<int32_t>(nTenths * FRAMES_PER_TENTH / (60.0 / SceneManager.m_nFrameRate));
}

} // namespace

// Returns 1 when an item is ready to be shown and 0 when the action only erased, or had nothing to
// erase, so that the caller ends at once.
int cMapScene::SetupMessage()
{
    const cEventAct& act = *m_pAction;
    const std::string strRaw = ActText(act);
    auto v = [&](int32_t i) { return ActValue(act, i); };
    // end() means "none" for both iterators: itAt left there appends a new item, and itReuse left
    // there means no old item can take the new text.
    auto itAt = m_listTextItems.end();
    auto itReuse = m_listTextItems.end();
    if (v(MSG_HAS_ID)) {
        auto it = m_listTextItems.begin();
        while (it != m_listTextItems.end() && !(it->m_bHasId && it->m_nId == v(MSG_ID)))
            ++it;
        if (it != m_listTextItems.end()) {
            // The old picture goes whether the item is erased, reused or replaced. The pointer is
            // cleared because a reused item would otherwise keep the address of an erased picture.
            if (it->m_lpPicture) {
                RemovePicture(it->m_lpPicture);
                it->m_lpPicture = nullptr;
            }
            if (v(MSG_ERASE)) {
                it->RemoveSurface();
                m_listTextItems.erase(it);
                return 0;
            }
            // The codes are expanded in a copy, since the size depends on the final text, while
            // the item itself is given the raw text.
            std::string strText = strRaw;
            ExpandTextCodes(strText);
            // Measured as this message sizes its window: an item shown before
            // with the other mode has another surface to draw from.
            const TEXT_ITEM_SIZE size = TextItem::Measure(v(MSG_SIZE_MODE), strText);
            if (size.nWidth == it->m_nWidth && size.nHeight == it->m_nHeight) {
                itReuse = it;
            } else {
                it->RemoveSurface();
                // The erase returns the next position, so the replacement is inserted where the
                // old item stood and keeps its turn in the drawing order.
                itAt = m_listTextItems.erase(it);
            }
        } else if (v(MSG_ERASE)) {
            return 0;
        }
    } else if (v(MSG_ERASE)) {
        return 0;
    }
    const int32_t nFrames = TenthsToFrames(v(MSG_TIME));
    auto itItem = itReuse;
    if (itReuse != m_listTextItems.end()) {
        itReuse->Reset(strRaw.c_str(), v(MSG_POS), v(MSG_CELL_X), v(MSG_CELL_Y), v(MSG_OFFSET_X), v(MSG_OFFSET_Y),
                       v(MSG_KEEP_ON_SCREEN), v(MSG_FOLLOW), v(MSG_TIME_CODE), nFrames, v(MSG_BUTTON_TOGGLE), 0, 0,
                       v(MSG_AUTO_UPDATE), v(MSG_WINDOW), v(MSG_SIZE_MODE), v(MSG_HAS_ID), v(MSG_ID));
    } else {
        itItem = m_listTextItems.insert(
            itAt, TextItem(strRaw.c_str(), v(MSG_POS), v(MSG_CELL_X), v(MSG_CELL_Y), v(MSG_OFFSET_X), v(MSG_OFFSET_Y),
                           v(MSG_KEEP_ON_SCREEN), v(MSG_FOLLOW), v(MSG_TIME_CODE), nFrames, v(MSG_BUTTON_TOGGLE), 0, 0,
                           v(MSG_AUTO_UPDATE), v(MSG_WINDOW), v(MSG_SIZE_MODE), v(MSG_HAS_ID), v(MSG_ID)));
    }
    if (v(MSG_TIME_CODE) == TIME_UNTIL_KEY)
        RequestList_Add(EVENT_REQUEST_SOUND, SOUND_MESSAGE, 0);
    // Kept as a position rather than an iterator; later calls check it against the list's size
    // before they walk to the item.
    m_nCurMessage = static_cast<int32_t>(std::distance(m_listTextItems.begin(), itItem));
    if (v(MSG_PICTURE)) {
        m_listPictures.push_back(EventPicture::Create(
            v(MSG_PICTURE_NO), 0, 0, 0, v(MSG_PICTURE_X), v(MSG_PICTURE_Y), 1, 1, v(MSG_PICTURE_ZOOM),
            v(MSG_PICTURE_MIRROR_X), v(MSG_PICTURE_MIRROR_Y), v(MSG_PICTURE_ALPHA), v(MSG_TIME_CODE), v(MSG_TIME),
            v(MSG_BUTTON_TOGGLE), 0, 0, 0, 0, 0, &*itItem, v(MSG_PICTURE_PLACE)));
        // The address is taken from the stored element after the push, not from the temporary that
        // Create returned. RemovePicture later finds the picture by this address.
        itItem->m_lpPicture = &m_listPictures.back();
        m_nCurPicture = static_cast<int32_t>(m_listPictures.size()) - 1;
    }
    return 1;
}

void cMapScene::RemoveCurrentMessage()
{
    if (m_nCurMessage < 0 || m_nCurMessage >= static_cast<int32_t>(m_listTextItems.size()))
        return;
    auto it = std::next(m_listTextItems.begin(), m_nCurMessage);
    it->RemoveSurface();
    // Read before the erase, because the item that holds the pointer is gone afterwards.
    const EventPicture* lpPicture = it->m_lpPicture;
    m_listTextItems.erase(it);
    if (lpPicture)
        RemovePicture(lpPicture);
}

// A position outside the list is ignored, so callers may pass m_nCurPicture unchecked.
void cMapScene::RemovePictureAt(int32_t nAt)
{
    if (nAt < 0 || nAt >= static_cast<int32_t>(m_listPictures.size()))
        return;
    auto it = std::next(m_listPictures.begin(), nAt);
    it->RemoveSurface();
    m_listPictures.erase(it);
}

void cMapScene::RemovePicture(const EventPicture* lpPicture)
{
    int32_t nAt = 0;
    for (const EventPicture& picture : m_listPictures) {
        // Matched by address, not by content. The pointer is only compared, so null simply finds
        // nothing.
        if (&picture == lpPicture) {
            RemovePictureAt(nAt);
            // The loop has to stop here: the erase has just invalidated the element it stands on.
            return;
        }
        ++nAt;
    }
}

// Makes the action's picture and returns 1, or returns 0 when the action only erases. An old
// picture with the same ID is always removed first, with no reuse by size as messages have.
int cMapScene::SetupPicture()
{
    const cEventAct& act = *m_pAction;
    auto v = [&](int32_t i) { return ActValue(act, i); };
    int32_t nSlot = -1;
    if (v(PIC_HAS_ID)) {
        int32_t nAt = 0;
        auto it = m_listPictures.begin();
        while (it != m_listPictures.end() && !(it->m_bHasId && it->m_nId == v(PIC_ID))) {
            ++it;
            ++nAt;
        }
        if (it != m_listPictures.end()) {
            // This invalidates the iterator, so only the counted position nAt is used from here
            // on.
            RemovePictureAt(nAt);
            if (v(PIC_ERASE))
                return 0;
            nSlot = nAt;
        } else if (v(PIC_ERASE)) {
            return 0;
        }
    } else if (v(PIC_ERASE)) {
        return 0;
    }
    EventPicture picture = EventPicture::Create(
        v(PIC_NO), v(PIC_POS), v(PIC_CELL_X), v(PIC_CELL_Y), v(PIC_OFFSET_X), v(PIC_OFFSET_Y), v(PIC_KEEP_ON_SCREEN),
        v(PIC_FOLLOW), v(PIC_ZOOM), v(PIC_MIRROR_X), v(PIC_MIRROR_Y), v(PIC_ALPHA), v(PIC_TIME_CODE), v(PIC_TIME),
        v(PIC_BUTTON_TOGGLE), 0, v(PIC_HAS_ID), v(PIC_ID), nSlot >= 0, nSlot, nullptr, 0);
    if (nSlot >= 0) {
        // With three pictures and the middle one replaced, the removal leaves two and the insert
        // at 1 puts the third back at 2. If the last one was replaced, the position equals the
        // list's size and the insert appends.
        m_listPictures.insert(std::next(m_listPictures.begin(), nSlot), picture);
        m_nCurPicture = nSlot;
    } else {
        m_listPictures.push_back(picture);
        m_nCurPicture = static_cast<int32_t>(m_listPictures.size()) - 1;
    }
    if (v(PIC_TIME_CODE) == TIME_UNTIL_KEY)
        RequestList_Add(EVENT_REQUEST_SOUND, SOUND_MESSAGE, 0);
    return 1;
}

int cMapScene::EAct_Picture()
{
    // Setup runs only on the first call; repeating it on each frame would add or rebuild the
    // picture every time.
    if (m_nActionStep == 0) {
        if (!SetupPicture())
            return 1;
        m_nActionStep = 1;
    }
    switch (ActValue(*m_pAction, PIC_TIME_CODE)) {
    case TIME_UNTIL_KEY:
        if (!(InputDevices().At(0).m_wButton & BUTTON_ADVANCE)) {
            DrawMap();
            return 0;
        }
        RequestList_Add(EVENT_REQUEST_SOUND, SOUND_MESSAGE, 0);
        RemovePictureAt(m_nCurPicture);
        return 1;
    case TIME_FOR_A_TIME:
        // The count drops before the test: m_nFrames of 2 draws the map on two calls, and the
        // third reaches -1, removes the picture and ends. A position outside the list skips the
        // countdown and ends the action.
        if (m_nCurPicture >= 0 && m_nCurPicture < static_cast<int32_t>(m_listPictures.size()) &&
            --std::next(m_listPictures.begin(), m_nCurPicture)->m_nFrames >= 0) {
            DrawMap();
            return 0;
        }
        RemovePictureAt(m_nCurPicture);
        return 1;
    default:
        DrawMap();
        return 1;
    }
}

void cMapScene::UpdatePictures(DD_SURFACE* lpTarget, int32_t nPictureArg)
{
    // Drawn in list order, which is why a replaced picture goes back to its old position.
    for (EventPicture& picture : m_listPictures)
        picture.Draw(lpTarget, picture.m_lpSurface);
}

int cMapScene::EAct_Message()
{
    if (m_nActionStep == 0) {
        if (!SetupMessage())
            return 1;
        m_nActionStep = 1;
    }
    switch (ActValue(*m_pAction, MSG_TIME_CODE)) {
    case TIME_UNTIL_KEY:
        if (!(InputDevices().At(0).m_wButton & BUTTON_ADVANCE)) {
            DrawMap();
            return 0;
        }
        RequestList_Add(EVENT_REQUEST_SOUND, SOUND_MESSAGE, 0);
        RemoveCurrentMessage();
        return 1;
    case TIME_FOR_A_TIME: {
        if (m_nCurMessage >= 0 && m_nCurMessage < static_cast<int32_t>(m_listTextItems.size())) {
            TextItem& item = *std::next(m_listTextItems.begin(), m_nCurMessage);
            // Counts as the picture action does: 0 frames ends on the first call without a draw.
            if (--item.m_nFrames >= 0) {
                DrawMap();
                return 0;
            }
        }
        RemoveCurrentMessage();
        return 1;
    }
    default:
        DrawMap();
        return 1;
    }
}

void cMapScene::DrawTextItems(DD_SURFACE* lpTarget, int32_t nPictureArg)
{
    for (auto it = m_listTextItems.begin(); it != m_listTextItems.end();) {
        // A nonzero result from Update means the item is finished. The iterator must come from the
        // erase, since the old one is no longer valid.
        if (it->Update(lpTarget, nPictureArg))
            it = m_listTextItems.erase(it);
        else
            ++it;
    }
}
