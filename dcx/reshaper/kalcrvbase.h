// The head both bases of the curve commands (KalCurveSupport, KalMCurveSupport) open with:
// their run-time class, KalCommand befriended (both stand on KalCommand<Base, KalModify>: a
// live node or curve command keeps its module loaded), their constructors (the second for an
// outer object) and destructor, and the operations of KalModify both give. What follows it is
// public.
#pragma once

#include "cmdframe/cmdframe.h"
#include "cmdframe/kalcommand.h"
#include "verbframe/kalmodify.h"

#define DECLARE_KAL_CURVE_SUPPORT(Base)                                          \
  DECLARE_DYNAMIC(Base)                                                          \
  template <class, class>                                                        \
  friend class KalCommand;                                                       \
                                                                                 \
 public:                                                                         \
  Base();                                                                        \
  explicit Base(IUnknown* outer);                                                \
  ~Base() override;                                                              \
  HRESULT Init(IUnknown* document, IUnknown* view, LPCOLESTR arguments) override; \
  HRESULT WakeUp(LONG flags) override;                                           \
  HRESULT Sleep(LONG flags) override;                                            \
  HRESULT OnIdle(LONG count) override;                                           \
  HRESULT GetObjectClsid(CLSID* clsid) override;                                 \
  HRESULT SetupModify() override;                                                \
  HRESULT ReleaseDragObjects() override;
