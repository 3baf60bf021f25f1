/*
 * Keeps the virtual destructor's one definition here, out of the header.
 */
#include "IUILoginRequester.h"

IUILoginRequester::~IUILoginRequester() = default;
