// The head both bases of the curve commands (KalCurveSupport, KalMCurveSupport) open with:
// their run-time class, their constructors (the second for an outer object; a live node or
// curve command keeps its module loaded) and destructor, and the operations of KalModify
// both give. What follows it is public.
#pragma once

#include "cmdframe/cmdframe.h"
#include "verbframe/kalmodify.h"

#define DECLARE_KAL_CURVE_SUPPORT(Base)                                          \
  DECLARE_DYNAMIC(Base)                                                          \
                                                                                 \
 public:                                                                         \
  Base();                                                                        \
  explicit Base(IUnknown* outer);                                                \
  ~Base() override;                                                              \
  HRESULT Init(IUnknown* document, IUnknown* view, LPCOLESTR arguments) override; \
  HRESULT WakeUp(LONG flags) override;                                           \
  HRESULT Sleep(LONG flags) override;                                            \
  HRESULT OnIdle(LONG count) override;                                           \
  int GetResourceHandle(HINSTANCE* out) override;                                \
  HRESULT GetObjectClsid(CLSID* clsid) override;                                 \
  HRESULT SetupModify() override;                                                \
  HRESULT ReleaseDragObjects() override;
