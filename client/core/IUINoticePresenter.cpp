/*
 * Anchors the interface: its destructor is defined once, not per includer.
 */
#include "IUINoticePresenter.h"

IUINoticePresenter::~IUINoticePresenter() = default;
