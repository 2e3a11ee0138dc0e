/*
 * Looks up the active drawing and its sheets, and copies setup values between a sheet and a
 * SheetSetupRecord. Lookups go through ActiveDocument, mostly by way of GetActiveSheets, and
 * nothing is kept between calls, so each one finds the sheet that is active at that moment.
 * ReadSheetSetup and WriteSheetSetup work on the interfaces their caller holds instead, so the
 * active sheet must stay the same from GetActiveSheetSetup to the last background call of a run.
 * Writes are gathered in a FirstFailure, with the new name stored through RenameSheet after the
 * setup values.
 */
#include "sheetaccess.h"

#include <initializer_list>

#include "afx/modstate.h"
#include "basekit/errors.h"
#include "cmdframe/cmdframe.h"
#include "cmdframe/cmdreport.h"
#include "cmdframe/cmdshownsheet.h"
#include "drawcore/app_interfaces.h"
#include "drawcore/eng.h"
#include "drawcore/view_interfaces.h"
#include "pagesetupids.h"
#include "prefkeeper/prefsoptions.h"
#include "resfile/utf8.h"
#include "win/api.h"

#define VEX_SOURCE_PATH "dcx\\pagesetup\\SHEETACCESS"

namespace pagesetup {

namespace {

// The message box gets no owner window; with a null owner MB_TASKMODAL disables the calling
// thread's top-level windows until the box is answered.
constexpr UINT kConflictStyle = MB_OK | MB_ICONEXCLAMATION | MB_TASKMODAL;

// The line is an argument because a failure passed through FirstFailure belongs to the line of the
// write, not to the helper's own.
HRESULT Reported(HRESULT hr, int line) { return HRerr(hr, nullptr, VEX_SOURCE_PATH, line); }

// A success that brings no application or no document is turned into a failure, so callers use the
// document after checking the result alone.
HRESULT ActiveDocument(IVexDrawingDocument** document) {
  com::Ref<IVexApplicationService> app;
  HRESULT hr = EngGetApplication(IID_IVexApplicationService, app.put_void());
  if (FAILED(hr)) return REPORT(hr);
  if (!app) return REPORT(E_NOINTERFACE);
  if (FAILED(hr = app->GetActiveDocument(IID_IVexDrawingDocument, reinterpret_cast<void**>(document))))
    return REPORT(hr);
  return *document ? S_OK : REPORT(E_FAIL);
}

// The first failure of a run of writes, each failure reported where it happened.
class FirstFailure {
 public:
  void Note(HRESULT hr, int line) {
    if (SUCCEEDED(hr)) return;
    Reported(hr, line);
    // Later failures are reported but do not replace the first: S_OK, E_FAIL and E_OUTOFMEMORY
    // noted in turn give E_FAIL.
    if (SUCCEEDED(first_)) first_ = hr;
  }
  HRESULT Result() const { return first_; }

