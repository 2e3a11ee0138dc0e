// The image command ("Image_Command"): as it wakes it asks the user for a picture (the
// picture library's dialog) and has its frame made, then lets the user place it: a click at
// full size with its upper-left corner there, a drag into a box with its proportions kept,
// Ctrl with a click by the drawing's working units when the picture carries its own
// placement, Ctrl with a right click at the sheet's scale. Escape keeps it where it was made
// at full size, a right click removes it. Each placement is one undo step and ends the
// command; after a left-button placement the sheet is fitted around the picture when the
// reference-file location-scale preference is 1.
#pragma once

#include "cmdframe/cmdframe.h"
#include "cmdframe/kalframeplacecmd.h"
#include "com/ref.h"
#include "drawcore/sheet_setup.h"
#include "imageids.h"
#include "insimage.h"
#include "numerics/numerics.h"
#include "workunit.h"

class ImageCmd : public KalFramePlaceCommand<ImageCmd> {
  DECLARE_KAL_FRAME_PLACE_COMMAND(ImageCmd)
  HRESULT WakeUp(LONG flags) override;

  // The command's own operations, in slot order.
  virtual HRESULT CtrlPlacement();
  virtual HRESULT SkewedUnitsPlacement(const WorkingUnits& units, const double* transform);
  static tagGMatrix4 PictureOwnTransform(const double* transform, double unitFactor, const double* low,
                                         double frameFactor, double ratio);
  HRESULT HandPictureTransform(const tagGMatrix4& own);
  virtual HRESULT UnitsPlacement();
  virtual HRESULT ClickPlacement(const tagGPosition2d& click);
  virtual HRESULT BoxPlacement();
  virtual void AspectSnap(tagGPosition2d& point);

 protected:
  void OnLButtonDown(UINT flags, CPoint point);
  void OnLButtonUp(UINT flags, CPoint point);
  void OnRButtonUp(UINT flags, CPoint point);
  void OnMouseMove(UINT flags, CPoint point);
  void OnKeyDown(UINT key, UINT repeat, UINT flags);
  void OnKeyUp(UINT key, UINT repeat, UINT flags);
  DECLARE_MESSAGE_MAP()

 private:
  static constexpr char kSource[] = "dcx\\image\\imagecmd";
  static constexpr UINT kUndoText = IDS_UNDO_INSERT_IMAGE;
  static constexpr unsigned kAnswers = 0;

  HRESULT InsertFrame();
  const GUserText& PlacingPrompt() const { return m_prompts[0]; }
  void KeepSurroundings();
  void LetGoOfSurroundings();
  void SettleWake(bool ending);
  HRESULT ShowRubberBand();
  // The placement protocol's dynamics: the rubber band, or none.
  HRESULT ShowDynamics(bool erase) { return erase ? ClearDynamics() : ShowRubberBand(); }
  HRESULT ApplyTransform(const tagGMatrix4& matrix);
  tagGMatrix4 ToRangeOrigin() const;
  HRESULT FinishLeftPlacement();
  HRESULT FitSheet();
  HRESULT KeepActiveSheet();
  void ReleaseActiveSheet();
  HRESULT MeasurePicture(tagGBox& range);
  void ReadDisplayedUnits();

  GUserText m_prompts[2];
  com::Ref<IOleObject> m_oleObject;
  PicturePlacement m_picture;
  // The sheet the active view shows, kept while the command is awake, and whether it shows a
  // background sheet behind it (and that one's flag as found).
  com::Ref<IVexSheetSetup> m_sheet;
  bool m_sheetHasBackground = false;
  VARIANT_BOOL m_backgroundShown = 0;
  tagGPosition2d m_anchor{};
  tagGPosition2d m_corner{};
  CPoint m_lastDevice{-1, -1};
  bool m_dragging = false;
  bool m_dragged = false;
  bool m_ctrlMode = false;
};
