/*
 * Gives every test a temporary home and a newly created DbUiService, and supplies the paths and
 * file helpers that the settings tests share. SetUp checks the home before it recreates the
 * registry, and TearDown releases the registry again, so values held by one test's stores do not
 * reach the next.
 */
#pragma once

#include "DbUiService.h"
#include "LogHelper.h"
#include "TestSupport.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <gtest/gtest.h>

#include <ostream>

// Readable texts in failure messages.
inline void PrintTo(const QString& text, std::ostream* os)
{
    *os << '"' << text.toStdString() << '"';
}

// Fresh stores in a temporary application-data root for every test.
class SettingsFixture : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_home.IsValid());
        DbUiService::Release();
        m_registry = DbUiService::GetInstance();
    }

    void TearDown() override
    {
        DbUiService::Release();
        LogHelper::GetInstance()->Init("0");
    }

    QString AppDataRoot() const { return m_home.Path() + "/appdata/TOVIRAIM"; }
    QString UserDir(const QString& userId) const { return AppDataRoot() + "/" + userId; }
    QString ProgramDir() const
    {
        QDir(m_home.Path()).mkpath("program");
        return m_home.Path() + "/program";
    }

    // Creates missing parent folders first, so a test can place a settings file before anything
    // has been saved for that agent.
    static bool Write(const QString& path, const QByteArray& content)
    {
        QDir().mkpath(QFileInfo(path).absolutePath());
        return TestSupport::WriteAll(path, content);
    }

    static QFile::Permissions GroupOrOther()
    {
        return QFile::ReadGroup | QFile::WriteGroup | QFile::ExeGroup | QFile::ReadOther | QFile::WriteOther
               | QFile::ExeOther;
    }

    TestSupport::ScopedHome m_home;
    DbUiService* m_registry = nullptr;
};
