/*
 * Runs the modify command on a selection: sets up its ribbon once, keeps the handles current and
 * turns pointer messages into recalculations. Init picks the ribbon from the kinds of elements
 * selected and records that choice in m_bGroupMode, which later decides how far a chosen colour
 * reaches. A chosen colour arrives as a message, is applied inside one undo step and is followed
 * by a recalculation. A right click changes nothing here; it is turned into a request to the main
 * frame.
 */
#include "kalmoddefcmd.h"

#include "basekit/cocreate.h"
#include "cmdframe/cmdreport.h"
#include "com/ref.h"
#include "com/runtime.h"
#include "daxutil/UHELPERS.h"
#include "daxutil/kalnwcnst.h"
#include "daxutil/udisp.h"
#include "drawcore/document_interfaces.h"
#include "drawcore/element_interfaces.h"
#include "drawcore/geometry_interfaces.h"
#include "drawcore/mainframe.h"
#include "drawcore/text_interfaces.h"
#include "patternerids.h"
#include "prefkeeper/cmdassocprefs.h"
#include "verbframe/kalribbon.h"
#include "verbframe/messages.h"
#include "verbframe/vexundostep.h"
#include "win/api.h"

IMPLEMENT_KAL_COMMAND(KalModDefaultCmd, KalModify, CLSID_KalModDefaultCmd, kModDefaultProgId)

BEGIN_MESSAGE_MAP(KalModDefaultCmd, KalModify)
  ON_WM_LBUTTONUP()
  ON_WM_MOUSEMOVE()
  ON_WM_RBUTTONUP()
  ON_MESSAGE(KalStyleRibbonColorChosen, OnColourChosen)
END_MESSAGE_MAP()

namespace {

// A text box's colour: all its text selected, then coloured.
HRESULT ColourText(IUnknown* element, COLORREF colour) {
  // S_FALSE means the element is no text box. It counts as success, so ApplyColour goes on to the
  // next element, while ColourGroupMembers takes it as the sign to try the line style instead.
  com::Ref<IVexTextEdit> text;
  if (FAILED(element->QueryInterface(IID_IVexTextEdit, text.put_void()))) return S_FALSE;
  HRESULT hr = text->SetSelection(0, 0, 5);
  if (SUCCEEDED(hr)) hr = text->SetColor(colour);
  return hr;
}

}  // namespace

KalModDefaultCmd::~KalModDefaultCmd() = default;

// The base goes first because m_pDocument is read straight after it. A missing document and one
// without the drawing interface both end as E_POINTER, and m_bRibbonWanted then keeps its value.
HRESULT KalModDefaultCmd::SetDocument(IUnknown* document) {
  HRESULT hr = KalModify::SetDocument(document);
  if (FAILED(hr)) return hr;
  com::Ref<IVexDrawingDocument> drawing;
  if (!m_pDocument || FAILED(m_pDocument->QueryInterface(IID_IVexDrawingDocument, drawing.put_void())))
    return REPORT(E_POINTER);
  return drawing->GetRibbonWanted(&m_bRibbonWanted);
}

HRESULT KalModDefaultCmd::Init(IUnknown* document, IUnknown* view, LPCOLESTR arguments) {
  // Set before the base's Init, so that a SetDocument call made during it can still put the
  // document's answer here; set afterwards, this line would overwrite that answer.
  m_bRibbonWanted = 1;
  HRESULT hr = KalModify::Init(document, view, arguments);
  if (FAILED(hr)) return REPORT(hr);
  m_sensing.IncrementHideKeyspotCount();
  if (!m_bRibbonWanted) return S_OK;
  // One element without a line format is enough for group mode: two lines and a text box give the
  // group ribbon, two lines alone the style ribbon.
  m_bGroupMode = !SelectionHasLinearSymbology();
  // A ribbon that can't be made is reported but doesn't fail Init; the command goes on without it,
  // which is why InitState tests m_pStdRibbon.
  if (FAILED(hr = CreateStyleRibbon(m_bGroupMode ? IDD_MODDEFAULT_GROUP_RIBBON : IDD_MODDEFAULT_STYLE_RIBBON)))
    REPORT(hr);
  return S_OK;
}

bool KalModDefaultCmd::SelectionHasLinearSymbology() const {
  // Stays true for an empty selection or one of relationships alone. Once false it isn't tested
  // again.
  bool all = true;
  for (const com::Ref<IUnknown>& element : SelectedElements()) {
    com::Ref<IUnknown> symbology;
    if (all && !IsConstraint(element.get()))
      all = SUCCEEDED(element->QueryInterface(IID_IVexLinearSymbology, symbology.put_void()));
  }
  return all;
}

HRESULT KalModDefaultCmd::InitState() {
  if (!m_pSelectSet) return REPORT(E_POINTER);
  Initialize();
  if (m_pStdRibbon) ShowSelectSetInStyleRibbon();
  return S_OK;
}

HRESULT KalModDefaultCmd::SetupModify() {
  LONG count = 0;
  if (m_pSelectSet) m_pSelectSet->GetCount(&count);
  // Dropped before the count is looked at, so an empty or multiple selection doesn't keep the
  // handles of an element selected earlier.
  CleanupServiceObject();
  if (count > 0) {
    m_bSymbologyMissing = false;
    const VexSelection elements = SelectedElements();
    // Service information is asked for a single element; with two or more selected, none is
    // fetched.
    if (count == 1 && !elements.empty()) GetServiceObjectInformation(elements.front().get(), nullptr);
    for (const com::Ref<IUnknown>& element : elements) {
      if (!m_bSymbologyMissing && !IsConstraint(element.get())) {
        com::Ref<IUnknown> symbology;
        m_bSymbologyMissing = FAILED(element->QueryInterface(IID_IVexLinearSymbology, symbology.put_void()));
      }
    }
  }
  return Update();
}

HRESULT KalModDefaultCmd::OnIdle(LONG count) { return KalModify::OnIdle(count); }

HRESULT KalModDefaultCmd::Drag(LONG phase, const tagElementHandle& handle, LONG keys, LONG reserved, POINT device,
                               const tagGPosition2d& position) {
  return KalModify::Drag(phase, handle, keys, reserved, device, position);
}

HRESULT KalModDefaultCmd::ReleaseDragObjects() {
  m_pHeld.reset();
  return S_OK;
}

// The change type is matched as a whole, not bit by bit: 2 gives the move text, but 3 gives 0, as
// does any other value not listed.
UINT KalModDefaultCmd::GetUndoResourceID(LONG changeType) {
  switch (changeType) {
    case 1: return IDS_UNDO_MODIFY;
    case 2: return IDS_UNDO_MOVE;
    case 4: return IDS_UNDO_CHANGE;
    case 8: return IDS_UNDO_DRAG;
    default: return 0;
  }
}

// The mouse and colour handlers drop this result, so a failure is reported here. Success codes
// other than S_OK pass through unchanged.
HRESULT KalModDefaultCmd::Recalculate() {
  HRESULT hr = Calculate();
  return FAILED(hr) ? REPORT(hr) : hr;
}

// The release point isn't stored: m_dragPoint stays as the last mouse move left it.
void KalModDefaultCmd::OnLButtonUp(UINT flags, CPoint point) { Recalculate(); }

void KalModDefaultCmd::OnMouseMove(UINT flags, CPoint point) {
  // The device point is converted and stored first, so the recalculation finds the new place in
  // model coordinates.
  DCToModel(point, &m_dragPoint);
  Recalculate();
}

void KalModDefaultCmd::OnRButtonUp(UINT flags, CPoint point) { RunDefaultAssociation(); }

// ---- Colour ------------------------------------------------------------------------------------

LRESULT KalModDefaultCmd::OnColourChosen(WPARAM, LPARAM colour) {
  // Lines, texts and group members are all coloured within this one step, so a single undo takes
  // the whole colour change back.
  RunAsUndoStep(IDS_UNDO_CHANGE, [&] { return VexKeptUnlessFailed(ApplyColour(static_cast<COLORREF>(colour))); });
  Recalculate();
  return 0;
}

HRESULT KalModDefaultCmd::ApplyColour(COLORREF colour) {
  HRESULT hr = ColourSelection(colour);
  // Outside group mode the line colour is all there is to set.
  if (FAILED(hr) || !m_bGroupMode) return hr;
  for (const com::Ref<IUnknown>& element : SelectedElements()) {
    // After the first failure the remaining elements are passed over, and that failure is what the
    // caller gets.
    if (SUCCEEDED(hr) && FAILED(hr = ColourText(element.get(), colour))) REPORT(hr);
    com::Ref<IUnknown> group;
    if (SUCCEEDED(hr) && SUCCEEDED(element->QueryInterface(IID_VexGroupObject, group.put_void())))
      hr = ColourGroupMembers(element.get(), colour);
  }
  return hr;
}

