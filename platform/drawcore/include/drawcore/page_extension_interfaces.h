// How the engine hands a property page extension its target before asking it for its pages
// (IShellPropSheetExt::AddPages, afx/shellext.h): the document or object the sheet is about.
#pragma once

#include "com/unknown.h"
#include "drawcore/guid.h"

VEX_IID(IID_IVexPageExtensionInit, D81E7970-91F7-11CE-8AA2-08003601E988);
class IVexPageExtensionInit : public IUnknown {
 public:
  virtual HRESULT Initialize(LONG unused, IUnknown* target) = 0;  // 3
};
