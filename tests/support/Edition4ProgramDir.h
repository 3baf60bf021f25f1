#pragma once

// A folder of the built programs whose system settings name edition 4.

#include "TestSupport.h"

#include <QDir>
#include <QFile>
#include <QStringList>
#include <QTemporaryDir>

#include <unistd.h>

// A program folder like the shipped one whose system settings name edition 4,
// in the test's own temporary folder: a shared build tree and the folder
// above it stay as they are.
class Edition4ProgramDir
{
public:
    // programs: binaries hard-linked (copied where the temporary folder lies on
    // another file system), not symlinked: their own folder is where they look.
    explicit Edition4ProgramDir(const QStringList& programs = {QStringLiteral("ToviraClient_EP")})
    {
        const QDir bin(TestSupport::BinDir());
        for (const QString& name : bin.entryList(QDir::Files | QDir::Dirs | QDir::NoDotAndDotDot)) {
            if (name == QLatin1String("system.conf"))
                continue;
            const QString from = bin.filePath(name);
            const QString to = m_dir.filePath(name);
            if (programs.contains(name))
                m_ok = m_ok && (::link(QFile::encodeName(from).constData(), QFile::encodeName(to).constData()) == 0
                                || QFile::copy(from, to));
            else
                m_ok = m_ok && QFile::link(from, to);
        }
        QByteArray system = TestSupport::ReadAll(bin.filePath("system.conf"));
        system.replace("\"ismedical\" : \"0\"", "\"ismedical\" : \"4\"");
        m_ok = m_ok && system.contains("\"ismedical\" : \"4\"") && TestSupport::WriteAll(m_dir.filePath("system.conf"), system);
    }

    bool IsValid() const { return m_dir.isValid() && m_ok; }
    QString Program(const QString& name = QStringLiteral("ToviraClient_EP")) const { return m_dir.filePath(name); }

private:
    QTemporaryDir m_dir;
    bool m_ok = true;
};
