/*
 * Defines the virtual destructor out of line, giving the vtable one home.
 */
#include "IUIFramePresenter.h"

IUIFramePresenter::~IUIFramePresenter() = default;
