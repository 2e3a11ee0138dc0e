// The common base of the rectangular and circular pattern commands. At its first wake-up it
// takes the select set and measures its range; while the user sets the pattern up it shows
// one box per copy; when the ribbon's finish button asked for it, the command's final sleep
// copies the whole select set once per pattern cell, moves (and turns) each copy into its
// cell and adapts the copied horizontal and vertical relationships to the turn. Every
// wake-up opens the command's undo group and every sleep closes it, so one pattern is one
// undo step; a pattern that fails part-way is taken back whole.
//
// A command supplies its ribbon, its parameters, its point input and its cells: it calls
// CopyPattern from CommitPattern with one displacement (and turn) per copy.
#pragma once

#include <initializer_list>
#include <string>
#include <utility>
#include <vector>

#include "basekit/usertext.h"
#include "cmdframe/kalcommand.h"
#include "com/ref.h"
#include "cmdframe/kallastpointer.h"
#include "numerics/numerics.h"
#include "planar/records.h"
#include "verbframe/kalconstrainthelper.h"
#include "verbframe/kalmsgtarget.h"
#include "verbframe/kalsmhelper.h"
#include "verbframe/vexdisplaygtype2d.h"

class IVexObjectCopier;

class KalMatrix : public KalCommand<KalMatrix, KalMsgTarget> {
  DECLARE_KAL_COMMAND_FAMILY(KalMatrix, "dcx\\patterner\\KALMATRIX")

 public:
  KalMatrix();
  ~KalMatrix() override;

  HRESULT Init(IUnknown* document, IUnknown* view, LPCOLESTR arguments) override;
  HRESULT WakeUp(LONG flags) override;
  HRESULT Sleep(LONG flags) override;
  HRESULT Draw(IUnknown* view, HDC dc, LONG flags) override;
  HRESULT OnIdle(LONG count) override;

  // ---- What a pattern command supplies ----
  virtual HRESULT CmdInit();
  virtual HRESULT SetupPattern();
  virtual HRESULT FitToPoints();
  virtual HRESULT CreateRibbon();
  virtual HRESULT UpdateRibbon();
  virtual HRESULT CommitPattern();
  virtual HRESULT ShowPattern();
  virtual HRESULT BuildPatternDynamics();

  // The range of the selection as measured at the first wake-up, and its preview box.
  const tagGBox2d& Range() const { return m_range; }
  const G2dRect& PreviewBox() const { return m_previewBox; }

 protected:
  // The box of a degenerate range becomes a square of this many tolerances.
  static constexpr double kDegenerateBoxTolerances = 100.0;

  HRESULT GatherSelection();
  HRESULT ComputePatternBox();
  HRESULT RefreshPattern();
  HRESULT RedrawPattern();
  HRESULT ShowSensing(int show);
  // count copies of the select set, copy i moved by (dx[i], dy[i]) after being turned by
  // angle[i] about turnCentre (none: the centre of the range); no angles: no turn, and the
  // relationships stay as copied.
  HRESULT CopyPattern(int count, const double* dx, const double* dy, const double* angle,
                      const tagGPosition2d* turnCentre = nullptr);
  // The preview curves: one box per cell (each moved by transform) and the extra curves.
  HRESULT ShowCurves(const std::vector<tagGCurve2d>& curves, const std::vector<unsigned char>& kinds);
  // The box of the selection moved by m.
  HRESULT MovedBox(const tagGMatrix2d& m, tagGCurve2d* box) const;
  // Senses at the device point and snaps the model point; false when the pointer did not
  // leave the last place (by device point or within the tolerance).
  bool TakePointerMove(CPoint point, tagGPosition2d* model, int holder);
  // Asks the command manager to end the command.
  void EndCommand();
  void ShowPrompt(UINT id);
  void ValueRefused(UINT field, double shown, bool unlock);
  // The field shows value, unlocked.
  void ShowValue(UINT field, double value);
  // The value typed into a field; false without a ribbon.
  bool ReadTypedValue(UINT field, double* value) const;
  // The pattern's texts: the message for an empty select set and the name of its undo step.
  HRESULT SetPatternTexts(UINT emptyText, UINT undoText);
  // The value ribbon from its dialog, with an edit field for each (id, unit type) in order.
  HRESULT BuildValueRibbon(UINT dialogId, std::initializer_list<std::pair<UINT, int>> fields);
  bool Near(double a, double b) const { return std::abs(a - b) <= m_tolerance; }
  bool NearPoints(const tagGPosition2d& a, const tagGPosition2d& b) const;
  LONG SelectionCount() const { return m_count; }

