// Relationship sensing and temporary relationships of a command's input.
//
// Sensing: Evaluate snaps an input point to what lies within the view's locate tolerance -
// a key point of an element, the point where two elements meet, the nearest point of an
// element, a tangency, a line level with or above a key point met before, or the grid -
// and records what it found in a relationship holder (VexConstraintHelper2d), which the
// command makes permanent when it places the element. What is sensed is chosen by the
// relationship classes (DefaultConstraintClasses reads the preferences):
//   CLSID_ConnectRelation   key points                          (type 2)   kind 1 or 2
//   CLSID_SensedRelation0   where two elements meet             (type 6)   kind 0
//   CLSID_SensedRelation4   a point on one element              (type 3)   kind 4
//   CLSID_TangentRelation   a line's end touching a circle/arc  (type 19)  kind 18
//   CLSID_AlignRelation6/7  level with / above a key point      (types 0, 1) kinds 6, 7
// (the kinds: the preferences that DefaultConstraintClasses reads). Commands choose the
// classes through the helper's relationship-class service (SensingClasses).
// Candidates come from the view's spatial index, never from a walk of the drawing. The
// target (SetTarget: the element being placed or edited) is never sensed.
//
// Temporary relationships (AddTempConstraint, solvekit::TempConstraintType) take part in the
// solves of the document until deleted: Evaluate moves the target's key point to the
// sensed point and solves, so the point written back is where the relationships let it
// be (a line with a temporary length of 5 stays 5 long whatever the pointer does).
//
// Feedback: SetupFeedBack and ShowConstraintBitmaps show a glyph of each sensed
// relationship in the view as dynamics; Restore takes them away.
//
//   sensing.DefaultConstraintClasses();
//   sensing.SetTarget(line);
//   sensing.AddTempConstraint(solvekit::kTempFixed, line, 0, &fixedStart);
//   sensing.AddTempConstraint(solvekit::kTempLength, line, -1, 5.0, &length);
//   sensing.Evaluate(view, document, &point, &endHolder, 1);   // point: the solved end
#pragma once

#include <functional>
#include <memory>
#include <vector>

#include "com/ref.h"
#include "com/unknown.h"
#include "numerics/numerics.h"
#include "solvekit/relationship_kinds.h"
#include "solvekit/temp_relationship_set.h"
#include "verbframe/vexconstrainthelper2d.h"
#include "verbframe/vexdisplaygtype2d.h"
#include "verbframe/vexsensingclasses.h"
#include "win/no_copy.h"

class VexSensingClassService;

// A sensed relationship as shown in the view: where, what, and for an alignment the key
// point lined up with.
struct VexSensedGlyph {
  LONG type = kVexSensedNothing;
  tagGPosition2d at{};
  tagGPosition2d source{};
};

// A point that alignment sensing lines points up with: a key point of an element met
// before, or a spot given (element null).
struct VexAlignmentSpot {
  IUnknown* element = nullptr;
  LONG keyPoint = -1;
  tagGPosition2d at{};
};

class VexSMHelper2d : private win::NoCopy {
 public:
  VexSMHelper2d();
  virtual ~VexSMHelper2d();

  // ---- Set-up ---------------------------------------------------------------------------------
  // The classes of the preferences; target, temporary relationships, sensing and alignment
  // spots forgotten.
  HRESULT Initialize();
  // A point that alignment sensing lines points up with (besides the key points met).
  HRESULT AddKeyspot(const tagGPosition2d& spot);
  // 1 (the default): key points the pointer rests on become alignment spots; 0: only the
  // spots given by AddKeyspot.
  HRESULT SetPlacementMode(LONG mode);
  // Deletes the temporary relationships and forgets the target; what was sensed last stays
  // for the feedback.
  HRESULT Clear();
  // The element being placed or edited (null: none): never sensed, moved by Evaluate.
  HRESULT SetTarget(IUnknown* element);
  IUnknown* Target() const { return m_pTarget.get(); }
  // An element sensing ignores besides the target (null: none).
  HRESULT SetLocateUnknowns(IUnknown* element);
  // Senses only the element a command's own locate chose under the pointer (null: none
  // but the alignment spots and the grid), until SenseAnyElement.
  HRESULT SenseOnlyElement(IUnknown* element);
  HRESULT SenseAnyElement();
  // The tolerance zone in pixels (3..12); 0 returns to the preference.
  HRESULT SetSensingZone(int pixels);
  // The view's locate tolerance in model units.
  HRESULT GetLocateTolerance(IUnknown* view, double* tolerance) const;

