#pragma once

#include "DbUiCommonWordService.h"
#include "DbUiPersonalConfigService.h"
#include "DbUiService.h"
#include "IBaseProtocolAgent.h"

#include <QObject>
#include <QStringList>

// A protocol agent that records what the stores ask and answers a settings
// request later, through the event loop, as the protocol library does.
class SettingsFakeAgent : public QObject, public IBaseProtocolAgent
{
    Q_OBJECT

public:
    int getSettingCalls = 0;
    QStringList savedDocuments;
    bool answers = true;
    QString answerCode = "200";
    QString answerBody;

    void DoGetSetting() override
    {
        ++getSettingCalls;
        if (!answers)
            return;
        const QString code = answerCode;
        const QString body = answerBody;
        QMetaObject::invokeMethod(
            this,
            [this, code, body] {
                DbUiService* registry = DbUiService::GetInstance();
                registry->PersonalConfigService()->DoGetSettingFinished(code, QString(), body);
                registry->CommonWordService()->DoGetSettingFinished(code, QString(), body);
                emit S_Answered();
            },
            Qt::QueuedConnection);
    }

    void DoSaveSetting(const QString& json) override { savedDocuments.append(json); }

signals:
    void S_Answered();
};
