#pragma once

#include "FakeGlobalHotKey.h"
#include "ScopedPlatformInstance.h"
#include "TestSupport.h"

#include <QByteArray>
#include <QList>
#include <QMetaObject>
#include <QString>
#include <QStringList>

#include <gtest/gtest.h>

namespace LoginTest {

// Collects what the process writes on its standard output (the process
// message lines) while the object lives.
class StdoutCapture
{
public:
    StdoutCapture();
    ~StdoutCapture();
    // What was written so far.
    QByteArray Text();
    // Decoded bodies of the process message lines to the given receiver.
    QStringList BodiesTo(const QString& receiver);

private:
    QString m_path;
    int m_savedFd = -1;
};

// A clean data library, protocol stand-in and home folder for one test; modal
// boxes are answered at once and recorded, and the process end is recorded
// instead of taken.
class LoginFixture : public ::testing::Test
{
protected:
    void SetUp() override;
    void TearDown() override;

    // Writes "locSetting.conf" (passwords in plain text here, stored encoded)
    // and loads it into the data library.
    void WriteLocalSettings(const QString& currentJson, const QStringList& accountJsons);
    QString LocalSettingsPath() const;

    TestSupport::ScopedHome m_home;
    FakeGlobalHotKey m_hotKey;
    ScopedPlatformInstance<IGlobalHotKey> m_useHotKey{&m_hotKey};
    QStringList m_boxTexts;
    // The command line the login form is made with: the program alone.
    QStringList m_arguments{QStringLiteral("ToviraClient_EP")};
    // The codes the client ended with; the test program goes on.
    QList<int> m_exitCodes;
    QMetaObject::Connection m_exitRecorder;
};

} // namespace LoginTest
