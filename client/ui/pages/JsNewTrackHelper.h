#pragma once

#include "BaseJsPageHelper.h"

// The bridge of the visitor-track page, published as "trackObj".
class JsNewTrackHelper : public BaseJsPageHelper
{
    Q_OBJECT

public:
    JsNewTrackHelper();

    // The page loads this visitor's track itself, with the agent's token as
    // it is at this call. Out of sight, the latest waits.
    void InitData(const QString& staticId, const QString& vid, const QString& ip);
};
