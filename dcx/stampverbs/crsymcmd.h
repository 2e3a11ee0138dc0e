// Create symbol ("Symbol_Origin"): the user points at the symbol's origin (relationship
// sensing snaps it), clicks, and names a file in the paper library's file dialog; the
// selected elements are then saved there as a symbol file (a compound file of the drawing
// document class whose "DocVersion2" says kind 1) that records its range and origin. Nothing
// in the drawing changes; the command ends after every click. A right click ends it too.
#pragma once

#include <string>

#include "cmdframe/kalplaceclicks.h"
#include "cmdframe/kalplacecmd.h"
#include "com/ref.h"
#include "numerics/numerics.h"
#include "stampverbsids.h"
#include "storage/storage.h"
#include "verbframe/kalconstrainthelper.h"
#include "verbframe/vexdisplaygtype2d.h"

class CreateSymbolCMD : public KalPlaceCommand<CreateSymbolCMD> {
  DECLARE_KAL_PLACE_COMMAND(CreateSymbolCMD)

  // The placement's wake-up (its undo group opens) with the prompt shown.
  HRESULT WakeUp(LONG flags) override;
  HRESULT DoFeedBack() override;
  using KalPlace::GetProperties;
  HRESULT GetProperties(LONG* first, LONG* second) override;

  // The point the symbol will be placed by (snapped).
  const tagGPosition2d& Origin() const { return m_origin; }

  DECLARE_KAL_PLACE_CLICK_MESSAGES()

 private:
  static constexpr char kSource[] = "dcx\\stampverbs\\CRSYMCMD";
  static constexpr UINT kUndoText = IDS_CREATE_SYMBOL;
  static constexpr unsigned kAnswers = 0;

  HRESULT ShowDynamics(bool erase);
  // The save of the selection after the click; the command ends whatever came of it.
  HRESULT Save();
  HRESULT AskForPath(std::wstring* path, bool* cancelled);
  HRESULT Render(IEnumUnknown* selection, com::Ref<IStorage>* rendered);
  HRESULT WriteSymbolFile(const std::wstring& path, IStorage* rendered, const tagGBox2d& range);
  HRESULT SelectionRange(tagGBox2d* range) const;

  tagGPosition2d m_origin{};
  bool m_bPointValid = false;
  POINT m_lastPoint{-500, -500};
  UINT m_lastFlags = static_cast<UINT>(-1);
  GUserText m_prompt;
  KalConstraintHelper m_holder;
  VexDisplayGType2d m_dynamics;
  COLORREF m_crHighlight = 0;
  bool m_bFeedbackShown = false;
};