  LONG m_count = 0;
  tagGBox2d m_range{};
  tagGPosition2d m_centre{};
  double m_width = 0.0;
  double m_height = 0.0;
  G2dRect m_previewBox{};
  double m_tolerance = 1e-8;
  COLORREF m_highlight = 0;
  COLORREF m_background = 0;
  int m_zone = 3;
  UINT m_cursor = 0;
  bool m_bCommit = false;
  UINT m_undoText = 0;  // the name of the pattern's undo group (none: no group)
  // The message shown for an empty select set (its text in m_prompts[3]).
  UINT m_emptyText = 0;
  int m_state = 0;
  KalLastPointer m_lastDevice;
  tagGPosition2d m_lastModel{};
  bool m_bLastModelKnown = false;
  bool m_bSensingShown = false;
  bool m_bInMouseMove = false;
  // Prompts 12216, 12217, 12218 and the command's empty-selection message.
  GUserText m_prompts[4];
  KalSMHelper m_sensing;
  KalConstraintHelper m_constraint;
  VexDisplayGType2d m_dynamics;

  void OnTimer(UINT_PTR id);
  // The ribbon's finish button: the pattern is made at the final sleep of the command, which
  // ends now.
  void OnFinish();
  DECLARE_MESSAGE_MAP()

 private:
  // The pattern's undo group is named by the command that made it (KalCommand's steps).
  UINT UndoText() const { return m_undoText; }
  struct Lists;  // the solver's two lists around the select set
  HRESULT CopyCells(IVexObjectCopier* copier, Lists& lists, int count, const double* dx, const double* dy,
                    const double* angle, const tagGPosition2d& turnCentre);
  HRESULT PrepareCopier(com::Ref<IVexObjectCopier>* copier);
  HRESULT RegisterNewCopies(IUnknown* series);
  HRESULT TransformCopies(IVexObjectCopier* copier, const tagGMatrix2d& m);
  HRESULT AdaptInsideRelationships(IVexObjectCopier* copier, const Lists& lists, double angle);
  HRESULT AdaptOutsideRelationships(IVexObjectCopier* copier, const Lists& lists);
  HRESULT TurnRelationship(IUnknown* copy, LONG kind);
  HRESULT RestoreTurnedRelationships();
  void ReleaseTurnedLines();
  HRESULT ChooseCursor();
  HRESULT SetLocateCursor();

  // Lines whose copied horizontal (vertical) relationship was removed: after the solve they
  // get a vertical (horizontal) one.
  std::vector<com::Ref<IUnknown>> m_toVertical;
  std::vector<com::Ref<IUnknown>> m_toHorizontal;
};

// The head of a pattern command's class: its run-time class, constructor and destructor, the
// operations of KalMatrix every pattern command gives, and its pointer, value and option
// handlers (mapped in its message map with the base's OnFinish). What follows it is private.
#define DECLARE_MATRIX_COMMAND(Cmd)                   \
  DECLARE_VEX_COMMAND(Cmd)                            \
                                                      \
 public:                                              \
  Cmd();                                              \
  ~Cmd() override;                                    \
  HRESULT OnIdle(LONG count) override;                \
  HRESULT CmdInit() override;                         \
  HRESULT FitToPoints() override;                     \
  HRESULT CreateRibbon() override;                    \
  HRESULT UpdateRibbon() override;                    \
  HRESULT CommitPattern() override;                   \
  HRESULT ShowPattern() override;                     \
  HRESULT BuildPatternDynamics() override;            \
                                                      \
 protected:                                           \
  void OnLButtonUp(UINT flags, CPoint point);         \
  void OnMouseMove(UINT flags, CPoint point);         \
  LRESULT OnValueEntered(WPARAM fieldId, LPARAM);     \
  void OnOptions();                                   \
  DECLARE_MESSAGE_MAP()                               \
                                                      \
 private:
