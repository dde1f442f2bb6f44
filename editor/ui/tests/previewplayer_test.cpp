// The editor's preview player opens its wave files into five slots.
#include <gtest/gtest.h>

#include "editor/ui/PreviewPlayer.h"
#include "foundation/tests/LogTestSupport.h"

namespace previewplayer_test {

namespace {

class PreviewPlayerTest : public LogFilesTest
{
protected:
    void TearDown() override
    {
        m_Player.CloseAll();
        LogFilesTest::TearDown();
    }
    cMciPlayer m_Player;
};

TEST_F(PreviewPlayerTest, EditorSoundsOpenIntoFiveSlots)
{
    // Run in a folder without wave\: every slot stays closed, the count is kept.
    ASSERT_TRUE(m_Player.Open("waveaudio", EDITOR_WAVE_FILES));
    EXPECT_EQ(m_Player.GetCount(), 5);
    EXPECT_STREQ(EDITOR_WAVE_FILES[4], "wave\\free.wav");
}

}  // namespace

}  // namespace previewplayer_test
