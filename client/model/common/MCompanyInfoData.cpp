/*
 * Defines the defaulted constructor and destructor of the company record out of line.
 */
#include "MCompanyInfoData.h"

MCompanyInfoData::MCompanyInfoData() = default;

MCompanyInfoData::~MCompanyInfoData() = default;