// Every selected element with a line format takes the colour.
HRESULT KalModDefaultCmd::ColourSelection(COLORREF colour) {
  HRESULT hr = S_OK;
  for (const com::Ref<IUnknown>& element : SelectedElements()) {
    com::Ref<IVexLinearSymbology> symbology;
    if (SUCCEEDED(hr) && SUCCEEDED(element->QueryInterface(IID_IVexLinearSymbology, symbology.put_void()))) {
      // The element is marked as modified before its colour is set; if the marking fails, the
      // colour is left alone.
      hr = MarkGraphicModified(element.get(), IID_IVexSymbology);
      if (SUCCEEDED(hr)) hr = symbology->SetColor(colour);
      if (FAILED(hr)) REPORT(hr);
    }
  }
  return hr;
}

// Each member of the group: a text box by its text, any other through its "LinearStyle"
// object's "Color"; a member without a line format is passed over.
HRESULT KalModDefaultCmd::ColourGroupMembers(IUnknown* group, COLORREF colour) {
  com::Ref<IDispatch> automation;
  HRESULT hr = group->QueryInterface(IID_IDispatch, automation.put_void());
  com::Ref<IEnumVARIANT> members;
  if (SUCCEEDED(hr)) hr = GetCollectionEnum(automation.get(), L"DrawingObjects", members.put());
  if (FAILED(hr)) return REPORT(hr);
  VARIANT member;
  while (SUCCEEDED(hr) && members->Next(1, &member, nullptr) == S_OK) {
    IDispatch* object = member.vt == VT_DISPATCH ? member.pdispVal : nullptr;
    if (object && ColourText(object, colour) == S_FALSE) {
      VARIANT style;
      VariantInit(&style);
      // A failure here isn't kept in hr, so a member without a line style doesn't stop the loop.
      if (SUCCEEDED(InvokeByName(object, L"LinearStyle", DISPATCH_PROPERTYGET, &style, 0, nullptr)) &&
          style.vt == VT_DISPATCH) {
        VARIANT value;
        VariantInit(&value);
        value.vt = VT_I4;
        // The colour travels as a signed 32-bit integer: pure blue, 0x00FF0000, goes as 16711680.
        value.lVal = static_cast<LONG>(colour);
        if (FAILED(hr = MarkGraphicModified(object, IID_IVexSymbology)) ||
            FAILED(hr = InvokeByName(style.pdispVal, L"Color", DISPATCH_PROPERTYPUT, nullptr, 1, &value)))
          REPORT(hr);
      }
      VariantClear(&style);
    }
    // Each member holds a reference from the enumerator, so it is cleared on every pass, also
    // after a failure that ends the loop.
    VariantClear(&member);
  }
  return hr;
}

// ---- Right click ---------------------------------------------------------------------------------

// The default association of the right click, asked of the main frame, which starts it once
// this handler has returned: a command class (code 1, with its library text), a macro with its
// arguments (code 2) or the association of the third kind (code 3).
HRESULT KalModDefaultCmd::RunDefaultAssociation() {
  int kind = KalCmdAssocPrefs::NoCommand;
  CLSID clsid{};
  std::wstring library, macro, arguments;
  if (KalCmdAssocPrefs().FindDefaultAssociation(KalCmdAssocPrefs::CmdAssocRightClick, &kind, &clsid, &library, &macro,
                                                &arguments) != S_OK)
    return S_FALSE;
  // The request lives on the stack and its address is sent, not posted: SendMessage returns after
  // the frame has handled it, while the object still exists. The message posted afterwards carries
  // no pointer.
  KalCommandRequest request;
  if (kind == KalCmdAssocPrefs::CommandClass) {
    request.code = 1;
    request.clsid = clsid;
    request.text = GUserText(library.c_str());
  } else if (kind == KalCmdAssocPrefs::CommandMacro) {
    // A macro name holding a quote would run something other than the macro named.
    if (macro.find(L'"') != std::wstring::npos) return REPORT(E_INVALIDARG);
    request.code = 2;
    // Two quote characters part name and arguments: macro Foo with arguments bar gives Foo""bar.
    // Without arguments the name stands alone.
    request.text = arguments.empty() ? GUserText(macro.c_str()) : GUserText((macro + L"\"\"" + arguments).c_str());
  } else if (kind == 2) {
    request.code = 3;
  } else {
    return S_FALSE;
  }
  VexMainFrame* frame = EngGetMainFrame();
  if (!frame || !frame->m_hWnd) return REPORT(E_FAIL);
  ::SendMessage(frame->m_hWnd, kVexRunCommandRequest, reinterpret_cast<WPARAM>(&request), 0);
  ::PostMessage(frame->m_hWnd, kVexRunCommandPosted, 0, 0);
  return S_OK;
}
