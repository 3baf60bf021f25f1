/*
 * Defines the interface's virtual destructor once, outside the header.
 */
#include "IUIChatRecordRequester.h"

IUIChatRecordRequester::~IUIChatRecordRequester() = default;
