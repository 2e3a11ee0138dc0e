// What the nine geometry properties commands share. Each is a one-shot command: woken, it
// counts the selected elements of its kind and, with at least one, opens one undo step,
// shows the properties sheet (the kind's information page for one element, the linear
// symbology page over every selected element, the user attribute page for one element),
// recomputes, and closes the step as done after OK and as undone otherwise, which takes back
// whatever the sheet wrote meanwhile. Then it asks the command manager to end it.
//
// A command names its kind by a row of facts (KalPropertiesKind) and adds nothing else.
#pragma once

#include <memory>
#include <source_location>
#include <vector>

#include "cmdframe/cmdframe.h"
#include "cmdframe/kaloneshotcmd.h"
#include "verbframe/kalmsgtarget.h"
#include "afx/dialog.h"

class CKalPropertyPage;

struct KalPropertiesKind {
  enum Special { None, Fillet, Chamfer };
  const IID* geometry;  // the interface counted; null: every selected element counts
  UINT infoTemplate;
  UINT undoText;
  UINT caption;
  Special special;      // the first counted element may be a fillet arc or a chamfer line
  UINT specialTemplate;
  UINT specialUndoText;
  bool symbology;       // the linear symbology page is shown
  const char* source;   // the command's source path for reported failures
};

class KalPropertiesCmd : public KalOneShotCommand<KalPropertiesCmd, KalMsgTarget> {
  DECLARE_KAL_COMMAND_FAMILY(KalPropertiesCmd, "dcx/shapeinfo/kalprcmd")
  friend class KalOneShotCommand<KalPropertiesCmd, KalMsgTarget>;

 public:
  HRESULT WakeUp(LONG flags) override;

 protected:
  virtual const KalPropertiesKind& Kind() const = 0;

 private:
  using Pages = std::vector<std::unique_ptr<CKalPropertyPage>>;

  // Failures are reported at the kind's source path.
  HRESULT Report(HRESULT hr, std::source_location at = std::source_location::current()) const;
  // Counts, and with something counted runs the sheet inside one undo step.
  HRESULT ShowProperties();
  // Counts the selected elements of the kind; whether the first is special goes to m_special.
  HRESULT CountElements(LONG* counted);
  HRESULT IsSpecial(IUnknown* element, bool* special) const;
  void ShowSheet(LONG counted, INT_PTR* result);
  Pages MakePages(LONG counted);
  std::unique_ptr<CKalPropertyPage> MakeInfoPage();
  // The undo step's name: the special one when the first counted element is special.
  UINT UndoText() const { return m_special ? Kind().specialUndoText : Kind().undoText; }

  bool m_special = false;
};