 private:
  HRESULT first_ = S_OK;
};

// The message that the new name is another sheet's, captioned with the application's name.
void ShowNameTaken() {
  HINSTANCE resources = nullptr;
  CmdFrameGetResourceHandle(&resources);
  GUserText text;
  text.LoadStringResource(resources, IDS_NAME_TAKEN);
  std::wstring caption;
  com::Ref<IVexApplicationInfo> info;
  // Without an application name the caption stays empty and the message is shown all the same.
  if (SUCCEEDED(EngGetApplication(IID_IVexApplicationInfo, info.put_void())) && info && info->GetName())
    caption = resfile::Utf8ToWideLossy(info->GetName());
  MessageBox(nullptr, text.c_str(), caption.c_str(), kConflictStyle);
}

HRESULT RenameSheet(IVexSheetCollection* sheets, const SheetSetupRecord& record) {
  // An empty name is never stored: the sheet keeps its own.
  if (record.name.IsEmpty() || record.name.Str() == record.nameAsRead || !sheets) return S_OK;
  com::Bstr oldName(record.nameAsRead), newName(record.name.Str());
  if (!oldName.get() || !newName.get()) return REPORT(E_OUTOFMEMORY);
  // The sheet is named to the collection by the name it had when the record was filled, so
  // nameAsRead must not follow what the user types.
  const HRESULT hr = sheets->Rename(oldName.get(), newName.get());
  // The user has been told, so a conflict counts as success and does not become the first failure
  // of WriteSheetSetup.
  if (hr == TYPE_E_NAMECONFLICT) {
    ShowNameTaken();
    return S_OK;
  }
  return FAILED(hr) ? REPORT(hr) : S_OK;
}

}  // namespace

HRESULT GetActiveSheets(IVexSheetCollection** sheets, IVexSheet** sheet) {
  com::Ref<IVexDrawingDocument> document;
  HRESULT hr = ActiveDocument(document.put());
  if (FAILED(hr)) return hr;
  if (sheets && FAILED(hr = document->GetSheetCollection(IID_IVexSheetCollection, reinterpret_cast<void**>(sheets))))
    return REPORT(hr);
  if (sheet && FAILED(hr = document->GetActiveSheet(IID_IVexSheet, reinterpret_cast<void**>(sheet)))) {
    // The collection has already been handed out at this point; releasing and clearing it means
    // the caller has nothing to free after a failure.
    if (sheets && *sheets) (*sheets)->Release(), *sheets = nullptr;
    return REPORT(hr);
  }
  return S_OK;
}

HRESULT GetActiveSheetSetup(IVexSheetSetup** setup, IVexSheetCollection** sheets, std::wstring* name) {
  *setup = nullptr;
  *sheets = nullptr;
  // The interfaces are held in local references and detached to the caller only after the last
  // step that can fail. An early return releases them and leaves name as it was.
  com::Ref<IVexSheet> sheet;
  com::Ref<IVexSheetCollection> collection;
  com::Ref<IVexSheetSetup> found;
  HRESULT hr = GetActiveSheets(collection.put(), sheet.put());
  if (FAILED(hr)) return hr;
  if (!sheet || !collection) return REPORT(E_FAIL);
  if (FAILED(hr = sheet->QueryInterface(IID_IVexSheetSetup, found.put_void()))) return REPORT(hr);
  com::Bstr text;
  if (FAILED(hr = sheet->GetName(text.put()))) return REPORT(hr);
  *name = text.Text();
  *setup = found.detach();
  *sheets = collection.detach();
  return S_OK;
}

HRESULT GetBackgroundSheetInfo(std::wstring* name, bool* visible) {
  name->clear();
  com::Ref<IVexSheet> sheet;
  HRESULT hr = GetActiveSheets(nullptr, sheet.put());
  if (FAILED(hr)) return hr;
  com::Ref<IUnknown> background;
  // Only S_OK together with a sheet counts as having a background; otherwise name stays empty.
  if (sheet->GetBackgroundSheet(background.put()) == S_OK && background) {
    com::Ref<IVexSheet> backgroundSheet = COM_QUERY_AS(IVexSheet, background.get(), &hr);
    com::Bstr text;
    // An unreadable background name does not end the call: it is reported, name stays empty and
    // the visibility is still read.
    if (!backgroundSheet || FAILED(hr = backgroundSheet->GetName(text.put()))) REPORT(hr);
    else *name = text.Text();
  }
  VARIANT_BOOL shown = VARIANT_FALSE;
  if (FAILED(hr = sheet->GetBackgroundVisible(&shown))) return REPORT(hr);
  *visible = shown != VARIANT_FALSE;
  return hr;
}

HRESULT SetBackgroundSheet(const GUserText& name) {
  com::Ref<IVexSheetCollection> sheets;
  com::Ref<IVexSheet> sheet;
  HRESULT hr = GetActiveSheets(sheets.put(), sheet.put());
  if (FAILED(hr)) return hr;
  // A null sheet takes the background away, so the collection is not searched for an empty name.
  if (name.IsEmpty()) return FAILED(hr = sheet->SetBackgroundSheet(nullptr)) ? REPORT(hr) : hr;
  VARIANT key;
  VariantInit(&key);
  key.vt = VT_BSTR;
  key.bstrVal = SysAllocString(name.c_str());
  com::Ref<IDispatch> background;
  hr = sheets->Item(key, IID_IDispatch, background.put_void());
  // Cleared before the result is checked, so that the key's string is freed whether or not the
  // sheet was found.
  VariantClear(&key);
  if (FAILED(hr)) return REPORT(hr);
  return FAILED(hr = sheet->SetBackgroundSheet(background.get())) ? REPORT(hr) : hr;
}

HRESULT SetBackgroundVisible(bool visible) {
  com::Ref<IVexSheet> sheet;
  HRESULT hr = GetActiveSheets(nullptr, sheet.put());
  if (FAILED(hr)) return hr;
  hr = sheet->SetBackgroundVisible(visible ? VARIANT_TRUE : VARIANT_FALSE);
  return FAILED(hr) ? REPORT(hr) : hr;
}

bool IsShownSheetBackground() {
  com::Ref<IVexDrawingDocument> document;
  // Answering false on a failure makes RunSheet include the border page.
  if (FAILED(ActiveDocument(document.put()))) return false;
  bool background = false;
  if (HRESULT hr = CmdShownSheetIsBackground(document.get(), &background); FAILED(hr)) return REPORT(hr), false;
  return background;
}

HRESULT ReadSheetSetup(IVexSheetSetup* setup, SheetSetupRecord& record) {
  LONG units = 0, precision = 0, size = 0, scale = 0;
  setup->GetPaperUnits(&units);
  setup->GetUnitsPrecision(&precision);
  setup->GetWidth(&record.width);
  setup->GetHeight(&record.height);
  setup->GetScale(&record.paperScale, &record.modelScale);
  setup->GetSizeOption(&size);
  setup->GetScaleOption(&scale);
  setup->GetTopMargin(&record.topMargin);
  setup->GetLeftMargin(&record.leftMargin);
  setup->GetRightMargin(&record.rightMargin);
  setup->GetBottomMargin(&record.bottomMargin);
  record.paperUnits = units;
  record.unitsPrecision = precision;
  record.sizeOption = size;
  record.scaleOption = scale;
  KalPrefsSheetSetup prefs;
  // Page 0 is the size and scale page, which RunSheet adds with or without the border page, so the
  // fallback is a page that exists.
  if (FAILED(prefs.GetLastActivePage(&record.lastActivePage))) record.lastActivePage = 0;
  return S_OK;
}

HRESULT WriteSheetSetup(IVexSheetSetup* setup, IVexSheetCollection* sheets, const SheetSetupRecord& record) {
  FirstFailure writes;
  writes.Note(setup->PutPaperUnits(record.paperUnits), __LINE__);
  writes.Note(setup->PutUnitsPrecision(record.unitsPrecision), __LINE__);
  writes.Note(setup->PutSizeOption(record.sizeOption), __LINE__);
  // Width and height are written for every size option: a record with option 13 and a typed size
  // of 10 by 10 inches sends all three as they stand.
  writes.Note(setup->PutWidth(record.width), __LINE__);
  writes.Note(setup->PutHeight(record.height), __LINE__);
  writes.Note(setup->PutScaleOption(record.scaleOption), __LINE__);
  if (record.scaleOption == 0) writes.Note(setup->PutScale(record.paperScale, record.modelScale), __LINE__);
  writes.Note(setup->PutTopMargin(record.topMargin), __LINE__);
  writes.Note(setup->PutLeftMargin(record.leftMargin), __LINE__);
  writes.Note(setup->PutRightMargin(record.rightMargin), __LINE__);
  writes.Note(setup->PutBottomMargin(record.bottomMargin), __LINE__);
  writes.Note(RenameSheet(sheets, record), __LINE__);
  KalPrefsSheetSetup prefs;
  // Reported but kept out of the result, since the sheet's own values do not depend on this
  // preference.
  if (HRESULT hr = prefs.SetLastActivePage(record.lastActivePage); FAILED(hr)) REPORT(hr);
  return writes.Result();
}

}  // namespace pagesetup
