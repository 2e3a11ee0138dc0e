// The shared display list of the select set: one list per process, which the select tool
// and the manipulation commands take in turn. It holds the selected elements (counted) of a
// view and, while a command shows them moved, rotated or scaled, a display transform under
// which the picture draws them over the unchanged document (the SVG's dynamics group);
// render's timer hears of the list as a dynamics display while a transform is set.
//
//   VexNWSelectedElement* list = VerbGetSelectedElementList();
//   if (!list) VerbCreateSelectedElementList(&list);
//   list->SetView(view, 1, selectSet);  list->Update();
//   list->SetDisplayTransform(&matrix4);     // the elements follow the pointer
//   list->SetDisplayTransform(nullptr);      // shown where they are
//   VerbFreeSelectedElementList();
//
// The list's owner may be asked the range of what the list shows: the record form of the
// callback gets each listed element with its flag word and answers the range box and fuzz
// the list keeps (`Range`) until the next Update or draw asks again.
#pragma once

#include <string>
#include <vector>

#include "com/ref.h"
#include "com/unknown.h"
#include "drawcore/document_interfaces.h"
#include "numerics/numerics.h"
#include "win/types.h"

// One listed element as the record form of the range callback reads it.
struct tagVexLISTRECORD {
  IUnknown* element;  // lent: the list holds it
  DWORD flags;        // kVexListRecord* bits
};
constexpr DWORD kVexListRecordMember = 0x80000000u;  // a member of the select set the list shows
constexpr DWORD kVexListRecordShown = 0x08000000u;   // drawn: the element is not hidden

class VexNWSelectedElement {
 public:
  // Told the range of the listed elements after each Update (model units).
  using RangeCallback = HRESULT (*)(void* owner, const tagGBox2d& range);
  // Asked the range of the listed records after each Update and at each draw: writes the
  // range box and fuzz, sets *changed when an element's range answer was not S_OK, and
  // answers 1 when it took at least one range (0 keeps no range).
  using RecordRangeCallback = int (*)(void* owner, const tagVexLISTRECORD* records, ULONG count, tagGBox* range,
                                      tagVexFUZZDEFN* fuzz, int* changed);

  VexNWSelectedElement();
  virtual ~VexNWSelectedElement();
  VexNWSelectedElement(const VexNWSelectedElement&) = delete;
  VexNWSelectedElement& operator=(const VexNWSelectedElement&) = delete;

  // Binds the list to a view and the select set it shows (mode: 1 = the set's members).
  // E_POINTER for a null view or select set.
  HRESULT SetView(IUnknown* view, LONG mode, IVexSelectSet* selectSet);
  // Whether members that a manipulation of that kind treats specially are listed too.
  HRESULT SetSpecialMembersFlag(LONG flag, LONG manipulationKind);
  HRESULT SetCallBackFunction(void* owner, RangeCallback callback);
  // The record form; either form replaces the other. A null callback removes it.
  HRESULT SetCallBackFunction(void* owner, RecordRangeCallback callback);
  // Lists the select set's members anew.
  HRESULT Update();
  HRESULT ClearList();
  HRESULT UseOverrideColor(BOOL use, COLORREF colour);
  // Shows the list in its view (counted for the dump).
  HRESULT DrawDynamicLists();
  int DisplayId() const { return m_displayId; }
  // Slot 26: the transform the listed elements are shown under (a 4x4 matrix of row
  // vectors), or null for none.
  virtual HRESULT SetDisplayTransform(const tagGMatrix4* matrix);

  IUnknown* View() const { return m_pView; }
  const std::vector<IUnknown*>& Elements() const { return m_elements; }
  const tagGMatrix4* DisplayTransform() const { return m_bTransformed ? &m_transform : nullptr; }
  LONG SpecialMembersFlag() const { return m_nSpecialFlag; }
  int DrawCount() const { return m_nDraws; }
  // The range the record callback answered last: S_FALSE (and nothing written) when none.
  HRESULT Range(tagGBox* range, tagVexFUZZDEFN* fuzz) const;

  // The listed elements of the shared list shown in view under its display transform, as SVG
  // shapes in model coordinates (empty without a transform).
  static std::string SvgOfShown(IUnknown* view, double pixel = 1.0);

 private:
  void ReleaseElements();
  void AskRecordRange();

  IUnknown* m_pView = nullptr;            // not counted: the list lives no longer than its command
  com::Ref<IVexSelectSet> m_pSelectSet;
  std::vector<IUnknown*> m_elements;      // counted
  LONG m_nSpecialFlag = 0;
  LONG m_nManipulationKind = 0;
  void* m_pOwner = nullptr;
  RangeCallback m_pCallback = nullptr;
  RecordRangeCallback m_pRecordCallback = nullptr;
  tagGBox m_range{};
  tagVexFUZZDEFN m_fuzz{};
  bool m_bRangeKept = false;
  bool m_bOverrideColour = false;
  COLORREF m_overrideColour = 0;
  tagGMatrix4 m_transform{};
  bool m_bTransformed = false;
  int m_displayId;
  int m_nDraws = 0;
};

// The process's shared list: null when none exists.
VexNWSelectedElement* VerbGetSelectedElementList();
// Makes the shared list (replacing none: an existing one is answered as it is).
HRESULT VerbCreateSelectedElementList(VexNWSelectedElement** list);
// Destroys the shared list; nothing when none exists.
void VerbFreeSelectedElementList();
