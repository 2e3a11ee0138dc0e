// The value tables of the pages' lists that more than one page uses.
#pragma once

#include "dimparpage.h"

// Terminators: value 9 has a string but no entry in the lists.
inline constexpr DimChoice kDimTerminatorChoices[] = {{1, 12308}, {2, 12306}, {3, 12304}, {4, 12302}, {5, 12300},
                                                      {6, 12291}, {7, 12289}, {8, 12299}, {9, 12297}};
inline constexpr DimChoiceTable kDimTerminatorTable{kDimTerminatorChoices, 12291, 6};
inline constexpr std::initializer_list<UINT> kDimTerminatorEntries = {12308, 12306, 12304, 12302,
                                                                      12300, 12291, 12289, 12299};

// The four-way line setting of the line and terminators pages.
inline constexpr DimChoice kDimLineSettingChoices[] = {{0, 12271}, {1, 12269}, {2, 12267}, {3, 12265}};
inline constexpr DimChoiceTable kDimLineSettingTable{kDimLineSettingChoices, 12265, 3};
inline constexpr std::initializer_list<UINT> kDimLineSettingEntries = {12271, 12269, 12267, 12265};
