#include "LoginTestSupport.h"

#include "ClientExit.h"
#include "DbUiService.h"
#include "DbUiSystemConfigService.h"
#include "ProcessLine.h"
#include "TvprotoTesting.h"
#include "UIMessageBox.h"
#include "WindowAnswerer.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryFile>

#include <cstdio>
#include <unistd.h>

namespace LoginTest {

StdoutCapture::StdoutCapture()
{
    QTemporaryFile file(QDir::tempPath() + QStringLiteral("/login-stdout-XXXXXX"));
    // The file must outlive this local object, as it is reopened by name below; the destructor
    // removes it.
    file.setAutoRemove(false);
    file.open();
    m_path = file.fileName();
    file.close();
    // Text still in the buffer belongs to the old output and would otherwise land in the capture.
    std::fflush(stdout);
    m_savedFd = dup(STDOUT_FILENO);
    FILE* target = std::fopen(m_path.toLocal8Bit().constData(), "w");
    // Descriptor 1 now shares the open file, so closing the stream below does not end the capture.
    dup2(fileno(target), STDOUT_FILENO);
    std::fclose(target);
}

StdoutCapture::~StdoutCapture()
{
    // Flushed before the switch back, or the last captured text would reach the real output.
    std::fflush(stdout);
    dup2(m_savedFd, STDOUT_FILENO);
    close(m_savedFd);
    QFile::remove(m_path);
}

QByteArray StdoutCapture::Text()
{
    std::fflush(stdout);
    return TestSupport::ReadAll(m_path);
}

QStringList StdoutCapture::BodiesTo(const QString& receiver)
{
    QStringList bodies;
    for (const QByteArray& line : Text().split('\n')) {
        ProcessMessage message;
        if (ProcessLine::Parse(line, &message) && message.receiver == receiver)
            bodies << ProcessLine::DecodeBody(message.body);
    }
    return bodies;
}

void LoginFixture::SetUp()
{
    ASSERT_TRUE(m_home.IsValid());
    DbUiService::Release();
    TvprotoTesting::Reset();
    AnswerWindows<UIMessageBox>([this](UIMessageBox* box) {
        m_boxTexts << box->Content();
    });
    m_exitRecorder = QObject::connect(ClientExit::GetInstance(), &ClientExit::S_Exit,
                                      [this](int code) { m_exitCodes << code; });
}

void LoginFixture::TearDown()
{
    QObject::disconnect(m_exitRecorder);
    // The answerer holds this fixture, so it must not outlast the test.
    AnswerWindows<UIMessageBox>(nullptr);
    TvprotoTesting::Reset();
    DbUiService::Release();
}

QString LoginFixture::LocalSettingsPath() const
{
    return qEnvironmentVariable("APPDATA") + QStringLiteral("/TOVIRAIM/locSetting.conf");
}

void LoginFixture::WriteLocalSettings(const QString& currentJson, const QStringList& accountJsons)
{
    QDir().mkpath(QFileInfo(LocalSettingsPath()).path());
    QString text = QStringLiteral("{");
    if (!currentJson.isEmpty())
        text += QStringLiteral("\"currentaccount\": %1, ").arg(currentJson);
    text += QStringLiteral("\"accountlist\": [%1]}").arg(accountJsons.join(QStringLiteral(", ")));
    ASSERT_TRUE(TestSupport::WriteAll(LocalSettingsPath(), text.toUtf8()));
    DbUiService::GetInstance()->SystemConfigService()->LoadLocalConfig();
}

} // namespace LoginTest
