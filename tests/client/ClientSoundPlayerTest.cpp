// The client's notification sound: the sound library is loaded on a worker
// when the first sound is played, and that first sound still plays (it ends
// or fails, so a message tip never waits for it).
#include "PhononSoundPlayer.h"
#include "SoundLibrary.h"
#include "TestSupport.h"
#include "TvTestTime.h"

#include <QFile>
#include <QSignalSpy>

#include <gtest/gtest.h>

namespace {

TEST(ClientSoundPlayer, TheFirstSoundPlaysOnceItsLibraryHasLoaded)
{
    // A path of its own: this process has not looked it up yet.
    const QString library = TestSupport::BinDir() + "//libTvSound.so";
    if (!QFile::exists(library))
        GTEST_SKIP() << "built without Phonon";
    ASSERT_FALSE(SoundLibrary::IsLoaded(library));
    PhononSoundPlayer player(TestSupport::BinDir() + "/wav/msg.wav", library);
    QSignalSpy ended(&player, &IUISoundPlayer::S_Finished);
    player.Play();
    // Not loaded on this thread within the call.
    EXPECT_FALSE(SoundLibrary::IsLoaded(library));
    ASSERT_TRUE(TvTestTime::WaitFor([&] { return SoundLibrary::IsLoaded(library); }, 10000));
    EXPECT_TRUE(TvTestTime::WaitFor([&] { return ended.count() > 0; }, 10000));
    EXPECT_NE(player.findChild<QObject*>(), nullptr) << "the library made no player";

    // A second sound of the loaded library plays too.
    PhononSoundPlayer second(TestSupport::BinDir() + "/wav/msg.wav", library);
    QSignalSpy secondEnded(&second, &IUISoundPlayer::S_Finished);
    second.Play();
    EXPECT_NE(second.findChild<QObject*>(), nullptr);
    EXPECT_TRUE(TvTestTime::WaitFor([&] { return secondEnded.count() > 0; }, 10000));
}

} // namespace
