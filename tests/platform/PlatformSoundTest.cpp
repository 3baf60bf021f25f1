// The sound library the client loads when it first plays a sound: a player
// of the shipped notification sound either plays to its end or reports why
// it cannot, so a message tip never waits for it; a missing library is told.
#include "SoundLibrary.h"
#include "TestSupport.h"
#include "TvTestTime.h"

#include <QFile>
#include <QObject>
#include <QSignalSpy>

#include <gtest/gtest.h>

#include <memory>

namespace {

TEST(PlatformSound, ThePlayerEndsOrFailsAndAMissingLibraryIsTold)
{
    const QString library = TestSupport::BinDir() + "/libTvSound.so";
    if (!QFile::exists(library))
        GTEST_SKIP() << "built without Phonon";
    QObject owner;
    QString error;
    QObject* player = SoundLibrary::CreatePlayer(TestSupport::BinDir() + "/wav/msg.wav", &owner, &error, library);
    ASSERT_NE(player, nullptr) << error.toStdString();
    EXPECT_EQ(player->parent(), &owner);
    QSignalSpy finished(player, SIGNAL(finished()));
    QSignalSpy failed(player, SIGNAL(failed(QString)));
    ASSERT_TRUE(QMetaObject::invokeMethod(player, "play"));
    EXPECT_TRUE(TvTestTime::WaitFor([&] { return finished.count() + failed.count() > 0; }, 10000));
    EXPECT_TRUE(QMetaObject::invokeMethod(player, "stop"));

    EXPECT_EQ(SoundLibrary::CreatePlayer("x.wav", &owner, &error, TestSupport::BinDir() + "/libNoSound.so"),
              nullptr);
    EXPECT_TRUE(error.contains("not found")) << error.toStdString();
}

} // namespace
