#pragma once

#include "UIServiceSlot.h"

class UILoginData;

// Starts a login from the login window. Provided by LoginController.
class IUILoginRequester
{
public:
    virtual ~IUILoginRequester();

    // Takes the record over.
    virtual void Login(UILoginData* data) = 0;
};
