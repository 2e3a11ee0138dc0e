// The chamfer command ("Chamfer_Command"): cuts the corner of two picked lines with a
// straight chamfer. Up to two of the chamfer angle, setback A (along the first line) and
// setback B (along the second) fix it from the ribbon; otherwise it follows the pointer. The
// chamfer, its bisector, the angle arc and the marks A and B show while the pointer moves; a
// click places it as one undo step with the lines trimmed to it.
#pragma once

#include "com/ref.h"

#include "cmdframe/cmdframe.h"
#include "kalroundcmd.h"
#include "verbframe/kalsmhelper.h"
#include "verbframe/vexdisplaybitmap.h"

class IVexLineGeometry;

class KalChamferCmd : public KalRoundCommand<KalChamferCmd> {
  DECLARE_ROUND_COMMAND(KalChamferCmd, "dcx\\rounder\\kalchfcmd")

 protected:
  void PicksCompleted() override;

 private:
  static constexpr UINT kUndoText = IDS_UNDO_CHAMFER;
  static constexpr UINT kPromptIds[3] = {IDS_CHAMFER_FIRST, IDS_CHAMFER_SECOND, IDS_CHAMFER_PLACE};
  // A ribbon value: its field, the value, and whether it is locked and was typed.
  struct Value {
    UINT field;
    double value = 0.0;
    bool locked = false;
    bool typed = false;
    void Release() { value = 0.0, locked = typed = FALSE; }
  };
  // A mark (A or B) drawn beyond an end of the chamfer.
  struct Mark {
    HBITMAP bitmap = nullptr;
    double radius = 0.0;
    POINT at{};
  };

  // The marks, the ribbons and no value typed yet.
  HRESULT SetUp();
  void Resume();
  void Suspend(LONG flags);
  void ResetValues();
  void LoadMarks();
  void DeleteMarks();
  HRESULT Corner(tagGPosition2d* corner) const;
  HRESULT CornerAngleAtCursor(const tagGPosition2d& point, double* angle) const;
  double DefaultChamferAngle() const;
  bool IsSetbackTooLong(double value) const;
  void ShowValue(const Value& v, bool focus);
  HRESULT Build(IUnknown* container, LONG mode);
  HRESULT ShowChamfer(int show);
  HRESULT ChamferBisectorLine(const tagGPosition2d& corner, G2dLine* bisector);
  void PlaceChamferMarks(const tagGPosition2d& start, const tagGPosition2d& end);
  HRESULT ValueEntered(Value& v, double value);
  HRESULT DropChamfer();
  HRESULT MakeSensingCopy(IUnknown* line, int slot);
  void DropSensingCopies();

  Value m_angle{1292};
  Value m_setbackA{1300};
  Value m_setbackB{1312};
  com::Ref<IVexLineGeometry> m_pLine;  // the chamfer's line interface
  bool m_bRecreate = false;
  bool m_bOneShot = false;
  bool m_bValid = false;
  double m_dAngleMarkRadius = 0.0;
  Mark m_marks[2];
  VexDisplayBitmap m_markDisplay;
  // Free copies of the two lines, fixed where they are, that the lines keep to while the
  // chamfer is solved; never placed.
  com::Ref<IUnknown> m_pSensingCopies[2];
  KalSMHelper m_sensing;
};
