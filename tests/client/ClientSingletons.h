#pragma once

// The client's signal bus and the agent's personal settings, as the tests reach
// them: one definition for every test source of a batch.

#include "CommonSignalController.h"
#include "DbUiPersonalConfigService.h"
#include "DbUiService.h"

inline CommonSignalController* Bus()
{
    return CommonSignalController::GetInstance();
}

inline DbUiPersonalConfigService* Personal()
{
    return DbUiService::GetInstance()->PersonalConfigService();
}
