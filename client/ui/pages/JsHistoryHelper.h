#pragma once

#include "BaseJsPageHelper.h"

// The bridge of the chat-history page, published as "historyObj".
class JsHistoryHelper : public BaseJsPageHelper
{
    Q_OBJECT

public:
    JsHistoryHelper();

    // The page loads the history of this chat itself; the token is the one
    // copied when the bridge was made. Out of sight, the latest waits.
    void InitData(const QString& chatId, const QString& staticId, const QString& vid, const QString& ip);
};
