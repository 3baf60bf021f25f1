/*
 * Defines the one shared Tvdata object and hands out its address.
 */
#include "Tvdata.h"

Tvdata Tvdata::m_tvdata;

Tvdata* Tvdata::GetInstance()
{
    return &m_tvdata;
}
