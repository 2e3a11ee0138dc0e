// The life cycle that every modify command answers alike, written once. A command derives
// from KalModifyCommand<itself>; the template overrides KalModify's operations below and
// calls the command's own steps statically, so it adds no virtual operation and leaves the
// command's slots where KalModify puts them.
//
//   GetResourceHandle  the module's resource library
//   GetObjectClsid     Cmd::kElementClass, the element class the command modifies
//   Init               KalModify's; the drafting marker hidden until a drag shows it (unless
//                      Cmd::kHidesKeyspotUntilDrag is false: the command never shows it); the
//                      style ribbon Cmd::kStyleRibbon; then Cmd::BuildRibbons (its value
//                      ribbon, when it has one)
//   WakeUp             KalModify's, Cmd::Wake (what a wake-up adds), then InitState
//   Sleep              KalModify's
// Failures are reported from Cmd::kSource; the command befriends the template for its steps.
//
//   class KalModThingCmd : public KalModifyCommand<KalModThingCmd> {
//     friend class KalModifyCommand<KalModThingCmd>;
//     static constexpr char kSource[] = "dcx\\reshaper\\KALMODTHING";
//     static constexpr const CLSID& kElementClass = CLSID_Thing2d;
//     static constexpr UINT kStyleRibbon = IDD_STANDARD_OPEN;
//     ...
//   };
#pragma once

#include <source_location>

#include "basekit/errors.h"
#include "cmdframe/cmdframe.h"
#include "verbframe/kalmodify.h"

template <class Cmd>
class KalModifyCommand : public KalModify {
 public:
  KalModifyCommand() = default;
  explicit KalModifyCommand(IUnknown* outer) : KalModify(outer) {}

  int GetResourceHandle(HINSTANCE* out) override { return CmdFrameGetResourceHandle(out); }

  HRESULT GetObjectClsid(CLSID* clsid) override {
    if (clsid) *clsid = Cmd::kElementClass;
    return 0;
  }

  HRESULT Init(IUnknown* document, IUnknown* view, LPCOLESTR arguments) override {
    HRESULT hr = KalModify::Init(document, view, arguments);
    if (FAILED(hr)) return Report(hr);
    if (Cmd::kHidesKeyspotUntilDrag) m_sensing.IncrementHideKeyspotCount();
    if (!m_pDocument) return Report(E_POINTER);
    if (FAILED(hr = CreateStyleRibbon(Cmd::kStyleRibbon))) Report(hr);
    return Self().BuildRibbons();
  }

  HRESULT WakeUp(LONG flags) override {
    HRESULT hr = KalModify::WakeUp(flags);
    if (FAILED(hr)) return Report(hr);
    if (FAILED(hr = Self().Wake(flags))) return hr;
    if (FAILED(hr = InitState())) return Report(hr);
    return hr;
  }

  HRESULT Sleep(LONG flags) override {
    HRESULT hr = KalModify::Sleep(flags);
    return FAILED(hr) ? Report(hr) : hr;
  }

  static constexpr bool kHidesKeyspotUntilDrag = true;

 protected:
  // The command's value ribbon (none by default).
  HRESULT BuildRibbons() { return S_OK; }
  // What a wake-up does before InitState (nothing by default).
  HRESULT Wake(LONG flags) { return S_OK; }

  static HRESULT Report(HRESULT hr, std::source_location at = std::source_location::current()) {
    return HRerr(hr, nullptr, Cmd::kSource, static_cast<int>(at.line()));
  }

 private:
  Cmd& Self() { return static_cast<Cmd&>(*this); }
};

// The head of a modify command's class: its run-time class, the template befriended for its
// steps, its constructors (the second for an outer object) and destructor, and the operations of KalModify that every modify
// command gives. What follows it is public.
#define DECLARE_KAL_MODIFY_COMMAND(Cmd)                                                         \
  DECLARE_VEX_COMMAND(Cmd)                                                                      \
  friend class KalModifyCommand<Cmd>;                                                           \
                                                                                                \
 public:                                                                                        \
  Cmd();                                                                                        \
  explicit Cmd(IUnknown* outer);                                                                \
  ~Cmd() override;                                                                              \
  HRESULT OnIdle(LONG count) override;                                                          \
  HRESULT Drag(LONG phase, const tagElementHandle& handle, LONG keys, LONG reserved, POINT device, \
               const tagGPosition2d& position) override;                                       \
  HRESULT SetupModify() override;                                                               \
  HRESULT InitState() override;                                                                 \
  HRESULT ReleaseDragObjects() override;                                                        \
  UINT GetUndoResourceID(LONG changeType) override;
