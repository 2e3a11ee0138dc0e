// The frame properties command ("HlframeProp"): a one-shot command that reads the first
// selected frame into a FramePropertiesRecord, shows it in the frame sheet (information,
// border and user attribute pages) and, on OK, writes every property back as one undo step
// named 12661. The frame's display name lives in its attribute set "_DisplayManager" (items
// "_Name" and "_EmbeddedDocName").
//
// The undo group opens before the record is read: reading may add the name set, and a
// cancelled sheet closes the group as nothing done, which takes that back with everything
// else the sheet stored; an opened and cancelled sheet leaves nothing in the document or
// its history.
#pragma once

#include <string>

#include "afx/cstring.h"
#include "afx/dialog.h"
#include "cmdframe/cmdframe.h"
#include "cmdframe/kalcommand.h"
#include "com/bstr.h"
#include "com/ref.h"
#include "com/variant.h"
#include "drawcore/element_interfaces.h"
#include "drawcore/frame_interfaces.h"
#include "enclosureids.h"
#include "verbframe/kalmsgtarget.h"

struct FramePropertiesRecord {
  FramePropertiesRecord() = default;
  FramePropertiesRecord(const FramePropertiesRecord&) = delete;
  FramePropertiesRecord& operator=(const FramePropertiesRecord&) = delete;
  ~FramePropertiesRecord();

  int proportional = 0;
  int choiceAvailable = 1;
  VARIANT_BOOL borderShown = VARIANT_TRUE;
  int lastPage = 0;
  int reserved = 1;
  int borderColor = -1;
  int displayMode = 0;  // the frame's mode less 1
  double borderWidth = 0.0;
  double placementValues[2] = {0.0, 0.0};
  double scale = 1.0;
  com::Ref<IVexFrame> frame;
  com::Ref<IVexRelatedTransform> element;
  std::wstring borderStyle;                   // empty: none
  CString layer;
  double range[4] = {0, 0, 0, 0};             // x0, y0, x1, y1
  int fixed = 0;
  int canShowMode3 = 0;
  int sizeMode = 1;
  int scaleComputed = 0;
  int flagBit30 = 0;
  BSTR name = nullptr;
  BSTR embeddedName = nullptr;
  BSTR openingName = nullptr;
};

class HfframeProp : public KalCommand<HfframeProp, KalMsgTarget> {
  DECLARE_KAL_COMMAND_ON(HfframeProp, KalMsgTarget, "dcx\\enclosure\\HFPROP")

  HRESULT WakeUp(LONG flags) override;
  using KalMsgTarget::GetProperties;
  HRESULT GetProperties(LONG* first, LONG* second) override;

 private:
  static constexpr UINT kUndoText = IDS_UNDO_FRAME;

  HRESULT ShowProperties();
  HRESULT LoadRecord(FramePropertiesRecord& record);
  HRESULT LoadNames(FramePropertiesRecord& record, IDispatch* element);
  INT_PTR RunSheet(FramePropertiesRecord& record);
  HRESULT ApplyRecord(FramePropertiesRecord& record);
  HRESULT ApplyDisplay(const FramePropertiesRecord& record);
  HRESULT ApplyPlacement(const FramePropertiesRecord& record);
  HRESULT ApplyScale(const FramePropertiesRecord& record);
  HRESULT WriteName(const FramePropertiesRecord& record);
  HRESULT RestoreNames(const FramePropertiesRecord& record);

  // ApplyRecord's answer when the frame refused to be announced as changing.
  static constexpr HRESULT kNotAnnounced = 2;
  HRESULT m_announceFailure = S_OK;
  com::Ref<IDispatch> m_elementDispatch;  // held while the sheet runs
  double m_loadedRange[4] = {0, 0, 0, 0};
};
