/*
 * Holds the one out-of-line definition of the interface's virtual destructor.
 */
#include "IUIChatSender.h"

IUIChatSender::~IUIChatSender() = default;
