// The common base of the relationship commands. It picks elements in a view as KalPickTarget
// does, with the zone's multiple-hit cursor at a pause over several overlapping elements; a
// click that opens the pick list is an empty pick. A command supplies its filter, takes each
// picked element in ElementPicked and commits its relationship through CommitRelationship:
// one undo step per relationship; a relationship the solver refuses shows message 12033
// after the step was closed, one it reports unsatisfied is removed again silently.
#pragma once

#include <functional>

#include "cmdframe/kalpicktrg.h"
#include "com/ref.h"
#include "verbframe/kalconstrainthelper.h"
#include "verbframe/kalsmhelper.h"

class ConstraintTarget : public KalPickTarget {
  DECLARE_DYNAMIC(ConstraintTarget)

 public:
  ConstraintTarget();

  HRESULT Init(IUnknown* document, IUnknown* view, LPCOLESTR arguments) override;
  HRESULT Sleep(LONG flags) override;
  HRESULT WakeUp(LONG flags) override;

  // Drops the command's picks and clears the displays; a command releases its own picks
  // first, then calls this.
  virtual HRESULT ClearPicks();
  // After every click locate and pick-list choice, with the result in m_pPickedGraphic
  // (null when nothing was found).
  HRESULT ElementPicked() override;

 protected:
  // Two whole elements picked one after the other.
  struct ElementPair {
    com::Ref<IUnknown> a;
    com::Ref<IUnknown> b;
    bool aPicked = false;
    bool bPicked = false;
    bool Ready() const { return aPicked && bPicked; }
    bool Holds(IUnknown* candidate) const { return ConstraintTarget::Holds(candidate, {a.get(), b.get()}); }
    void Reset();
  };
  // The picked graphic becomes A when A is free, else B when B is free (shown as the
  // skeleton says); answers which it became (0 none, 1 A, 2 B). The highlights are cleared
  // first.
  int TakePairPick(ElementPair& pair);
  // The builder call of a commit: (container, &relationship) -> HRESULT.
  using Builder = std::function<HRESULT(IUnknown* container, IUnknown** relationship)>;
  // Commits the relationship the builder makes in container (null: the view's graphic
  // container): the unsatisfied one is deleted again, then the solve, the undo step closed
  // and the next one (undoId) opened, ClearPicks and resetPicks; then message 12033 when the
  // builder refused. Another failure is reported and leaves picks and undo group as they are.
  HRESULT CommitRelationship(UINT undoId, const Builder& build, const std::function<void()>& resetPicks,
                             IUnknown* container = nullptr);
  void RestartPicks() override;
  // The view's graphic container (IVexGraphicContainer), with a reference.
  HRESULT ViewContainer(IUnknown** container) const;
  // The information box of a relationship that can not be added, captioned with the
  // application's title.
  void ShowCannotAdd();
  // The command skeleton's prompt: the loaded prompt at index.
  HRESULT ShowPrompt(int index);
  // Loads the command's prompts (12033 among them, the last one but for the point-on and
  // symmetric commands).
  HRESULT LoadCommandPrompts(const UINT* ids, int count);
  // The first pick is shown in the selected display, the pick that completes the
  // relationship clears it; then the displays are redrawn.
  void ShowPicked(IUnknown* element, bool completes);
  // ---- Key point sensing (the commands that relate key points) ----
  // One sensing step at the device point for a slot: the model point, the locate and the
  // evaluation into the slot's holder.
  void SenseAt(KalSMHelper& sensing, KalConstraintHelper& holder, tagGPosition2d* point, LONG slot, CPoint device);
  // The sensing step of idle time for a slot.
  void SenseAtIdle(KalSMHelper& sensing, KalConstraintHelper& holder, tagGPosition2d* point, LONG slot);
  // Shows what a slot sensed: the element of a sensed key point in the hover highlight (not
  // when it is skip's key point skipKeyPoint), the glyphs, the dynamics.
  void ShowSensed(KalSMHelper& sensing, const KalConstraintHelper& holder, IUnknown* skip = nullptr,
                  LONG skipKeyPoint = -1);
  // The sensing set-up of a command's constructor: Initialize, then the class service's
  // construction switch (slot 12, 1).
  static void InitializeSensing(KalSMHelper& sensing);
  // The classes forgotten (slot 3), then key points sensed (the connect class, slot 4) when
  // connect is set; withZone: the tolerance zone preference is the sensing tolerance
  // (slot 13).
  HRESULT ResetSensingClasses(KalSMHelper& sensing, bool connect, bool withZone);
  // Whether the holder sensed a key point, and then its element (no reference: the holder
  // keeps it) and index.
  static bool SensedKeyPoint(const KalConstraintHelper& holder, IUnknown** element, LONG* keyPoint);
  // The elements of the holder's first sensed relationship with the key points they refer
  // to, read through its element enumeration: up to two, no references (the holder keeps
  // them); answers how many.
  static int SensedElements(const KalConstraintHelper& holder, IUnknown* elements[2], LONG keyPoints[2]);
  // Whether the holder sensed nothing (types 17 and 17).
  static bool SensedNothing(const KalConstraintHelper& holder);
  // Whether candidate is one of held (compared as IUnknown identities).
  static bool Holds(IUnknown* candidate, std::initializer_list<IUnknown*> held);
  // The picked graphic as IUnknown (empty when none).
  com::Ref<IUnknown> TakePickedElement() const;
  // The prompts the command loaded, the message 12033 among them.
  GUserText m_prompts[8];
  int m_nPrompts = 0;
  int m_nCannotAddPrompt = 0;

 private:
  static constexpr char kSource[] = "dcx\\relater\\CNSTRTRG";
};