  // ---- Relationship classes -----------------------------------------------------------------
  HRESULT ClearConstraintClasses();
  // The classes whose relationship kinds the preferences show: kind 1 or 2 connect, kind 0
  // where two elements meet, kind 4 points on one element, kind 18 tangency, kinds 6 and 7
  // alignment.
  HRESULT DefaultConstraintClasses();
  // E_INVALIDARG for a class sensing does not know.
  HRESULT AddConstraintClass(REFCLSID relationClass);
  const std::vector<CLSID>& ConstraintClasses() const { return m_classes; }
  // The relationship-class service (no reference: the helper's for as long as it lives).
  IVexSensingClasses* SensingClasses() const;
  // An element sensed besides those under the pointer, its key points alignment spots too;
  // kept until ForgetConsidered (the service's slots 8 and 3).
  HRESULT ConsiderElement(IUnknown* element);
  HRESULT ForgetConsidered();
  const std::vector<IUnknown*>& Considered() const { return m_considered; }
  // The class mode commands set at construction (the service's slot 12), recorded.
  HRESULT SetClassMode(LONG mode);
  LONG ClassMode() const { return m_nClassMode; }

  // ---- Evaluation -----------------------------------------------------------------------------
  // Senses at *point with every class, snaps it (or to the grid when nothing was sensed),
  // records the relationships in holder (may be null), then moves key point keyPoint of the
  // target there and solves; *point becomes where the key point ended. A keyPoint the
  // target lacks only solves. S_OK when something was sensed, S_FALSE when not.
  HRESULT Evaluate(IUnknown* view, IUnknown* document, tagGPosition2d* point, VexConstraintHelper2d* holder,
                   LONG keyPoint);
  // The same without sensing: the target's key point goes to *point under the temporary
  // relationships; holder keeps nothing.
  HRESULT EvaluatePoint(IUnknown* view, IUnknown* document, tagGPosition2d* point, VexConstraintHelper2d* holder,
                        LONG keyPoint);
  // Senses only what keeps the point on the drawing (key points, elements); *handled = 1
  // when something was sensed.
  HRESULT EvaluatePointOnElement(IUnknown* view, IUnknown* document, tagGPosition2d* point,
                                 VexConstraintHelper2d* holder, int* handled);
  // Senses only key points.
  HRESULT EvaluatePointOnKeyPoint(IUnknown* view, IUnknown* document, tagGPosition2d* point,
                                  VexConstraintHelper2d* holder, LONG keyPoint, int* handled);
  // Solves the document under the temporary relationships without moving anything first;
  // *solved = 1 when everything holds, else 0.
  HRESULT EvaluateSystem(IUnknown* document, VexConstraintHelper2d* holder, LONG* solved);
  // Rounds *point to the nearest grid point (S_FALSE and no change while the grid is off).
  HRESULT EvaluatePointOnGrid(tagGPosition2d* point, LONG flags, IUnknown* view);
  BOOL IsGridOn() const { return m_bGridOn; }
  // The grid points snapped to: multiples of spacing (model units) from the origin.
  HRESULT SetGrid(BOOL on, double spacing);
  double GridSpacing() const { return m_dGridSpacing; }
  // What the last evaluation sensed.
  const std::vector<VexSensedRelationship>& LastSensed() const { return m_sensed; }

  // ---- Temporary relationships (ids are never 0) ---------------------------------------------
  // kTempRadius, kTempLength, kTempAngle, kTempSweep, kTempEllipseAngle, kTempMajorAxis,
  // kTempMinorAxis: the element's value.
  HRESULT AddTempConstraint(solvekit::TempConstraintType type, IUnknown* element, LONG keyPoint, double value,
                            ULONG* id);
  // kTempFixed: the key point (the element for -1) stays where it is.
  HRESULT AddTempConstraint(solvekit::TempConstraintType type, IUnknown* element, LONG keyPoint,
                            ULONG* id = nullptr);
  // kTempFixed: the key point goes to position and stays; kTempThrough: element passes
  // through it.
  HRESULT AddTempConstraint(solvekit::TempConstraintType type, IUnknown* element, LONG keyPoint,
                            const tagGPosition2d& position, ULONG* id);
  // kTempHolder, kTempHolderTangent: the holder's relationships hold until deleted (as they
  // are now).
  HRESULT AddTempConstraint(solvekit::TempConstraintType type, VexConstraintHelper2d* holder, ULONG* id = nullptr);
  // kTempPointOn: key point a of element a on element b; kTempSameCarrier: b keeps to the
  // line or circle of its copy a.
  HRESULT AddTempConstraint(solvekit::TempConstraintType type, IUnknown* a, LONG keyPointA, IUnknown* b,
                            LONG keyPointB, ULONG* id);
  // kTempDirection: the direction from key point a to key point b is value (radians).
  HRESULT AddTempConstraint(solvekit::TempConstraintType type, IUnknown* a, LONG keyPointA, IUnknown* b,
                            LONG keyPointB, double value, ULONG* id);
  // A relationship of any solver kind, made temporary (the tangent zone's tangency).
  HRESULT AddTempRelationship(const solvekit::RelationshipSpec& spec, ULONG* id);
  HRESULT SetTempConstraintValues(ULONG id, double value);
  // Deletes it and sets *id to 0; S_FALSE when there was none.
  HRESULT DeleteTempConstraint(ULONG* id);
  // After a solve: 2 (failed temporary relationships were deleted: solve again), 3 (the
  // failure lies with relationships that deleting temporary ones cannot mend: tell the
  // user) or 0.
  HRESULT DeleteFailedTempConstraints(LONG* status);
  // The whole protocol after a solve, for at most passes passes: failed temporary
  // relationships are deleted; status 3 in the first pass tells the user (message messageId
  // of resources, the application's name as caption, an information box); status 2 runs
  // solveAgain (which marks what it edits and solves) and goes on; anything else stops.
  // *status (may be null) gets the last status.
  HRESULT ResolveFailedTempConstraints(int passes, HINSTANCE resources, UINT messageId,
                                       const std::function<HRESULT()>& solveAgain, LONG* status);
  // Temporary relationships take part in solves while enabled (the default).
  HRESULT EnableTempConstraints(BOOL enable = TRUE);
  HRESULT GetTempConstraintFlags(ULONG id, LONG* flags) const;
  HRESULT SetTempConstraintFlags(ULONG id, LONG flags);
  size_t TempConstraintCount() const;

