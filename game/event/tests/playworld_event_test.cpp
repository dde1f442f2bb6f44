// The play-test runner and sound recorder as event tests use them: a scene that waits for a key and answers with a sound.
#include "game/core/Input.h"
#include "game/core/Sound.h"
#include "game/playtest/PlayWorld.h"

#include <gtest/gtest.h>

namespace playworld_event_test {

namespace {

// Waits for button 1, plays the decide sound through the window thread and
// the message-advance sound directly (as the event thread's requests do),
// then ends.
class KeyWaitScene : public cScene
{
public:
    KeyWaitScene() { SetStates({SceneState(&KeyWaitScene::Wait)}); }
    void Run() override { RunStates(0xFF); }
    void FadeIn() override { m_nState = 1; }
    void FadeOut() override {}
    void Wait()
    {
        if (InputDevices().At(0).m_wButton & 1) {
            PlaySoundEffect(1);
            PlaySoundEntry(13);
            m_nState = LastState();
        }
    }
};

class PlayWorldEvent : public PlayWorld {};

TEST_F(PlayWorldEvent, ScriptedKeysDriveTheSceneAndEverySoundIsRecorded)
{
    SoundRecorder sounds;
    KeyWaitScene scene;
    // A held button is reported once: the second frame of the hold does nothing.
    const std::vector<int> states = RunSceneFrames(scene, {{0, 2}, {0, 0}, {0, 1}, {0, 1}}, 5);
    EXPECT_EQ(states, (std::vector<int>{1, 1, 2, 2, 2}));
    EXPECT_EQ(sounds.Plays(), (std::vector<std::pair<int, int>>{{1, 0}, {13, 1}}));
}

}  // namespace

}  // namespace playworld_event_test
