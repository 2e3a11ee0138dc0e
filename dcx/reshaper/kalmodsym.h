// The modify symbol command: the handles of a single selected symbol are its key points. The
// origin (handle 0) senses at the pointer and snaps where the sensing puts it, though it keeps
// no relationship; the other handles move without sensing. A right click runs the command
// that every selected symbol names for a right click (bare relationships in the selection
// passed over): the main frame is asked to run it. Symbols that name none, or disagree, leave
// the right click to the modify base.
//
// A symbol's command texts are its own data: a macro name holding a double quote would run
// into its arguments, so it sends no request and is reported; a command named by class id is
// asked for by its class id alone, whatever library the symbol names.
#pragma once

#include <vector>

#include "cmdframe/cmdframe.h"
#include "com/ref.h"
#include "drawcore/elements/class_ids.h"
#include "drawcore/geometry_interfaces.h"
#include "drawcore/mainframe.h"
#include "kalmodkpt.h"
#include "reshapeids.h"
#include "verbframe/vexselectsetwalk.h"

class KalModSymbolCmd : public KalModKeyPointCommand<KalModSymbolCmd> {
  DECLARE_KAL_MODIFY_KEYPOINT_COMMAND(KalModSymbolCmd, "dcx\\reshaper\\KALMODSYM", CLSID_Symbol,
                                      IID_IVexSymbolProperties, IDD_STANDARD_OPEN, IDS_UNDO_MODIFY_GROUP)

  HRESULT Drag(LONG phase, const tagElementHandle& handle, LONG keys, LONG reserved, POINT device,
               const tagGPosition2d& position) override;
  HRESULT ConstraintCleanup() override;
  HRESULT ReleaseDragObjects() override;

  // The drafting marker shows only while a handle is dragged.
  static constexpr bool kHidesKeyspotUntilDrag = true;

 protected:
  void OnRButtonUp(UINT flags, CPoint point);

 private:
  // Handles beyond these are no symbol key points the command moves.
  static constexpr LONG kLastSymbolHandle = 7;

  // The right-click command one selected element names.
  struct RightClickCommand {
    LONG kind = -1;  // 0 a command class, 1 a macro, 2 the third kind
    CLSID clsid{};
    GUserText library;
    GUserText macro;
    GUserText arguments;
    bool NamesOne() const { return !IsEqualGUID(clsid, GUID{}) || !macro.IsEmpty(); }
    bool SameAs(const RightClickCommand& other) const;
  };

  // The origin senses and snaps; the others go where the pointer is.
  HRESULT MoveHeldKeyPoint(POINT device, const tagGPosition2d& position, LONG phase);
  // Senses at position through a free point made there: position snaps to what was sensed.
  HRESULT SenseSymbolOrigin(tagGPosition2d* position);

  // Answers S_OK with the command, S_FALSE when the element has no command information; a
  // failed question is reported and answered.
  static HRESULT AskRightClickCommand(IUnknown* element, RightClickCommand* command);
  // Whether every selected element after the first one (bare relationships passed over)
  // names the first one's command; a failed question is reported and answered.
  HRESULT OthersAgree(const std::vector<com::Ref<IUnknown>>& elements, size_t first, const RightClickCommand& command,
                      bool* agree);
  // The request for the command; E_INVALIDARG (reported) for a macro name that would run into
  // its arguments, S_FALSE for a kind the frame does not run.
  HRESULT BuildRequest(const RightClickCommand& command, KalCommandRequest* request);
  HRESULT SendToMainFrame(const KalCommandRequest& request);
  HRESULT RunRightClickCommand(const std::vector<com::Ref<IUnknown>>& elements);

  KalConstraintHelper m_originHolder;  // what the origin senses; never committed
  com::Ref<IUnknown> m_pTempPoint;  // the origin's stand-in while it is sensed
  tagGPosition2d m_tempPointAt{};
};