  // ---- Feedback ------------------------------------------------------------------------------
  // Prepares the glyphs of what the last evaluation sensed (the sensing object's slot 22,
  // called between RestoreBitmap and ShowConstraintBitmaps).
  HRESULT SetupFeedBack(IUnknown* view);
  // Shows them in the view as dynamics (area: unused, the whole view).
  HRESULT ShowConstraintBitmaps(IUnknown* view, const RECT* area = nullptr);
  // The same, and places a label block beside the pointer: *block comes with its extent
  // (right - left by bottom - top pixels) and leaves as the view's device rectangle it goes
  // to: right of and below the pointer by the tolerance zone, moved left and up as far as
  // needed to stay inside the view's client rectangle (never past its left or top edge).
  HRESULT ShowConstraintBitmaps(IUnknown* view, RECT* block);
  // Takes the glyphs out of the view (they stay prepared).
  HRESULT Restore();
  HRESULT RestoreBitmap() { return Restore(); }
  // Takes them out and forgets them.
  HRESULT ClearBitmap();
  const std::vector<VexSensedGlyph>& Glyphs() const { return m_glyphs; }
  BOOL GlyphsShown() const { return m_bGlyphsShown; }
  // While above 0 the alignment spots given by AddKeyspot are neither sensed nor shown. The
  // engine-wide count that hides the drafting machine (drawcore::DraftingMachineHideCount)
  // goes up and down with it.
  void IncrementHideKeyspotCount();
  void DecrementHideKeyspotCount();
  LONG HideKeyspotCount() const { return m_nHideKeyspots; }

 protected:
  // What one evaluation senses.
  enum SenseMask : unsigned {
    kSenseKeyPoints = 1,
    kSenseElements = 2,
    kSenseTangents = 4,
    kSenseAlignment = 8,
    kSenseGrid = 16,
    kSenseAll = 31,
  };
  HRESULT Sense(IUnknown* view, IUnknown* document, tagGPosition2d* point, VexConstraintHelper2d* holder,
                LONG keyPoint, unsigned mask);
  // Moves the target's key point to *point, solves and reads the key point back.
  HRESULT SolveTarget(tagGPosition2d* point, LONG keyPoint);
  bool TargetHasKeyPoint(LONG keyPoint) const;
  static void TellSolveFailed(HINSTANCE resources, UINT messageId);
  // Where a target line comes from when its key point keyPoint is input: its other end.
  bool TangentBase(LONG keyPoint, tagGPosition2d* from) const;
  std::vector<VexAlignmentSpot> AlignmentSpots() const;
  bool Ignored(IUnknown* element) const;
  bool Senses(REFCLSID relationClass) const;
  solvekit::TempRelationshipSet& Temps();
  void Remember(const VexSensedRelationship& keyPoint);

  std::vector<CLSID> m_classes;
  com::Ref<VexSensingClassService> m_pClassService;
  std::vector<IUnknown*> m_considered;  // counted
  LONG m_nClassMode = 0;
  com::Ref<IUnknown> m_pTarget;
  com::Ref<IUnknown> m_pUnknowns;
  com::Ref<IUnknown> m_pOnly;  // the one element sensed while m_bOnly
  bool m_bOnly = false;
  com::Ref<IUnknown> m_pDocument;  // where the temporary relationships solve
  LONG m_nPlacementMode = 1;
  int m_nZonePixels = 0;
  bool m_bGridOn = false;
  double m_dGridSpacing = 0.0254;
  std::unique_ptr<solvekit::TempRelationshipSet> m_pTemps;
  bool m_bTempsEnabled = true;
  std::vector<VexSensedRelationship> m_sensed;  // members counted
  // Alignment spots: key points met (with their element, counted) and spots given.
  std::vector<VexSensedRelationship> m_recent;
  std::vector<tagGPosition2d> m_keyspots;
  LONG m_nHideKeyspots = 0;
  std::vector<VexSensedGlyph> m_glyphs;
  bool m_bGlyphsShown = false;
  VexDisplayGType2d m_glyphDisplay;
  IUnknown* m_pGlyphView = nullptr;  // not counted: the view the glyphs are shown in
};
