// The sound library the client loads when it first plays a sound: a player
// of the shipped notification sound either plays to its end or reports why
// it cannot, so a message tip never waits for it; a missing library is told.
#include "SoundLibrary.h"
#include "TestSupport.h"
#include "TvTestTime.h"

#include <QFile>
#include <QObject>
#include <QSignalSpy>
#include <QThread>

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

// The library is loaded on a worker: the call returns before it is looked
// up, every caller waiting is told on its own thread once it is, and a caller
// gone by then is not.
TEST(PlatformSoundBackground, TheLibraryLoadsOnAWorkerAndTellsItsCallers)
{
    const QString library = TestSupport::BinDir() + "/./libTvSound.so";
    if (!QFile::exists(library))
        GTEST_SKIP() << "built without Phonon";
    ASSERT_FALSE(SoundLibrary::IsLoaded(library));
    QObject owner;
    auto gone = std::make_unique<QObject>();
    int told = 0;
    bool onGuiThread = true;
    bool goneTold = false;
    SoundLibrary::LoadInBackground(&owner, [&] {
        ++told;
        onGuiThread = onGuiThread && QThread::currentThread() == owner.thread();
    }, library);
    SoundLibrary::LoadInBackground(gone.get(), [&] { goneTold = true; }, library);
    SoundLibrary::LoadInBackground(&owner, [&] { ++told; }, library);
    gone.reset();
    EXPECT_FALSE(SoundLibrary::IsLoaded(library));
    EXPECT_EQ(told, 0);
    ASSERT_TRUE(TvTestTime::WaitFor([&] { return told == 2; }, 10000));
    EXPECT_TRUE(onGuiThread);
    EXPECT_FALSE(goneTold);
    EXPECT_TRUE(SoundLibrary::IsLoaded(library));

    QString error;
    EXPECT_NE(SoundLibrary::CreatePlayer(TestSupport::BinDir() + "/wav/msg.wav", &owner, &error, library), nullptr)
        << error.toStdString();
    // Once loaded, a caller is told at once.
    SoundLibrary::LoadInBackground(&owner, [&] { ++told; }, library);
    EXPECT_EQ(told, 3);
}

// A missing library is looked up on the worker too and reported as missing.
TEST(PlatformSoundBackground, AMissingLibraryIsToldAfterTheWorker)
{
    const QString library = TestSupport::BinDir() + "/libNoSoundHere.so";
    QObject owner;
    bool told = false;
    SoundLibrary::LoadInBackground(&owner, [&] { told = true; }, library);
    ASSERT_TRUE(TvTestTime::WaitFor([&] { return told; }, 10000));
    QString error;
    EXPECT_EQ(SoundLibrary::CreatePlayer("x.wav", &owner, &error, library), nullptr);
    EXPECT_TRUE(error.contains("not found")) << error.toStdString();
}

} // namespace
